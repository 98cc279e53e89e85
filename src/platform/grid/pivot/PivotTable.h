#pragma once

#include "platform/grid/pivot/PivotLayout.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class Dataset;
}

namespace grid {

// One value of an area's field under its parent: a group of the rows or
// columns. Node 0 of an axis is its root, the grand total.
struct PivotNode
{
    QVariant value;
    QString text;
    QString key;    // path of the group's values from the root; names it across rebuilds
    int level = -1; // index of the area's field; -1 for the root
    int parent = -1;
    std::vector<int> children; // in the order of their values
};

// The groups of one area: a tree with a level per field of the area.
class PivotAxis
{
public:
    PivotAxis();
    const PivotNode& node(int index) const { return m_nodes.at(size_t(index)); }
    int nodeCount() const { return int(m_nodes.size()); }
    // The child of parent holding value; added (without its text) when missing.
    int child(int parent, const QVariant& value, bool& added);
    void setText(int node, const QString& text) { m_nodes.at(size_t(node)).text = text; }
    // Children ordered by value (nulls first), once every record was read.
    void sortChildren(const std::vector<int>& fieldKinds);

private:
    std::vector<PivotNode> m_nodes;
    QHash<QString, int> m_byKey;
};

// The summaries of every row group against every column group, totals
// included, read from every record of a dataset.
class PivotTable
{
public:
    PivotTable() = default;
    // No records read: every summary is null.
    explicit PivotTable(const PivotLayout& layout) : m_layout(layout) {}
    PivotTable(const db::Dataset& dataset, const PivotLayout& layout);

    const PivotLayout& layout() const { return m_layout; }
    const PivotAxis& rows() const { return m_rows; }
    const PivotAxis& columns() const { return m_columns; }
    // The data field's summary for a row node and a column node; null when
    // no value was read there (average, sum) or the field is missing.
    QVariant value(int rowNode, int columnNode, int dataField) const;

private:
    struct Accumulator
    {
        double sum = 0;
        int count = 0;   // values not null
        int numbers = 0; // of them, numbers (what sum and average read)
    };
    using Cell = std::vector<Accumulator>;

    void addRecord(const db::Dataset& dataset, int record, const std::vector<int>& rowFields,
                   const std::vector<int>& columnFields, const std::vector<int>& dataFields);
    static std::vector<int> path(PivotAxis& axis, const db::Dataset& dataset, int record,
                                 const std::vector<int>& fields);

    PivotLayout m_layout;
    PivotAxis m_rows;
    PivotAxis m_columns;
    QHash<quint64, Cell> m_cells;
};

} // namespace grid
