#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;
namespace db {
class Dataset;
}
namespace grid {
class GridTableView;
}

// One grid column for the default text template of a grid.
struct TListColumn
{
    QString FieldName;
    QString Caption;
    int WidthPixels = 0;
    bool Numeric = false;
};

// What the file report chooser of a list form's print action gets: the
// form's report folder and its data sets and views.
struct TFileReportChooserRequest
{
    QString Folder;
    db::Dataset* ListDataSet = nullptr;
    db::Dataset* RecordDataSet = nullptr;
    db::Dataset* DetailDataSet = nullptr;
    db::Dataset* BalanceDataSet = nullptr;
    db::Dataset* BranchDataSet = nullptr;
    grid::GridTableView* DBG = nullptr;
    grid::GridTableView* RDBD = nullptr;
};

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
    // A grid view's records as it shows them to a workbook.
    std::function<void(grid::GridTableView& Grid, const QString& Title)> ExportGridToExcel;
    // A report design of the FR3 folder over up to six data sets (Direct prints, Mail mails).
    std::function<void(const QString& FileName, const QList<db::Dataset*>& DataSets, bool Direct, bool Mail)>
        RunFR3Report;
    // Writes the default text template Tsr\FileName of a grid when it is missing.
    std::function<void(const QList<TListColumn>& Columns, const QString& FileName, const QString& Title)>
        TextReportHeader;
    // The database report chooser of a form class (registered by its own layer).
    std::function<void(const QString& ClassName, QWidget* Sender, db::Dataset* tFR, db::Dataset* tFR2,
                       db::Dataset* tFR3)>
        ShowDatabaseReportChooser;
    // The file report chooser (one instance kept between prints), shown modally.
    std::function<void(const TFileReportChooserRequest& Request)> ShowFileReportChooser;
    // Frees the kept file report chooser.
    std::function<void()> ReleaseFileReportChooser;
    // The legacy report designer on a query's command text, modally.
    std::function<void(const QString& CommandText)> ShowLegacyDesigner;
    // Opens a written file with the desktop's program for it.
    std::function<bool(const QString& FileName)> OpenDocument;
};

// The text an output action shows when the member it needs is empty (Name:
// the member's name); the action then does nothing.
void ShowListFormOutputMissing(const QString& Name);

TListFormOutput& ListFormOutput();
