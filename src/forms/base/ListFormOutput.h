#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAbstractItemView;
namespace db {
class Dataset;
}
namespace grid {
class GridTableView;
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
    // A report design of the FR3 folder (DesignFile ".FR3") over the data
    // sets, previewed (neither printed directly nor mailed); the host creates
    // a missing design.
    std::function<void(const QString& DesignFile, db::Dataset* DataSet, db::Dataset* LineDataSet,
                       db::Dataset* DetailDataSet)>
        RunFR3Report;
    // The default list layout of a grid's columns in Tsr (LayoutFile), when it has none.
    std::function<void(const grid::GridTableView& Grid, const QString& LayoutFile, const QString& Title)>
        TextReportHeader;
};

// The text an output action shows when the member it needs is empty (Name:
// the member's name); the action then does nothing.
void ShowListFormOutputMissing(const QString& Name);

TListFormOutput& ListFormOutput();
