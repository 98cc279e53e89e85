#pragma once

#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/filter/FilterEvaluator.h"

#include <QSortFilterProxyModel>
#include <memory>
#include <vector>

namespace db {
class Field;
}

namespace grid {

class GridDataModel;

// Local mode: sorts the rows of a GridDataModel by its sorted columns (texts
// in Turkish order, nulls first) and keeps only the rows the criteria
// accept. Never touches the dataset.
class LocalRowsProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit LocalRowsProxy(GridDataModel* source, const GridColumns* columns, QObject* parent = nullptr);
    ~LocalRowsProxy() override;

    GridDataModel* gridModel() const { return m_model; }

    // Filtering and sorting on or off (off: the source order and every row).
    bool isLocal() const { return m_local; }
    void setLocal(bool local);
    // Takes a copy of the criteria; inactive criteria accept every row.
    void setCriteria(const FilterCriteria& criteria, FilterEvaluationOptions options);
    void clearCriteria();
    // Re-sorts by the columns' current sorting.
    void applySorting();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void rebuildEvaluator();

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
};

// Three-way comparison of two field values in grid order: nulls first,
// numbers by value, moments by time, texts case-insensitively in Turkish
// alphabetical order (texts equal but for case are equal, so the next
// sorted column decides).
int compareGridValues(const QVariant& a, const QVariant& b);

} // namespace grid
