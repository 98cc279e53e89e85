#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

class QWidget;
class TKrvReportDesigner;
class TfrmFilter;
namespace db {
class Connection;
class DataSource;
class Dataset;
class SqlDialect;
} // namespace db
namespace grid {
class ColumnCustomizationPopup;
class GridColumn;
class GridPrintLink;
class GridTableView;
} // namespace grid

// Routines of the reporting tool around a report definition and its result
// grid: grid views, the GRIDDESIGN text, ORDER BY, SQL wrapping, lookup
// lists, one-row probes, readable captions, summaries and GUIDs.

// ---- views
// A new view owned by Owner. Views made here share one component-name prefix,
// so a field's column has the same name in every such view.
grid::GridTableView* CreateServerModeView(QWidget* Owner);
grid::GridTableView* CreateServerModeViewOn(QWidget* Owner, db::DataSource* DataSource);
// A new view over Query with a data source of its own.
grid::GridTableView* CreateDBTableView(QWidget* Owner, db::Dataset* Query);
// Frees the view (and a data source made for it) and clears the reference.
void FreeGridView(grid::GridTableView*& View);
QString GridViewComponentPrefix();

// ---- columns
void RefreshGridColumns(grid::GridTableView* View);
// A column (with its component name and the field's visibility) for every field no column shows.
void AddMissingGridColumns(grid::GridTableView* View);
// Only while the data source is open: removes the columns of fields that do not exist.
void RemoveOrphanColumns(grid::GridTableView* View);
// MUSTERI_ADI -> Musteri Adi (ASCII letters only change case).
QString PrettifyName(const QString& Name);
void PrettifyFieldLabels(db::DataSource* DataSource);
void PrettifyColumnCaptions(grid::GridTableView* View);
// The column tool: every column shown or hidden.
void SetAllColumnsVisible(grid::GridTableView* View, bool Visible);
// The result field named Name (trimmed, any letter case) in the result's own
// spelling; empty when there is none.
QString MatchingFieldName(const QStringList& Fields, const QString& Name);
// The caption the grid shows for a column: its own, else its field's label.
QString ShownColumnCaption(const grid::GridTableView* View, const grid::GridColumn* Column);
// Every entry of the column chooser takes the shown caption of its column.
void SetCustomizationCaptions(const grid::GridTableView* View, grid::ColumnCustomizationPopup* Popup);

// ---- GRIDDESIGN and page settings
// Applies the definition's GRIDDESIGN; an error is shown naming the section
// and ends the reading (sections already applied stay).
void LoadGridDesign(grid::GridTableView* View, TKrvReportDesigner* Designer);
void SaveGridDesign(grid::GridTableView* View, TKrvReportDesigner* Designer);
// PAGEDESIGN into the print link when it holds more than 10 bytes; errors ignored.
void LoadPageDesign(grid::GridPrintLink* ComponentPrinter, TKrvReportDesigner* Designer);
void ApplySummaryItems(grid::GridTableView* View, TKrvReportDesigner* Designer);

// ---- SQL
// "A,B DESC " from the sorted columns in sort order; empty without sorting.
QString GetGridOrderBy(grid::GridTableView* View);
// The SQL within the filter frame's WHERE text; unchanged when the WHERE is empty.
QString WrapSqlWithFilter(const QString& Sql, TfrmFilter* FilterFrame);
QString WrapSqlWithFilterText(const QString& Sql, const QString& Where, const db::SqlDialect& Dialect);
QString WrapSqlWithOrder(const QString& Sql, const QString& OrderBy, const db::SqlDialect& Dialect);
// At most Rows rows of the SQL's result.
QString LimitedSql(const QString& Sql, int Rows, const db::SqlDialect& Dialect);
// The field names of the SQL's result from a one-row probe; errors reach the caller.
QStringList GetSqlFieldList(const QString& Sql, db::Connection* Connection);
// True when a one-row probe of the SQL runs (the error is not shown).
bool TestSql(const QString& Sql, db::Connection* Connection);

// ---- lookup columns
void PrepareLookupColumns(grid::GridTableView* View, TKrvReportDesigner* Designer);
// The list SQL of a drop-down column.
QString LookupListSql(const grid::GridColumn* Column);
void PrepareLookupColumn(grid::GridColumn* Column, TKrvReportDesigner* Designer);

void NewGuid(QUuid& Guid);
