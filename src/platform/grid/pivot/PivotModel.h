#pragma once

#include "platform/db/dataset/DatasetObserver.h"
#include "platform/grid/pivot/PivotTable.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QSet>

namespace grid {

// The pivot of a dataset as a table: column 0 holds the row groups (a
// group's row shows its subtotal, its children follow while it is
// expanded, the grand total comes last); every further column is one
// column group (a path of values) and one data field. Follows the dataset:
// opening and closing read it again at once, record changes soon after.
// Groups start expanded.
class PivotModel : public QAbstractTableModel, private db::DatasetObserver
{
    Q_OBJECT

public:
    explicit PivotModel(QObject* parent = nullptr);
    ~PivotModel() override;

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return m_dataset; }

    const PivotLayout& layout() const { return m_table.layout(); }
    // Takes the layout as ours: a foreign design kept so far is dropped.
    void setLayout(const PivotLayout& layout);

    // A design stream written by saveDesign(), or any other stream: one
    // that is not ours leaves the layout empty and is given back unchanged
    // by saveDesign() until the layout is changed.
    void loadDesign(const QByteArray& stream);
    QByteArray saveDesign() const;
    bool keepsForeignDesign() const { return !m_foreignDesign.isEmpty(); }

    const PivotTable& table() const { return m_table; }
    // Visible row groups (model rows) and column groups, as node indexes.
    const std::vector<int>& rowEntries() const { return m_rowEntries; }
    const std::vector<int>& columnEntries() const { return m_columnEntries; }
    int dataSlots() const;
    int columnEntryOf(int modelColumn) const { return (modelColumn - 1) / dataSlots(); }
    int dataFieldOf(int modelColumn) const { return (modelColumn - 1) % dataSlots(); }
    // The summary in a model cell (row, column >= 1); null when there is none.
    QVariant cellValue(int row, int modelColumn) const;
    // Labels without the open/closed marker the table shows: a row group's
    // value indented by its level, a column group's path of values.
    QString rowLabel(int row) const;
    QString columnLabel(int modelColumn) const;

    bool rowExpandable(int row) const;
    bool rowExpanded(int row) const;
    void toggleRow(int row);
    bool columnExpandable(int modelColumn) const;
    void toggleColumn(int modelColumn);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The user's layout changed (not a design being loaded).
    void layoutEdited();

private:
    void datasetChanged(db::Dataset& dataset, const db::DatasetChange& change) override;
    void datasetDestroyed(db::Dataset& dataset) override;
    void rebuild(const PivotLayout& layout);
    void refreshEntries();
    static std::vector<int> visibleEntries(const PivotAxis& axis, const QSet<QString>& collapsed);
    static QString markedLabel(const QString& label, bool expandable, bool expanded);
    QString cellText(const QVariant& value, int dataField) const;
    QString dataFieldCaption(int dataField) const;
    QString fieldCaption(const QString& fieldName) const;

    db::Dataset* m_dataset = nullptr;
    PivotTable m_table;
    QByteArray m_foreignDesign;
    QSet<QString> m_collapsedRows;
    QSet<QString> m_collapsedColumns;
    std::vector<int> m_rowEntries;
    std::vector<int> m_columnEntries;
    bool m_rebuildPending = false;
};

QString pivotSummaryCaption(PivotSummary summary);

} // namespace grid
