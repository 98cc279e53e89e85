// The database report chooser and its two report hosts: designing, saving
// from the designer and running a design on screen, printer or mail.

#include "reporting/hosts/RaporSecDB.h"

#include "core/data/Connections.h"
#include "core/data/DDSet.h"
#include "core/messages/MessageDialogs.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/KrvUtils.h"
#include "forms/list/StdDev.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/ReportError.h"
#include "platform/report/model/Report.h"
#include "reporting/hosts/FastReport5.h"
#include "reporting/hosts/MasterDataSet.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QTableView>
#include <memory>

namespace {

// A host with the chooser's data sets, ids and (zero) date range.
TFFastReport5* makeHost(const QStringList& Ids, const QDate& From, const QDate& To, db::Dataset* T1,
                        db::Dataset* T2, db::Dataset* T3)
{
    // The host owns the MasterDataSet adapters but not the datasets behind them, which must stay
    // alive as long as the host is used. A null dataset is skipped and gets no adapter.
    TFFastReport5* Host = TFFastReport5::PrepareForm(Ids, From, To);
    const char* const Links[] = {"frDB", "frDB2", "frDB3"};
    db::Dataset* Sets[] = {T1, T2, T3};
    for (int N = 0; N < 3; ++N)
        if (Sets[N])
            Host->BindOwnedDataSet(QLatin1String(Links[N]), std::make_unique<MasterDataSet>(Sets[N]));
    return Host;
}

} // namespace

TFFastReport5* TFRaporSecDB::GetPreviewReport()
{
    // The guarded pointer turns null when the host is deleted elsewhere, and the next call then
    // builds a new one.
    if (frf) return frf;
    if (FRecordIds.isEmpty()) {
        // Without given ids, column 0 of the rows selected in the calling list is used; a sender
        // of another kind, or one without a grid, gives the single id "0".
        auto* List = qobject_cast<TFStdDev*>(FSender.data());
        FRecordIds =
            List && List->DBG ? GetSelectedColumnValues(List->DBG->tableView(), 0) : QStringList{"0"};
    }
    frf = makeHost(FRecordIds, FFilterDate1, FFilterDate2, FtFR, FtFR2, FtFR3);
    frf->SetDesignerSaveHook(
        [this](report::Report& Report, bool SaveAs) { return frxDesigner1SaveReport(Report, SaveAs); });
    FFrx = frf->fr;
    return frf;
}

TFFastReport5* TFRaporSecDB::GetReportDesigner()
{
    // A host separate from the preview's, so loading a design here leaves the preview report
    // alone. It takes FRecordIds as it stands and does not fill it.
    if (FFastReport5Dsg) return FFastReport5Dsg;
    FFastReport5Dsg = makeHost(FRecordIds, FFilterDate1, FFilterDate2, FtFR, FtFR2, FtFR3);
    FFastReport5Dsg->SetDesignerSaveHook(
        [this](report::Report& Report, bool SaveAs) { return frxDesigner1SaveReport(Report, SaveAs); });
    return FFastReport5Dsg;
}

report::Report* TFRaporSecDB::GetDesignReport()
{
    return GetReportDesigner()->fr;
}

void TFRaporSecDB::FreeHosts()
{
    delete FFastReport5Dsg.data();
    delete frf.data();
    // Points into the preview host just deleted, so it must not be kept.
    FFrx = nullptr;
}

bool TFRaporSecDB::LoadDesign(report::Report& Report, const db::Dataset& Row)
{
    try {
        // Reverses the UTF-8 step of frxDesigner1SaveReport, which stores the saved bytes as text.
        // A ReportError is shown and becomes false; other exceptions pass through.
        Report.loadFromBytes(Row.fieldByName(QStringLiteral("XML")).asString().toUtf8());
        return true;
    } catch (const report::ReportError& Error) {
        ShowMsg(QString::fromUtf8(Error.what()));
        return false;
    }
}

void TFRaporSecDB::ApplyPrinter(report::Report& Report)
{
    // An empty name lets the print dialog ask.
    Report.setPrinterName(CBPrinter->currentText());
}

// ---- designing ----------------------------------------------------------------------------------

void TFRaporSecDB::YeniRaporExecute()
{
    report::Report* Report = GetDesignReport();
    Report->clear();
    Report->setFileName(QString());
    // An empty description marks the design as new, so saving asks for a name and inserts a row.
    Report->setDescription(QString());
    FFastReport5Dsg->DesignReport();
}

void TFRaporSecDB::OpenNewDesign(const QString& Name)
{
    TFFastReport5* Host = GetPreviewReport();
    Host->fr->clear();
    Host->fr->setDescription(QString());
    // The file name becomes the suggested name when the design is saved.
    Host->fr->setFileName(Name);
    Host->DesignReport();
}

void TFRaporSecDB::TasarimExecute()
{
    // Read from the database because the list does not select the XML column. A deleted design is
    // not found by UUID, so nothing opens for it.
    std::unique_ptr<db::Dataset> Row = FindReportRow(CurrentUUID(), QString(), FClassName);
    if (Row->isEmpty()) return;
    report::Report* Report = GetDesignReport();
    if (!LoadDesign(*Report, *Row)) return;
    // Set after the load so that the row's values stand. The description carries the UUID by which
    // the save hook finds the row to update.
    Report->setDescription(NormalizedUuid(Row->fieldByName(QStringLiteral("UUID")).asString()));
    Report->setFileName(Row->fieldByName(QStringLiteral("REPORTNAME")).asString());
    ApplyPrinter(*Report);
    FFastReport5Dsg->DesignReport();
}

bool TFRaporSecDB::frxDesigner1SaveReport(report::Report& Report, bool SaveAs)
{
    // The grid stays disabled while a save may ask for a name and reopen the list; the guard
    // enables it again on each return and on an exception.
    gridReport->setEnabled(false);
    const auto EnableAtEnd = qScopeGuard([Grid = gridReport] { Grid->setEnabled(true); });
    const QString Uuid = NormalizedUuid(Report.description());
    std::unique_ptr<db::Dataset> Row = FindReportRow(Uuid, Report.fileName(), FClassName);
    // With an empty UUID the row may have been found by name alone, so a row by itself is no proof
    // that this design is stored. Only an equal UUID leads to the update.
    const bool Found = !Uuid.isEmpty() && !Row->isEmpty() &&
                       NormalizedUuid(Row->fieldByName(QStringLiteral("UUID")).asString()) == Uuid;
    const QString Xml = QString::fromUtf8(Report.saveToBytes());
    if (!Found || SaveAs) {
        const std::optional<QString> Name = AskNewReportName(QStringLiteral("Yeni Rapor"), Report.fileName());
        // Cancelling leaves the report's name and description as they were and writes nothing.
        if (!Name) return false;
        Report.setFileName(*Name);
        Report.setDescription(NormalizedUuid(NewGuidString()));
        SetupConnection()->execute(
            QStringLiteral(
                "INSERT INTO REPORTS (UUID, REPORTNAME, MODULID, FORMCLASS, XML, DELETED, CREATED) "
                "VALUES (?, ?, ?, ?, ?, 0, ?)"),
            {Report.description(), *Name, ModuleId, FClassName, Xml, QDateTime::currentDateTime()});
    } else {
        SetupConnection()->execute(QStringLiteral("UPDATE REPORTS SET XML = ? WHERE UUID = ?"), {Xml, Uuid});
    }
    OpenReports();
    // OpenReports has moved to the default design, so the saved one is located again.
    LocateUUID(Report.description());
    return true;
}

// ---- output ---------------------------------------------------------------------------------------

void TFRaporSecDB::OnizleExecute(TOutput Output)
{
    std::unique_ptr<db::Dataset> Row = FindReportRow(CurrentUUID(), QString(), FClassName);
    // The row is tested first, so no host is built when there is nothing to run. GetPreviewReport
    // also sets FFrx, which the lines below use.
    if (Row->isEmpty() || !LoadDesign(*GetPreviewReport()->fr, *Row)) {
        close();
        return;
    }
    FFrx->setFileName(Row->fieldByName(QStringLiteral("REPORTNAME")).asString());
    ApplyPrinter(*FFrx);
    // Frees the row's dataset now rather than holding it while the output runs.
    Row.reset();
    switch (Output) {
    case TOutput::Printer:
        // When preparing fails nothing is printed, but the chooser still closes below.
        if (frf->PrepareReport()) frf->PrintPrepared();
        break;
    case TOutput::Mail:
        if (frf->PrepareReport()) frf->ExportByMail();
        break;
    case TOutput::Screen:
        FFrx->clearPrepared();
        frf->ShowReport();
        break;
    }
    // Every output has ended here (the preview is modal): the host goes with its report.
    frf->deleteLater();
    // deleteLater keeps the object alive until the event loop runs, so the guarded pointer would
    // not be null yet. Clearing it keeps GetPreviewReport from handing out a host that is about to
    // go.
    frf = nullptr;
    FFrx = nullptr;
    close();
}
