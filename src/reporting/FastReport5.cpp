/*
 * Hosts a report and runs its steps: bind datasets, prepare, then preview, print or design.
 * ShowReport() prepares by itself, while PrintPrepared() needs an earlier successful preparation.
 * Preview and designer are modal and block until closed.
 */
#include "reporting/FastReport5.h"

#include "core/messages/MessageDialogs.h"
#include "platform/report/designer/ReportDesigner.h"
#include "platform/report/model/Report.h"
#include "platform/report/preview/PreviewDialog.h"
#include "platform/report/render/ReportPrinter.h"

#include <QApplication>

TFFastReport5::TFFastReport5(QWidget* Parent) : QWidget(Parent), fr(new report::Report(this))
{
    setObjectName(QStringLiteral("FFastReport5"));
    fr->setName(QStringLiteral("fr"));
}

TFFastReport5::~TFFastReport5() = default;

TFFastReport5* TFFastReport5::PrepareForm(const QStringList& ARecordIds, const QDate& SDTP1,
                                          const QDate& SDTP2, report::DataSet* FtFR1, report::DataSet* FtFR2,
                                          report::DataSet* FtFR3)
{
    // Created without a parent, so the caller has to delete it.
    auto* Host = new TFFastReport5;
    const char* const Links[] = {"frDB", "frDB2", "frDB3"};
    report::DataSet* Sets[] = {FtFR1, FtFR2, FtFR3};
    for (int N = 0; N < 3; ++N)
        if (Sets[N]) Host->BindDataSet(QLatin1String(Links[N]), Sets[N]);
    Host->FFilterDate1 = SDTP1;
    Host->FFilterDate2 = SDTP2;
    Host->FCurrentRecordIds = ARecordIds;
    return Host;
}

void TFFastReport5::BindDataSet(const QString& UserName, report::DataSet* DataSet)
{
    fr->setDataSet(UserName, DataSet);
}

bool TFFastReport5::PrepareReport()
{
    return fr->prepare();
}

bool TFFastReport5::ShowReport()
{
    if (!PrepareReport()) return false;
    report::PreviewDialog Preview(fr->preparedReport(), QApplication::activeWindow());
    Preview.exec();
    return true;
}

bool TFFastReport5::PrintPrepared()
{
    // Nothing has been prepared yet, so there are no pages to print.
    if (!fr->preparedReport()) return false;
    return report::printPrepared(*fr->preparedReport(), fr->printerName(), QApplication::activeWindow());
}

void TFFastReport5::ExportByMail()
{
    ShowMsg(QStringLiteral("E-posta ile gönderim bu sürümde yok."));
}

void TFFastReport5::DesignReport()
{
    report::ReportDesigner Designer(fr, QApplication::activeWindow());
    // Has to be set before exec(), which returns only when the designer closes.
    if (FDesignerSaveHook) Designer.setSaveHook(FDesignerSaveHook);
    Designer.exec();
}
