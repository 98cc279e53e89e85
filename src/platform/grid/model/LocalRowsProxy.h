#pragma once

#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/filter/FilterEvaluator.h"

#include <QAbstractProxyModel>
#include <memory>
#include <vector>

namespace db {
class Field;
}

namespace grid {

class GridDataModel;

// Local mode: sorts the rows of a GridDataModel by its sorted columns (texts
// in Turkish order, nulls first) and keeps only the rows the criteria
// accept, evaluated on the dataset's values into a vector of rows. Never
// touches the dataset. Rows the dataset adds are filtered but not sorted in
// (they go to the end of a sorted list) until the next sort.
class LocalRowsProxy : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit LocalRowsProxy(GridDataModel* source, const GridColumns* columns, QObject* parent = nullptr);
    ~LocalRowsProxy() override;

    GridDataModel* gridModel() const { return m_model; }

    // Takes its rows from another model, in that model's order and unfiltered
    // (server mode); null goes back to the grid model.
    void setRowSource(QAbstractItemModel* rows);
    bool isPassThrough() const;

    // Filtering and sorting on or off (off: the source order and every row).
    bool isLocal() const { return m_local; }
    void setLocal(bool local);
    // Takes a copy of the criteria; inactive criteria accept every row.
    void setCriteria(const FilterCriteria& criteria, FilterEvaluationOptions options);
    void clearCriteria();
    // Re-sorts by the columns' current sorting.
    void applySorting();

    // Dataset rows in view order.
    const std::vector<int>& rows() const { return m_rows; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

private:
    void connectSource();
    void rebuildEvaluator();
    void makeEvaluator();
    void collectRows();
    void sortRows();
    // Sorts rows by the sort keys (none: left as they are).
    void sortRows(std::vector<int>& rows) const;
    void renumber();
    bool accepts(int sourceRow) const;
    bool lessThan(int left, int right) const;
    void onRowsInserted(int first, int last);
    void removeRowsOf(int first, int last);

    GridDataModel* m_model;
    const GridColumns* m_columns;
    bool m_local = true;
    FilterCriteria m_criteria;
    FilterEvaluationOptions m_options;
    std::unique_ptr<FilterEvaluator> m_evaluator;
    struct SortKey
    {
        const db::Field* field;
        bool descending;
    };
    std::vector<SortKey> m_sorted;
    std::vector<int> m_rows;     // proxy row -> source row
    std::vector<int> m_position; // source row -> proxy row, -1 when filtered out
    QList<QMetaObject::Connection> m_sourceConnections;
    QList<QPersistentModelIndex> m_layoutSource;
    QModelIndexList m_layoutProxy;
};

// Three-way comparison of two field values in grid order: nulls first,
// numbers by value, moments by time, texts case-insensitively in Turkish
// alphabetical order (texts equal but for case are equal, so the next
// sorted column decides).
int compareGridValues(const QVariant& a, const QVariant& b);
// A value the grid compares and groups as a number (integers, floats, Booleans).
bool isGridNumber(const QVariant& v);

} // namespace grid
