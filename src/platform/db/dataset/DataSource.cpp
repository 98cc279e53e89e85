/*
 * Sits between one dataset and its controls as an observer, turning the dataset's callbacks into
 * Qt signals. Setting a dataset leaves the former one's observer list before joining the new
 * one's. When the dataset dies first, the pointer is cleared, so neither the destructor nor a
 * later setDataset calls into it.
 */
#include "platform/db/dataset/DataSource.h"

#include "platform/db/dataset/Dataset.h"

namespace db {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::DataSource(Dataset* dataset, QObject* parent) : QObject(parent)
{
    setDataset(dataset);
}

DataSource::~DataSource()
{
    if (m_dataset) m_dataset->removeObserver(this);
}

void DataSource::setDataset(Dataset* dataset)
{
    if (dataset == m_dataset) return;
    if (m_dataset) m_dataset->removeObserver(this);
    m_dataset = dataset;
    if (m_dataset) m_dataset->addObserver(this);
    emit activeChanged();
}

bool DataSource::isActive() const
{
    return m_dataset && m_dataset->isActive();
}

bool DataSource::edit()
{
    if (!isActive()) return false;
    // With autoEdit off, or on an empty dataset, browsing goes on and the control gets false;
    // Dataset::edit would start a new record in an empty one.
    if (!m_dataset->isEditing() && m_autoEdit && !m_dataset->isEmpty()) m_dataset->edit();
    return m_dataset->isEditing();
}

Field* DataSource::field(const QString& name) const
{
    return m_dataset ? m_dataset->findField(name) : nullptr;
}

void DataSource::datasetChanged(Dataset&, const DatasetChange& change)
{
    switch (change.kind) {
    case DatasetChange::Opened:
    case DatasetChange::Closed:
        emit dataChanged(change);
        emit activeChanged();
        emit stateChanged();
        break;
    case DatasetChange::StateChanged:
        emit dataChanged(change);
        emit stateChanged();
        break;
    default:
        emit dataChanged(change);
        break;
    }
}

void DataSource::datasetAboutToChange(Dataset&, const DatasetChange& change)
{
    emit aboutToChange(change);
}

void DataSource::datasetFinishInput(Dataset&, PendingInput what)
{
    emit finishInput(what);
}

void DataSource::datasetDestroyed(Dataset&)
{
    m_dataset = nullptr;
    emit activeChanged();
    emit stateChanged();
}

} // namespace db
