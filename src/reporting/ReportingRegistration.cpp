/*
 * Connects the reporting code to the layers that call it. RegisterReportingLayer registers window
 * classes under their names and fills the function slots of ListFormOutput and ReportHostOutputs,
 * through which callers reach printing, export and the report choosers. Lambdas adapt the
 * arguments where a slot and its function differ. Slots are empty of these functions until the
 * registration has run, so it has to come before their first use.
 */
#include "reporting/ReportingRegistration.h"

#include "forms/base/FormFactory.h"
#include "forms/base/ListFormOutput.h"
#include "platform/ui/DocumentOpener.h"
#include "reporting/export/ExcelExport.h"
#include "reporting/export/GridExportSource.h"
#include "reporting/hosts/FastReport3.h"
#include "reporting/hosts/MasterDataSet.h"
#include "reporting/hosts/RaporSecDB.h"
#include "reporting/hosts/SDMReports.h"
#include "reporting/queryform/Filitre.h"
#include "reporting/queryform/RaporSec.h"
#include "reporting/queryform/RaporTas.h"
#include "reporting/settings/ReportingGlobals.h"
#include "reporting/textreport/Cikti.h"
#include "reporting/textreport/DosCikti.h"
#include "reporting/textreport/PrnSetup.h"
#include "reporting/textreport/TextReport.h"
#include "reporting/tool/ui/ReportUserRights.h"
#include "reporting/tool/ui/ReportingToolMain.h"
#include <QScopeGuard>

namespace {

// Screen II of the text engine: the layout turned into a report design and previewed.
void ShowLayoutAsReport(const QString& LayoutFile, db::Dataset* HeaderDataSet)
{
    // Declared before the guard on purpose: locals are destroyed in reverse order, so
    // FreeFastReport3 runs while the bound adapter still exists. The guard also runs when a call
    // below throws.
    std::unique_ptr<MasterDataSet> header;
    const auto release = qScopeGuard([] { FreeFastReport3(); });
    TFFastReport3::PrepareForm(0);
    if (HeaderDataSet) {
        header = std::make_unique<MasterDataSet>(HeaderDataSet);
        FFastReport3->BindDataSet(QStringLiteral("frDB"), header.get());
    }
    // Duzenle and ShowReport take no arguments, so the layout path has to be set on the form
    // before them.
    FFastReport3->TSRFile = LayoutFile;
    FFastReport3->Duzenle();
    FFastReport3->ShowReport();
}

QList<TTextReportColumn> TextColumns(const QList<TListColumn>& Columns)
{
    QList<TTextReportColumn> result;
    for (const TListColumn& column : Columns)
        result.append({column.FieldName, column.Caption, column.WidthPixels, column.Numeric});
    return result;
}

} // namespace

void RegisterReportingLayer()
{
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a nested call during registration returns at once too.
    registered = true;
    RegisterReportingGlobalsReset();
    RegisterWindowClass<TFCikti>(QStringLiteral("TFCikti"));
    RegisterWindowClass<TFPrnSetup>(QStringLiteral("TFPrnSetup"));
    RegisterWindowClass<TFDosCikti>(QStringLiteral("TFDosCikti"));
    RegisterWindowClass<TFFilitre>(QStringLiteral("TFFilitre"));
    RegisterWindowClass<TFRaporTas>(QStringLiteral("TFRaporTas"));
    RegisterWindowClass<TFReportUserRights>(QStringLiteral("TFReportUserRights"));
    RegisterWindowClass<TFReportingToolMain>(QStringLiteral("TFReportingToolMain"));
    TListFormOutput& outputs = ListFormOutput();
    outputs.PrintTextReport = PrintTextReport;
    outputs.OpenDocument = ui::openWithDefaultProgram;
    outputs.TextReportFileHeader = TextReportFileHeader;
    outputs.ExportDataSetToExcel = [](db::Dataset* DataSet, const QString& Title) {
        ExportDataSetToExcel(DataSet, Title);
    };
    outputs.ExportGridToExcel = [](grid::GridTableView& Grid, const QString& Title) {
        // The temporary source lives until the export call returns, which is as long as its
        // reference to the grid is needed.
        ExportGridToExcel(TGridViewExportSource(Grid), Title);
    };
    outputs.RunFR3Report = [](const QString& FileName, const QList<db::Dataset*>& DataSets, bool Direct,
                              bool Mail) {
        // Spreads the list over six fixed parameters: with two datasets, d[0] and d[1] are set and
        // the other four stay null; entries past the sixth are not passed on.
        db::Dataset* d[6] = {};
        for (int i = 0; i < DataSets.size() && i < 6; ++i)
            d[i] = DataSets[i];
        RunFR3Report(FileName, d[0], d[1], d[2], d[3], d[4], d[5], Direct, Mail);
    };
    outputs.TextReportHeader = [](const QList<TListColumn>& Columns, const QString& FileName,
                                  const QString& Title) {
        TextReportHeader(TextColumns(Columns), FileName, Title);
    };
    outputs.ShowDatabaseReportChooser = [](const QString& ClassName, QWidget* Sender, db::Dataset* tFR,
                                           db::Dataset* tFR2, db::Dataset* tFR3) {
        TFRaporSecDB::Show(ClassName, Sender, tFR, tFR2, tFR3);
    };
    outputs.ShowFileReportChooser = ShowFileReportChooser;
    outputs.ReleaseFileReportChooser = ReleaseFileReportChooser;
    outputs.ShowLegacyDesigner = ShowLegacyDesigner;
    TReportHostOutputs& hosts = ReportHostOutputs();
    hosts.ShowLayoutAsReport = ShowLayoutAsReport;
    hosts.RunFormReport = RunFormReport;
}
