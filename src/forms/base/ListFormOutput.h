#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAbstractItemView;
namespace db {
class Dataset;
}

// The outputs of the list forms (text reports, spreadsheet export), which
// belong to the reporting layer: it fills this at start-up. An empty entry
// means the layer is not registered.
struct TListFormOutput
{
    // A text layout of Tsr over the header and detail data sets.
    std::function<bool(const QString& LayoutFile, db::Dataset* HeaderDataSet, db::Dataset* DetailDataSet,
                       const QString& PrinterName)>
        PrintTextReport;
    // The default record-form layout of a form, when it has none.
    std::function<void(db::Dataset* DataSet, const QString& Name)> TextReportFileHeader;
    // The visible fields of a data set to a workbook (or CSV).
    std::function<void(db::Dataset* DataSet, const QString& Title)> ExportDataSetToExcel;
    // A grid's visible columns to a workbook.
    std::function<void(const QAbstractItemView& Grid, const QString& Title)> ExportGridToExcel;
    // A design of the FR3 folder over up to six data sets (the first is "frDB"):
    // previewed, or printed when Direct, or mailed when Mail.
    std::function<void(const QString& FileName, const QList<db::Dataset*>& DataSets, bool Direct, bool Mail)>
        RunFR3Report;
};

TListFormOutput& ListFormOutput();
