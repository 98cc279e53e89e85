#pragma once

#include "platform/db/dataset/DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <optional>
#include <vector>

namespace db {
class Dataset;
class DbError;
class Field;
} // namespace db

namespace grid {

class GridColumn;
class GridColumns;

// A table model over a data source: one row per visible record of the
// dataset, one model column per grid column (hidden columns stay in the
// model; the view hides them). It copies no values: every read goes to the
// dataset, every change the dataset reports becomes a model signal, and every
// edit goes through the dataset (edit on the record, then the field's value).
//
// In block mode (grid mode) rows are handed to the view in blocks as it
// scrolls (canFetchMore/fetchMore); otherwise all rows are there at once.
class GridDataModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        BookmarkRole = Qt::UserRole + 1, // the record's bookmark (qint64)
        FieldValueRole,                  // the value as the field holds it
        RecordNumberRole,                // 1-based record number of the row
    };

    GridDataModel(const GridColumns* columns, QObject* parent = nullptr);
    ~GridDataModel() override;

    db::DataSource* dataSource() const { return m_source; }
    void setDataSource(db::DataSource* source);
    // Null without a source or when the dataset is gone.
    db::Dataset* dataset() const;
    bool isActive() const;

    GridColumn* columnAt(int modelColumn) const;
    // The field of a model column; null when the dataset lacks it.
    db::Field* fieldAt(int modelColumn) const;

    // Block mode: rows arrive blockSize at a time.
    bool blockMode() const { return m_blockMode; }
    void setBlockMode(bool on);
    int blockSize() const { return m_blockSize; }
    void setBlockSize(int rows) { m_blockSize = qMax(1, rows); }
    // Hands every remaining row over (e.g. before an export).
    void fetchAll();

    // The text a cell shows: the column's display format (else the field's),
    // Boolean display values, check-box columns as their stored values.
    QString displayText(int row, int modelColumn) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Moves the dataset to the row, starts editing (DataSource::edit) and sets
    // the field's value; false (lastError set, the record stays in its edit
    // state) when the dataset refuses the value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Between the views' notice of a row the dataset adds or drops and the
    // dataset's own change: the dataset decides its current record then.
    bool isChangingRows() const { return m_rowChange.has_value(); }

    // Editing switched on for the whole model.
    bool editable() const { return m_editable; }
    void setEditable(bool on) { m_editable = on; }

    // The text of the last refused edit; empty after a successful one.
    const QString& lastError() const { return m_lastError; }

signals:
    // The dataset's current record moved to a row (-1 for none).
    void currentRowChanged(int row);
    // A record's values changed as the dataset tells it (a value set in an
    // edit, a post, a cancel, a refresh); its row may not be loaded yet.
    void recordValuesChanged(int row);
    void stateChanged();
    // Records came at the end (a chunk of a fetch), shown or not yet loaded.
    void recordsAppended();
    // Opened, closed, replaced or reset.
    void datasetReset();
    // The dataset is about to move or change state: an open cell editor writes or drops its value.
    void finishInputRequested(db::PendingInput what);

private:
    void onAboutToChange(const db::DatasetChange& change);
    void onDataChanged(const db::DatasetChange& change);
    // Ends the row insertion or removal begun by onAboutToChange, then
    // handles the changes that came while it was open.
    void finishRowChange();
    void resetAll();
    int availableRows() const;
    void appendRows();
    // Shows the loaded rows up to rows (more than now) as one insertion.
    void loadRowsUpTo(int rows);
    QVariant checkState(const GridColumn& column, const db::Field& field, const QVariant& value) const;
    QVariant storedCheckValue(const GridColumn& column, const QVariant& state) const;

    const GridColumns* m_columns;
    QPointer<db::DataSource> m_source;
    bool m_blockMode = false;
    int m_blockSize = 200;
    int m_loadedRows = 0;
    bool m_editable = true;
    // A row insertion or removal told to the views, until the dataset has made it.
    std::optional<db::DatasetChange> m_rowChange;
    std::vector<db::DatasetChange> m_heldChanges;
    // Rows are being inserted or removed: a fetch asked for meanwhile (by a
    // handler of the views' notices) would nest a second change in this one.
    bool m_rowsMoving = false;
    QString m_lastError;
};

} // namespace grid
