/*
 * Supports the result grid of a report: creates and frees its views, keeps the columns in step
 * with the dataset's fields, makes readable captions, and wraps the report SQL for filtering,
 * sorting and probing. The SQL wrappers each return a new statement around the given one as
 * derived table T, so they can be nested. Lookup columns build on the probe: their list SQL is
 * first tried for one row and only then opened. Most routines that take a view accept null and
 * then do nothing or return an empty value.
 */
#include "reporting/tool/ui/ReportGridHelpers.h"

#include "core/messages/MessageDialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/view/ColumnCustomizationPopup.h"
#include "platform/grid/view/GridTableView.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/ui/FrameFilter.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <algorithm>

namespace {

// Marks a data source created here for one view, so that FreeGridView can tell it from a source
// the caller supplied.
const char* const MadeDataSource = "reportGridHelpersDataSource";

// The view starts hidden; showing it is up to the caller.
grid::GridTableView* newView(QWidget* Owner)
{
    auto* View = new grid::GridTableView(Owner);
    View->setObjectName(GridViewComponentPrefix());
    View->hide();
    return View;
}

bool isSqlServer(const db::SqlDialect& Dialect)
{
    return Dialect.kind() == db::SqlDialect::Kind::SqlServer;
}

} // namespace

QString GridViewComponentPrefix()
{
    return QStringLiteral("TcxGridDBTableView");
}

// ---- views -------------------------------------------------------------------------

grid::GridTableView* CreateServerModeView(QWidget* Owner)
{
    return newView(Owner);
}

grid::GridTableView* CreateServerModeViewOn(QWidget* Owner, db::DataSource* DataSource)
{
    grid::GridTableView* View = newView(Owner);
    View->setDataSource(DataSource);
    return View;
}

grid::GridTableView* CreateDBTableView(QWidget* Owner, db::Dataset* Query)
{
    grid::GridTableView* View = newView(Owner);
    auto* Source = new db::DataSource(Query, View);
    Source->setProperty(MadeDataSource, true);
    View->setDataSource(Source);
    return View;
}

// The caller's pointer is cleared before anything is destroyed, so code running during the
// deletion finds null there. The source is detached from the view before it is deleted, and a
// source without the mark is left alone.
void FreeGridView(grid::GridTableView*& View)
{
    if (!View) return;
    grid::GridTableView* Gone = View;
    View = nullptr;
    db::DataSource* Source = Gone->dataSource();
    Gone->setDataSource(nullptr);
    if (Source && Source->property(MadeDataSource).toBool()) delete Source;
    delete Gone;
}

// ---- columns -------------------------------------------------------------------------

void RefreshGridColumns(grid::GridTableView* View)
{
    AddMissingGridColumns(View);
    RemoveOrphanColumns(View);
}

// Fields that already have a column are skipped, so repeated calls add no duplicates and leave
// existing columns as they are.
void AddMissingGridColumns(grid::GridTableView* View)
{
    db::Dataset* Data = View ? View->dataset() : nullptr;
    if (!Data) return;
    for (int I = 0; I < Data->fieldCount(); ++I) {
        const db::Field& Field = Data->field(I);
        if (View->columns().byFieldName(Field.name())) continue;
        View->columns().add(Field.name())->setVisible(Field.isVisible());
    }
}

void RemoveOrphanColumns(grid::GridTableView* View)
{
    db::Dataset* Data = View ? View->dataset() : nullptr;
    if (!Data || !Data->isActive()) return;
    grid::GridColumns& Columns = View->columns();
    // Going from the last column down keeps the indexes still to be visited valid after a removal.
    for (int I = Columns.count() - 1; I >= 0; --I)
        if (!Data->findField(Columns.at(I)->fieldName())) Columns.remove(Columns.at(I));
}

// An underscore becomes a space, and a space makes the next character a capital. A character
// outside ASCII is copied unchanged but still counts as the start of the word: "ÜRUN_KODU" gives
// "Ürun Kodu".
QString PrettifyName(const QString& Name)
{
    QString Out;
    bool Capital = true;
    for (QChar C : Name) {
        if (C == QLatin1Char('_')) C = QLatin1Char(' ');
        const bool Ascii = C.unicode() < 128;
        if (Ascii && C.isLetter()) C = Capital ? C.toUpper() : C.toLower();
        Out += C;
        Capital = C == QLatin1Char(' ');
    }
    return Out;
}

void PrettifyFieldLabels(db::DataSource* DataSource)
{
    db::Dataset* Data = DataSource ? DataSource->dataset() : nullptr;
    if (!Data) return;
    for (int I = 0; I < Data->fieldCount(); ++I)
        Data->field(I).setDisplayLabel(PrettifyName(Data->field(I).name()));
}

// Only a caption still equal to the field name is changed, so one worded by hand survives.
void PrettifyColumnCaptions(grid::GridTableView* View)
{
    if (!View) return;
    for (grid::GridColumn* Column : View->columns().all())
        if (!Column->caption().isEmpty() && Column->caption() == Column->fieldName())
            Column->setCaption(PrettifyName(Column->caption()));
}

void SetAllColumnsVisible(grid::GridTableView* View, bool Visible)
{
    if (!View) return;
    for (grid::GridColumn* Column : View->columns().all())
        Column->setVisible(Visible);
}

// A blank name finds nothing; if several fields differ only in letter case, the first one wins.
QString MatchingFieldName(const QStringList& Fields, const QString& Name)
{
    const QString Wanted = Name.trimmed();
    if (Wanted.isEmpty()) return {};
    for (const QString& Field : Fields)
        if (Field.compare(Wanted, Qt::CaseInsensitive) == 0) return Field;
    return {};
}

// The text is read from the header of the table's model, so it is what the user sees even when the
// column has no caption of its own.
QString ShownColumnCaption(const grid::GridTableView* View, const grid::GridColumn* Column)
{
    if (!View || !Column) return {};
    return View->tableView()->model()->headerData(Column->index(), Qt::Horizontal).toString();
}

void SetCustomizationCaptions(const grid::GridTableView* View, grid::ColumnCustomizationPopup* Popup)
{
    if (!View || !Popup) return;
    // Entries without a column behind them keep their caption.
    for (int Entry = 0; Entry < Popup->entryCount(); ++Entry)
        if (const grid::GridColumn* Column = Popup->entryColumn(Entry))
            Popup->setEntryCaption(Entry, ShownColumnCaption(View, Column));
}

// ---- SQL -----------------------------------------------------------------------------

QString GetGridOrderBy(grid::GridTableView* View)
{
    if (!View) return {};
    QList<grid::GridColumn*> Sorted;
    for (grid::GridColumn* Column : View->columns().all())
        if (Column->sortOrder() != grid::SortOrder::None) Sorted << Column;
    // The stable sort leaves columns with equal sort indexes in their order within the grid.
    std::stable_sort(Sorted.begin(), Sorted.end(), [](const grid::GridColumn* A, const grid::GridColumn* B) {
        return A->sortIndex() < B->sortIndex();
    });
    QString Order;
    for (const grid::GridColumn* Column : Sorted)
        Order += Column->fieldName() +
                 (Column->sortOrder() == grid::SortOrder::Descending ? QStringLiteral(" DESC ") : QString()) +
                 QLatin1Char(',');
    // Each column added a trailing comma: "A," and "B DESC ," become "A,B DESC ". Chopping an
    // empty text does nothing, so an unsorted grid gives an empty result.
    Order.chop(1);
    return Order;
}

QString WrapSqlWithFilterText(const QString& Sql, const QString& Where, const db::SqlDialect& Dialect)
{
    if (Where.isEmpty()) return Sql;
    const QString Format = isSqlServer(Dialect)
                               ? QStringLiteral("SELECT TOP 100 PERCENT * FROM (%1) T WHERE %2 ")
                               : QStringLiteral("SELECT * FROM (%1) T WHERE %2 ");
    // The two-argument arg fills both places in one pass, so a "%1" or "%2" inside the report SQL,
    // as in a LIKE pattern, is not mistaken for a placeholder.
    return Format.arg(Sql, Where);
}

// Text and dialect come from the same frame, so the WHERE is wrapped in the syntax it belongs to.
// Without a frame the SQL passes through unchanged.
QString WrapSqlWithFilter(const QString& Sql, TfrmFilter* FilterFrame)
{
    if (!FilterFrame) return Sql;
    return WrapSqlWithFilterText(Sql, FilterFrame->GetWhere(), FilterFrame->Dialect());
}

// SQL Server rejects ORDER BY in a derived table unless TOP is present; TOP 100 PERCENT lets the
// ordered statement be wrapped again, for instance by LimitedSql.
QString WrapSqlWithOrder(const QString& Sql, const QString& OrderBy, const db::SqlDialect& Dialect)
{
    if (OrderBy.isEmpty()) return Sql;
    return (isSqlServer(Dialect) ? QStringLiteral("SELECT TOP 100 PERCENT * FROM (")
                                 : QStringLiteral("SELECT * FROM (")) +
           Sql + QStringLiteral(") T ORDER BY ") + OrderBy;
}

// The dialect supplies text for both places where a row limit can stand, after SELECT and at the
// end. The line breaks around the SQL matter: without the second one, a line comment ending the
// SQL would swallow the closing bracket.
QString LimitedSql(const QString& Sql, int Rows, const db::SqlDialect& Dialect)
{
    return QStringLiteral("SELECT ") + Dialect.top(Rows) + QStringLiteral("* FROM (\r\n") + Sql +
           QStringLiteral("\r\n) T") + Dialect.limit(Rows);
}

// Connection must not be null, since its dialect is read. The leading text is an SQL line comment,
// so its line break must stay or the whole probe becomes a comment.
QStringList GetSqlFieldList(const QString& Sql, db::Connection* Connection)
{
    db::Dataset Probe(QStringLiteral("qFieldList"));
    Probe.setConnection(Connection);
    Probe.setSql(QStringLiteral("--- Field listesini getir toplam 1 kayıt\r\n") +
                 LimitedSql(Sql, 1, Connection->dialect()));
    Probe.open();
    return Probe.fieldNames();
}

// The probe really runs on the server. Only errors derived from std::exception count as a failed
// test; others reach the caller.
bool TestSql(const QString& Sql, db::Connection* Connection)
{
    try {
        GetSqlFieldList(Sql, Connection);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- lookup columns -------------------------------------------------------------------

void PrepareLookupColumns(grid::GridTableView* View, TKrvReportDesigner* Designer)
{
    // A column qualifies when it has a lookup editor and a header hint, because the hint holds the
    // source of its list. PrepareLookupColumn relies on the null check of Designer made here.
    if (!View || !Designer) return;
    const QList<grid::GridColumn*> Columns = View->columns().all();
    for (auto It = Columns.crbegin(); It != Columns.crend(); ++It)
        if (!(*It)->headerHint().isEmpty() && (*It)->editorKind() == grid::EditorKind::LookupCombo)
            PrepareLookupColumn(*It, Designer);
}

// The header hint is either a table name or a whole statement; a hint containing SELECT in any
// letter case is returned as it is. Otherwise hint GRUPLAR with key KODU and list field ADI gives
// "SELECT KODU,ADI FROM GRUPLAR". If the key or the list fields are blank, all columns are
// selected.
QString LookupListSql(const grid::GridColumn* Column)
{
    const grid::EditorSettings& Editor = Column->editor();
    const QString Keys = Editor.keyFieldNames.trimmed();
    const QString List = Editor.listFieldNames.trimmed();
    const QString Fields = !Keys.isEmpty() && !List.isEmpty()
                               ? Editor.keyFieldNames + QLatin1Char(',') + Editor.listFieldNames
                               : QStringLiteral("*");
    const QString Source = Column->headerHint();
    if (Source.toUpper().contains(QLatin1String("SELECT"))) return Source;
    return QStringLiteral("SELECT ") + Fields + QStringLiteral(" FROM ") + Source;
}

void PrepareLookupColumn(grid::GridColumn* Column, TKrvReportDesigner* Designer)
{
    db::Dataset* Q = nullptr;
    db::DataSource* DS = nullptr;
    // The column id in the name keeps two columns on the same field apart.
    Designer->CreateDataset(Q, DS, Column->fieldName() + QLatin1Char('_') + QString::number(Column->id()));
    const QString Sql = LookupListSql(Column);
    Q->setSql(Sql);
    // A missing connection is reported the same way as SQL that fails its probe. In both cases the
    // dataset stays closed, yet the column still gets its list source below.
    if (Designer->Cnn() && TestSql(Sql, Designer->Cnn()))
        Q->open();
    else
        ShowMsg(Column->caption() + QStringLiteral(" için oluşturulan SQL hatalı.") + QStringLiteral("\r\r") +
                Sql);
    // Changing a copy and setting it back keeps the column's other editor settings.
    grid::EditorSettings Editor = Column->editor();
    Editor.listSource = DS;
    Column->setEditor(Editor);
}

// Guid keeps its old value if no new one could be made.
void NewGuid(QUuid& Guid)
{
    const QUuid Made = QUuid::createUuid();
    if (!Made.isNull()) Guid = Made;
}
