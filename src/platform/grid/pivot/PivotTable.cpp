/*
 * Reads a dataset once and sums it up for each pair of row group and column group that occurs in
 * it. For every record, path() finds or adds its groups on both axes, and addRecord() adds the
 * data values to the cells where the two paths cross. Children are sorted after the last record,
 * since the groups are not all known earlier. Cells hold raw sums and counts; value() turns them
 * into the summary the layout asks for.
 */
#include "platform/grid/pivot/PivotTable.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/ValueComparison.h"
#include "platform/grid/columns/ColumnText.h"

#include <algorithm>

namespace grid {

namespace {

// The row takes the high 32 bits and the column the low ones: row 2, column 3 gives 2 * 2^32 + 3.
// Going through quint32 keeps a sign bit from spreading into the row half.
quint64 cellKey(int rowNode, int columnNode)
{
    return (quint64(quint32(rowNode)) << 32) | quint32(columnNode);
}

// Field indexes of the names; -1 for a name the dataset lacks.
std::vector<int> fieldIndexes(const db::Dataset& dataset, const QStringList& names)
{
    std::vector<int> indexes;
    for (const QString& name : names) {
        const db::Field* field = dataset.findField(name);
        indexes.push_back(field ? field->index() : -1);
    }
    return indexes;
}

QString valueKey(const QVariant& value)
{
    // Null gets a key of its own, because its toString() is empty and would merge it with the
    // group of empty strings.
    return value.isNull() ? QStringLiteral("\x01") : value.toString();
}

} // namespace

PivotAxis::PivotAxis()
{
    m_nodes.push_back(PivotNode{});
}

int PivotAxis::child(int parent, const QVariant& value, bool& added)
{
    const PivotNode& parentNode = m_nodes.at(size_t(parent));
    const QString key = parentNode.key + QChar(0x1f) + valueKey(value);
    const auto found = m_byKey.constFind(key);
    added = found == m_byKey.constEnd();
    if (!added) return *found;
    PivotNode node;
    node.value = value;
    node.key = key;
    node.level = parentNode.level + 1;
    node.parent = parent;
    const int index = int(m_nodes.size());
    m_nodes.push_back(std::move(node));
    // The push_back above may move the nodes, which leaves parentNode dangling, so the parent is
    // looked up again by index.
    m_nodes.at(size_t(parent)).children.push_back(index);
    m_byKey.insert(key, index);
    return index;
}

void PivotAxis::sortChildren(const std::vector<int>& fieldKinds)
{
    for (PivotNode& parent : m_nodes) {
        // Groups at the deepest level have no field below them; skipping them keeps level + 1
        // within fieldKinds. The root, at level -1, takes kind 0.
        if (parent.children.empty()) continue;
        const auto domain = db::comparison::domainOf(db::FieldKind(fieldKinds.at(size_t(parent.level + 1))));
        // Only the child lists are reordered. Nodes keep their indexes, on which the keys in
        // m_cells rest.
        std::stable_sort(parent.children.begin(), parent.children.end(), [&](int a, int b) {
            const QVariant& left = m_nodes[size_t(a)].value;
            const QVariant& right = m_nodes[size_t(b)].value;
            if (left.isNull() || right.isNull()) return left.isNull() && !right.isNull();
            return db::comparison::compare(left, right, domain, true) < 0;
        });
    }
}

PivotTable::PivotTable(const db::Dataset& dataset, const PivotLayout& layout) : m_layout(layout)
{
    const std::vector<int> rowFields = fieldIndexes(dataset, layout.rowFields);
    const std::vector<int> columnFields = fieldIndexes(dataset, layout.columnFields);
    QStringList dataNames;
    for (const PivotDataField& data : layout.dataFields)
        dataNames << data.fieldName;
    const std::vector<int> dataFields = fieldIndexes(dataset, dataNames);
    if (layout.isEmpty()) return;
    for (int record = 0; record < dataset.recordCount(); ++record)
        addRecord(dataset, record, rowFields, columnFields, dataFields);

    auto kinds = [&](const std::vector<int>& fields) {
        std::vector<int> out;
        for (int index : fields)
            out.push_back(int(index < 0 ? db::FieldKind::String : dataset.field(index).kind()));
        return out;
    };
    m_rows.sortChildren(kinds(rowFields));
    m_columns.sortChildren(kinds(columnFields));
}

// Root first, then the record's group at each level of the area.
std::vector<int> PivotTable::path(PivotAxis& axis, const db::Dataset& dataset, int record,
                                  const std::vector<int>& fields)
{
    std::vector<int> nodes{0};
    for (int field : fields) {
        // A field the dataset lacks counts as null for every record, so its level stays in the
        // tree as one group without text under each parent.
        const QVariant value = field < 0 ? QVariant() : dataset.value(record, field);
        bool added = false;
        nodes.push_back(axis.child(nodes.back(), value, added));
        if (added && field >= 0) axis.setText(nodes.back(), formattedValue(dataset.field(field), value, {}));
    }
    return nodes;
}

// Both paths begin at the root, so subtotals and grand totals grow in the same pass: with two row
// fields and one column field a record goes into 3 * 2 = 6 cells.
void PivotTable::addRecord(const db::Dataset& dataset, int record, const std::vector<int>& rowFields,
                           const std::vector<int>& columnFields, const std::vector<int>& dataFields)
{
    const std::vector<int> rowPath = path(m_rows, dataset, record, rowFields);
    const std::vector<int> columnPath = path(m_columns, dataset, record, columnFields);
    for (int rowNode : rowPath) {
        for (int columnNode : columnPath) {
            Cell& cell = m_cells[cellKey(rowNode, columnNode)];
            cell.resize(dataFields.size());
            for (size_t data = 0; data < dataFields.size(); ++data) {
                if (dataFields[data] < 0) continue;
                const QVariant& value = dataset.value(record, dataFields[data]);
                if (value.isNull()) continue;
                ++cell[data].count;
                bool number = false;
                const double amount = value.toDouble(&number);
                // Values 10, null, "x" and 20 end as count 3, numbers 2 and sum 30, so the average
                // is 15.
                if (!number) continue;
                cell[data].sum += amount;
                ++cell[data].numbers;
            }
        }
    }
}

QVariant PivotTable::value(int rowNode, int columnNode, int dataField) const
{
    const auto found = m_cells.constFind(cellKey(rowNode, columnNode));
    // A pair of groups that no record shares gives null even for Count, while a cell that met only
    // null values gives a Count of 0.
    if (found == m_cells.constEnd() || dataField < 0 || size_t(dataField) >= found->size()) return {};
    const Accumulator& accumulator = found->at(size_t(dataField));
    switch (m_layout.dataFields.at(dataField).summary) {
    case PivotSummary::Count:
        return accumulator.count;
    case PivotSummary::Sum:
        return accumulator.numbers == 0 ? QVariant() : QVariant(accumulator.sum);
    case PivotSummary::Average:
        return accumulator.numbers == 0 ? QVariant() : QVariant(accumulator.sum / accumulator.numbers);
    }
    return {};
}

} // namespace grid
