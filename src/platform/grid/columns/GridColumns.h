#pragma once

#include "platform/grid/columns/GridColumn.h"

#include <QList>
#include <QObject>

namespace db {
class Dataset;
}

namespace grid {

// A sorted column with its direction, in sort order.
struct SortedColumn
{
    GridColumn* column = nullptr;
    SortOrder order = SortOrder::Ascending;
};

// The ordered columns of one view; owns them. Component names are the
// owner's name followed by the field name (letters, digits and "_" kept),
// with "_2", "_3" ... only when another column already has the name, so the
// same field loaded into the same view always gets the same name.
class GridColumns : public QObject
{
    Q_OBJECT

public:
    explicit GridColumns(QObject* parent = nullptr);

    // The prefix of component names (the view's name).
    const QString& ownerName() const { return m_ownerName; }
    void setOwnerName(const QString& name) { m_ownerName = name; }

    int count() const { return int(m_columns.size()); }
    bool isEmpty() const { return m_columns.isEmpty(); }
    GridColumn* at(int index) const { return m_columns.at(index); }
    const QList<GridColumn*>& all() const { return m_columns; }
    QList<GridColumn*> visibleColumns() const;
    // First column bound to the field (case-insensitive); null when none.
    GridColumn* byFieldName(const QString& fieldName) const;
    GridColumn* byComponentName(const QString& name) const;
    int indexOf(const GridColumn* column) const { return m_columns.indexOf(const_cast<GridColumn*>(column)); }

    // A new column bound to the field, at the end, with its component name and id.
    GridColumn* add(const QString& fieldName);
    // One column per field of the dataset (hidden fields give hidden columns).
    void addForFields(const db::Dataset& dataset);
    void remove(GridColumn* column);
    void clear();
    // Moves a column to a new position.
    void move(GridColumn* column, int toIndex);

    // The component name a column of the field gets in this view.
    QString componentNameFor(const QString& fieldName, const GridColumn* except = nullptr) const;

    // Sorted columns in sort order.
    QList<SortedColumn> sortedColumns() const;
    // Replaces the sorting of every column.
    void setSorting(const QList<SortedColumn>& sorted);
    // Grouped columns by group index.
    QList<GridColumn*> groupedColumns() const;

signals:
    // Columns added, removed or moved.
    void layoutChanged();
    // A setting of a column changed.
    void columnChanged(grid::GridColumn* column);
    void sortingChanged();
    void groupingChanged();

private:
    void adopt(GridColumn* column);
    void renumber();

    QString m_ownerName;
    QList<GridColumn*> m_columns;
    int m_nextId = 0;
    bool m_settingSort = false;
};

} // namespace grid

Q_DECLARE_METATYPE(grid::SortedColumn)
