#include "reporting/ReportingLayer.h"

#include "forms/base/FormFactory.h"
#include "forms/base/ListFormOutput.h"
#include "reporting/Cikti.h"
#include "reporting/DosCikti.h"
#include "reporting/ExcelExport.h"
#include "reporting/GridExportSource.h"
#include "reporting/PrnSetup.h"
#include "reporting/TextReport.h"

void RegisterReportingLayer()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterWindowClass<TFCikti>(QStringLiteral("TFCikti"));
    RegisterWindowClass<TFPrnSetup>(QStringLiteral("TFPrnSetup"));
    RegisterWindowClass<TFDosCikti>(QStringLiteral("TFDosCikti"));
    TListFormOutput& outputs = ListFormOutput();
    outputs.PrintTextReport = PrintTextReport;
    outputs.TextReportFileHeader = TextReportFileHeader;
    outputs.ExportDataSetToExcel = [](db::Dataset* DataSet, const QString& Title) {
        ExportDataSetToExcel(DataSet, Title);
    };
    outputs.ExportGridToExcel = [](const QAbstractItemView& Grid, const QString& Title) {
        ExportGridToExcel(TItemViewExportSource(Grid), Title);
    };
    // TODO: RunFR3Report (the report hosts' runner of FR3 designs; until it is set the prints of the older
    // list form and the address book say it is missing)
}
