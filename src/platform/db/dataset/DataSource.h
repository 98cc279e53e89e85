#pragma once

#include "platform/db/dataset/DatasetObserver.h"

#include <QObject>

namespace db {

class Dataset;
class Field;

// Links data-aware controls (grids, bound editors) to a dataset. Forwards the
// dataset's changes as signals; with autoEdit, a control that starts changing
// a value puts the dataset into edit state through edit(). The dataset is not
// owned; when it is destroyed the source forgets it and says so.
class DataSource : public QObject, private DatasetObserver
{
    Q_OBJECT

public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(Dataset* dataset, QObject* parent = nullptr);
    ~DataSource() override;

    Dataset* dataset() const { return m_dataset; }
    void setDataset(Dataset* dataset);

    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }

    // An open dataset.
    bool isActive() const;
    // Puts the dataset into edit state when it browses and autoEdit is on;
    // true when the dataset is editing or inserting afterwards.
    bool edit();
    // The dataset's field of that name; null without a dataset or field.
    Field* field(const QString& name) const;

signals:
    // The dataset was opened, closed, replaced or destroyed.
    void activeChanged();
    // Browse, edit or insert state changed.
    void stateChanged();
    // A change of records or of the current record, as the dataset tells it.
    void dataChanged(const db::DatasetChange& change);
    // A record is about to enter or leave the visible list; dataChanged follows.
    void aboutToChange(const db::DatasetChange& change);
    // The dataset is about to move or change state: bound controls write
    // their pending input into the current record, or drop it.
    void finishInput(db::PendingInput what);

private:
    void datasetChanged(Dataset& dataset, const DatasetChange& change) override;
    void datasetAboutToChange(Dataset& dataset, const DatasetChange& change) override;
    void datasetFinishInput(Dataset& dataset, PendingInput what) override;
    void datasetDestroyed(Dataset& dataset) override;

    Dataset* m_dataset = nullptr;
    bool m_autoEdit = true;
};

} // namespace db

Q_DECLARE_METATYPE(db::DatasetChange)
