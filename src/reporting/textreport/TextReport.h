#pragma once

#include "reporting/textreport/DetailBand.h"
#include "reporting/textreport/TextReportContext.h"

#include <QStringList>

#include <functional>

namespace db {
class Dataset;
}

// The text-mode report engine.

// Composes a layout's lines in place: SQL blocks (RunBlockSQL opens the
// statement and returns the new detail data set), printer codes and header
// markers of header lines, detail bands. HeadLines ends as the last band's.
void ComposeTextReport(QStringList& Lines, const db::Dataset* HeaderDataSet, db::Dataset*& DetailDataSet,
                       const TTextReportContext& Context,
                       const std::function<db::Dataset*(const QString& SQL)>& RunBlockSQL,
                       TBandHeadLines& HeadLines);

// An SQL block's statement: "BUGUN" replaced by DateLiteral, ExtraCondition
// in parentheses and " AND " put after every "WHERE" of the statement as read.
QString PrepareBlockSQL(const QString& SQL, const QString& DateLiteral, const QString& ExtraCondition);

// What an output type does with a layout (the table of outputs).
enum class TTextReportOutput
{
    None,
    Screen,
    ScreenII,
    Excel,
    File,
    Xml, // the detail data set as EXPORT/XMLDosya.XML, ADO's XML persistence format
    ReportDesign,
    Printer
};
TTextReportOutput TextReportOutputFor(const QString& LayoutFile, int OutputType, const QString& FolioSetting);

// Composes LayoutFile (a file of Tsr) over the data sets and sends it to the
// output ListOutputType names. PrinterName preselects the text printer.
bool PrintTextReport(const QString& LayoutFile, db::Dataset* HeaderDataSet, db::Dataset* DetailDataSet,
                     const QString& PrinterName = QString());

// Writes Tsr\<Name, first 8 characters>.Rpf with one line per field of
// DataSet when that file does not exist.
void TextReportFileHeader(db::Dataset* DataSet, const QString& Name);

// The column header lines the engine found last (the viewer's raw print repeats them).
const TBandHeadLines& LastTextReportHeadLines();

// The two outputs that belong to the report hosts; empty ones fall back to the viewer.
struct TReportHostOutputs
{
    // Screen II: the layout converted to a report design and previewed.
    std::function<void(const QString& LayoutFile, db::Dataset* HeaderDataSet)> ShowLayoutAsReport;
    // A list layout's report design (FileName ".FR3") run over the data set.
    std::function<void(const QString& FileName, db::Dataset* DataSet)> RunFormReport;
};
TReportHostOutputs& ReportHostOutputs();

// The context of this run: program globals and CONFIG settings.
TTextReportContext TextReportContext(const QString& LayoutFile);
