/*
 * Presents a PivotTable to Qt views as a flat table whose rows and columns are the currently
 * visible groups. A change of dataset, records or layout goes through rebuild(), which replaces
 * the whole table and then derives both entry lists from it; toggling a group only derives the
 * lists again. Cells and labels are found by mapping a model position through these lists to axis
 * nodes. Closed groups are remembered by key rather than by node index, so they stay closed when
 * the data is read again.
 */
#include "platform/grid/pivot/PivotModel.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/GridTexts.h"
#include "platform/text/DelphiFormat.h"

#include <QFont>
#include <QTimer>

namespace grid {

namespace {

const QString NumberFormat = QStringLiteral("#,##0.##");

void appendVisible(const PivotAxis& axis, int node, const QSet<QString>& collapsed, std::vector<int>& out)
{
    // A collapsed node is still listed, as its row or column carries the subtotal; only its
    // descendants are left out.
    out.push_back(node);
    if (collapsed.contains(axis.node(node).key)) return;
    for (int child : axis.node(node).children)
        appendVisible(axis, child, collapsed, out);
}

// The values from the root down to the node, joined.
QString pathText(const PivotAxis& axis, int node)
{
    QStringList parts;
    // The walk stops before node 0, the root, which has no text; prepending turns the upward walk
    // into root-to-leaf order, as in "2023 / May".
    for (int at = node; at > 0; at = axis.node(at).parent)
        parts.prepend(axis.node(at).text);
    return parts.join(QStringLiteral(" / "));
}

void toggle(QSet<QString>& collapsed, const QString& key)
{
    // QSet::remove() tells whether the key was there, so a closed group opens in this one call and
    // an open one falls through to the insert.
    if (!collapsed.remove(key)) collapsed.insert(key);
}

} // namespace

QString pivotSummaryCaption(PivotSummary summary)
{
    switch (summary) {
    case PivotSummary::Sum:
        return gridText(GridText::PivotSum);
    case PivotSummary::Count:
        return gridText(GridText::PivotCount);
    case PivotSummary::Average:
        return gridText(GridText::PivotAverage);
    }
    return {};
}

PivotModel::PivotModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Even an empty table has a root on each axis, so the model starts with one row and two
    // columns.
    refreshEntries();
}

PivotModel::~PivotModel()
{
    if (m_dataset) m_dataset->removeObserver(this);
}

void PivotModel::setDataset(db::Dataset* dataset)
{
    if (m_dataset == dataset) return;
    if (m_dataset) m_dataset->removeObserver(this);
    m_dataset = dataset;
    if (m_dataset) m_dataset->addObserver(this);
    rebuild(layout());
}

void PivotModel::setLayout(const PivotLayout& layout)
{
    m_foreignDesign.clear();
    // Collapsed keys are paths of values without field names, so under another layout they could
    // close unrelated groups. They must be gone before rebuild() works out the visible entries.
    m_collapsedRows.clear();
    m_collapsedColumns.clear();
    rebuild(layout);
    emit layoutEdited();
}

void PivotModel::loadDesign(const QByteArray& stream)
{
    const std::optional<PivotLayout> parsed = PivotLayout::fromText(stream);
    // A stream that cannot be parsed is held whole while the layout shows empty. An empty stream
    // leaves nothing to hold, so saveDesign() then returns empty bytes.
    m_foreignDesign = parsed ? QByteArray() : stream;
    m_collapsedRows.clear();
    m_collapsedColumns.clear();
    rebuild(parsed.value_or(PivotLayout{}));
}

QByteArray PivotModel::saveDesign() const
{
    if (keepsForeignDesign()) return m_foreignDesign;
    return layout().isEmpty() ? QByteArray() : layout().toText();
}

void PivotModel::datasetChanged(db::Dataset&, const db::DatasetChange& change)
{
    switch (change.kind) {
    case db::DatasetChange::CurrentChanged:
    case db::DatasetChange::StateChanged:
        return;
    case db::DatasetChange::RecordChanged:
    case db::DatasetChange::RecordInserted:
    case db::DatasetChange::RecordRemoved:
        // Rows that come one by one are read once, after the last of them.
        if (m_rebuildPending) return;
        m_rebuildPending = true;
        // Runs once control is back in the event loop; the first change of a burst sets the flag
        // and the others return early. A rebuild for another reason in the meantime clears the
        // flag, and this call then does nothing. With this object as context, Qt drops the call if
        // the model is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (m_rebuildPending) rebuild(layout());
        });
        return;
    default:
        rebuild(layout());
    }
}

void PivotModel::datasetDestroyed(db::Dataset&)
{
    // Cleared first, so that rebuild() takes the table without records and the destructor does not
    // call removeObserver() on a dataset that is gone.
    m_dataset = nullptr;
    rebuild(layout());
}

// The argument may be the current table's own layout, as in rebuild(layout()). The new PivotTable
// is a temporary that copies it before the assignment replaces the old table, so the reference
// must not be read after that. Entries are node indexes into one particular table and have to be
// refreshed before endResetModel() lets views read again.
void PivotModel::rebuild(const PivotLayout& layout)
{
    m_rebuildPending = false;
    beginResetModel();
    if (m_dataset && m_dataset->isActive())
        m_table = PivotTable(*m_dataset, layout);
    else
        m_table = PivotTable(layout);
    refreshEntries();
    endResetModel();
}

void PivotModel::refreshEntries()
{
    m_rowEntries = visibleEntries(m_table.rows(), m_collapsedRows);
    m_columnEntries = visibleEntries(m_table.columns(), m_collapsedColumns);
}

// Groups depth first, each followed by its children while expanded; the root
// (the grand total) last.
std::vector<int> PivotModel::visibleEntries(const PivotAxis& axis, const QSet<QString>& collapsed)
{
    std::vector<int> entries;
    for (int child : axis.node(0).children)
        appendVisible(axis, child, collapsed, entries);
    entries.push_back(0);
    return entries;
}

int PivotModel::dataSlots() const
{
    // At least one slot keeps columnEntryOf() and dataFieldOf() from dividing by zero, and lets
    // column groups appear while no data field is chosen.
    return std::max(1, int(layout().dataFields.size()));
}

QVariant PivotModel::cellValue(int row, int modelColumn) const
{
    if (row < 0 || row >= rowCount() || modelColumn < 1 || modelColumn >= columnCount()) return {};
    // With two data fields, model column 4 gives (4 - 1) / 2 = 1, the second column entry, and (4
    // - 1) % 2 = 1, the second data field.
    return m_table.value(m_rowEntries[size_t(row)], m_columnEntries[size_t(columnEntryOf(modelColumn))],
                         dataFieldOf(modelColumn));
}

QString PivotModel::rowLabel(int row) const
{
    const int node = m_rowEntries.at(size_t(row));
    if (node == 0) return gridText(GridText::PivotGrandTotal);
    const PivotNode& group = m_table.rows().node(node);
    return QString(group.level * 2, QLatin1Char(' ')) + group.text;
}

// "- " before an open group, "+ " before a closed one.
QString PivotModel::markedLabel(const QString& label, bool expandable, bool expanded)
{
    if (!expandable) return QStringLiteral("  ") + label;
    return (expanded ? QStringLiteral("- ") : QStringLiteral("+ ")) + label;
}

QString PivotModel::columnLabel(int modelColumn) const
{
    if (modelColumn == 0) {
        QStringList captions;
        for (const QString& field : layout().rowFields)
            captions << fieldCaption(field);
        return captions.join(QStringLiteral(" / "));
    }
    const int node = m_columnEntries.at(size_t(columnEntryOf(modelColumn)));
    QString group;
    if (node > 0)
        group = pathText(m_table.columns(), node);
    else if (!layout().columnFields.isEmpty())
        group = gridText(GridText::PivotGrandTotal);
    // Several data fields need their captions to tell the columns of one group apart. A single one
    // is named only when there is no group text, so a pivot without column fields is headed by its
    // summary.
    const bool namesData =
        layout().dataFields.size() > 1 || (group.isEmpty() && !layout().dataFields.isEmpty());
    const QString data = namesData ? dataFieldCaption(dataFieldOf(modelColumn)) : QString();
    if (group.isEmpty() && data.isEmpty()) return gridText(GridText::PivotGrandTotal);
    if (group.isEmpty() || data.isEmpty()) return group + data;
    return group + QStringLiteral(" - ") + data;
}

QString PivotModel::dataFieldCaption(int dataField) const
{
    const PivotDataField& data = layout().dataFields.at(dataField);
    return pivotSummaryCaption(data.summary) + QLatin1Char(' ') + fieldCaption(data.fieldName);
}

QString PivotModel::fieldCaption(const QString& fieldName) const
{
    const db::Field* field = m_dataset ? m_dataset->findField(fieldName) : nullptr;
    return field ? field->displayLabel() : fieldName;
}

bool PivotModel::rowExpandable(int row) const
{
    const int node = m_rowEntries.at(size_t(row));
    // The root has children too, but node 0 is refused here, so the grand total cannot be closed.
    return node > 0 && !m_table.rows().node(node).children.empty();
}

bool PivotModel::rowExpanded(int row) const
{
    return rowExpandable(row) &&
           !m_collapsedRows.contains(m_table.rows().node(m_rowEntries[size_t(row)]).key);
}

void PivotModel::toggleRow(int row)
{
    if (row < 0 || row >= rowCount() || !rowExpandable(row)) return;
    beginResetModel();
    toggle(m_collapsedRows, m_table.rows().node(m_rowEntries[size_t(row)]).key);
    refreshEntries();
    endResetModel();
}

bool PivotModel::columnExpandable(int modelColumn) const
{
    if (modelColumn < 1 || modelColumn >= columnCount()) return false;
    const int node = m_columnEntries[size_t(columnEntryOf(modelColumn))];
    return node > 0 && !m_table.columns().node(node).children.empty();
}

void PivotModel::toggleColumn(int modelColumn)
{
    if (!columnExpandable(modelColumn)) return;
    beginResetModel();
    toggle(m_collapsedColumns,
           m_table.columns().node(m_columnEntries[size_t(columnEntryOf(modelColumn))]).key);
    refreshEntries();
    endResetModel();
}

int PivotModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rowEntries.size());
}

int PivotModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + int(m_columnEntries.size()) * dataSlots();
}

QString PivotModel::cellText(const QVariant& value, int dataField) const
{
    if (value.isNull()) return {};
    if (layout().dataFields.at(dataField).summary == PivotSummary::Count)
        return QString::number(value.toInt());
    return text::formatFloat(NumberFormat, value.toDouble(), text::FormatSettings::turkish());
}

QVariant PivotModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const bool total = m_rowEntries.at(size_t(index.row())) == 0;
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return total ? rowLabel(index.row())
                         : markedLabel(rowLabel(index.row()), rowExpandable(index.row()),
                                       rowExpanded(index.row()));
        // cellText() looks the data field up with at(), and without data fields slot 0 is no valid
        // index.
        if (layout().dataFields.isEmpty()) return {};
        return cellText(cellValue(index.row(), index.column()), dataFieldOf(index.column()));
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                   : int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        if (!total) return {};
        {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
    default:
        return {};
    }
}

QVariant PivotModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Section 0 and groups without children end here, without the two blanks that markedLabel()
    // puts before such labels in rows.
    if (!columnExpandable(section)) return columnLabel(section);
    const int node = m_columnEntries[size_t(columnEntryOf(section))];
    return markedLabel(columnLabel(section), true,
                       !m_collapsedColumns.contains(m_table.columns().node(node).key));
}

} // namespace grid
