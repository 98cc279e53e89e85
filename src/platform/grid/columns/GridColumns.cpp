/*
 * Keeps a view's columns in display order and turns their separate signals into signals of the
 * whole set. The position in the list decides the order: after an addition, removal or move,
 * renumber copies it into the columns before layoutChanged goes out. Sort and group places live in
 * the columns themselves and are gathered on request. While setSorting runs, a flag holds back the
 * columns' own sorting signals, so listeners hear a single one at the end.
 */
#include "platform/grid/columns/GridColumns.h"

#include "platform/db/dataset/Dataset.h"

#include <algorithm>

namespace grid {

namespace {

// Characters are replaced one for one and letters outside ASCII are not kept, so "Größe 1" becomes
// "Gr__e_1".
QString identifierPart(const QString& text)
{
    QString out;
    for (QChar c : text)
        out += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('_') ? c : QLatin1Char('_');
    return out;
}

} // namespace

GridColumns::GridColumns(QObject* parent) : QObject(parent) {}

QList<GridColumn*> GridColumns::visibleColumns() const
{
    QList<GridColumn*> out;
    for (GridColumn* c : m_columns)
        if (c->isVisible()) out << c;
    return out;
}

GridColumn* GridColumns::byFieldName(const QString& fieldName) const
{
    for (GridColumn* c : m_columns)
        if (c->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

GridColumn* GridColumns::byComponentName(const QString& name) const
{
    for (GridColumn* c : m_columns)
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

// With owner "view" and field "Price" this tries viewPrice, then viewPrice_2, then viewPrice_3.
// Names clash regardless of letter case. Passing a column as except lets it keep the name it
// already holds.
QString GridColumns::componentNameFor(const QString& fieldName, const GridColumn* except) const
{
    const QString base = m_ownerName + identifierPart(fieldName);
    QString name = base;
    for (int n = 2;; ++n) {
        const GridColumn* holder = byComponentName(name);
        if (!holder || holder == except) return name;
        name = base + QLatin1Char('_') + QString::number(n);
    }
}

GridColumn* GridColumns::add(const QString& fieldName)
{
    auto* column = new GridColumn(this);
    column->setFieldName(fieldName);
    // The name is chosen before the column joins the list, and adopt comes after the setters, so
    // this setup is not forwarded as column changes.
    column->setObjectName(componentNameFor(fieldName));
    // Ids only count up; removing or clearing columns does not free them for reuse.
    column->setId(m_nextId++);
    m_columns << column;
    adopt(column);
    renumber();
    emit layoutChanged();
    return column;
}

void GridColumns::addForFields(const db::Dataset& dataset)
{
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const db::Field& field = dataset.field(i);
        GridColumn* column = add(field.name());
        column->setVisible(field.isVisible());
    }
}

void GridColumns::adopt(GridColumn* column)
{
    connect(column, &GridColumn::changed, this, [this, column] { emit columnChanged(column); });
    connect(column, &GridColumn::sortingChanged, this, [this] {
        if (!m_settingSort) emit sortingChanged();
    });
    connect(column, &GridColumn::groupingChanged, this, &GridColumns::groupingChanged);
}

void GridColumns::remove(GridColumn* column)
{
    if (!m_columns.removeOne(column)) return;
    // Read before the delete, because the signals below go out when the column is gone.
    const bool sorted = column->sortOrder() != SortOrder::None;
    const bool grouped = column->groupIndex() >= 0;
    column->m_index = -1;
    delete column;
    renumber();
    emit layoutChanged();
    if (sorted) emit sortingChanged();
    if (grouped) emit groupingChanged();
}

void GridColumns::clear()
{
    const QList<GridColumn*> columns = m_columns;
    // Emptied before the deletes, so code reached from a column's destruction finds no dangling
    // entries here.
    m_columns.clear();
    qDeleteAll(columns);
    emit layoutChanged();
}

void GridColumns::move(GridColumn* column, int toIndex)
{
    const int from = m_columns.indexOf(column);
    // A column of another view is ignored. Past this line the list has at least one entry, so the
    // upper bound given to std::clamp is not below 0.
    if (from < 0) return;
    toIndex = std::clamp(toIndex, 0, int(m_columns.size()) - 1);
    if (from == toIndex) return;
    m_columns.move(from, toIndex);
    renumber();
    emit layoutChanged();
}

void GridColumns::renumber()
{
    for (int i = 0; i < m_columns.size(); ++i)
        m_columns[i]->m_index = i;
}

QList<SortedColumn> GridColumns::sortedColumns() const
{
    QList<GridColumn*> sorted;
    for (GridColumn* c : m_columns)
        if (c->sortOrder() != SortOrder::None) sorted << c;
    // Sort places need not be consecutive; equal ones keep the column order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const GridColumn* a, const GridColumn* b) {
        return a->sortIndex() < b->sortIndex();
    });
    QList<SortedColumn> out;
    for (GridColumn* c : sorted)
        out << SortedColumn{c, c->sortOrder()};
    return out;
}

void GridColumns::setSorting(const QList<SortedColumn>& sorted)
{
    // A column listed twice sorts once, at its last place; the places have no gaps.
    QList<SortedColumn> once;
    // An entry stays only if no later one names the same column: A, B, A becomes B, A, so B gets
    // place 0 and A place 1.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const GridColumn* column = sorted.at(i).column;
        if (std::none_of(sorted.begin() + i + 1, sorted.end(),
                         [column](const SortedColumn& later) { return later.column == column; }))
            once << sorted.at(i);
    }
    m_settingSort = true;
    for (GridColumn* c : m_columns) {
        int place = -1;
        for (int i = 0; i < once.size(); ++i)
            if (once.at(i).column == c) place = i;
        // Columns that are not listed lose their sorting and get place -1.
        c->setSorting(place < 0 ? SortOrder::None : once.at(place).order, place);
    }
    m_settingSort = false;
    emit sortingChanged();
}

// A negative group index means not grouped; equal indexes keep the column order.
QList<GridColumn*> GridColumns::groupedColumns() const
{
    QList<GridColumn*> grouped;
    for (GridColumn* c : m_columns)
        if (c->groupIndex() >= 0) grouped << c;
    std::stable_sort(grouped.begin(), grouped.end(), [](const GridColumn* a, const GridColumn* b) {
        return a->groupIndex() < b->groupIndex();
    });
    return grouped;
}

} // namespace grid
