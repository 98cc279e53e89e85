/*
 * Turns the master's notifications into closing and re-opening the detail. opened() records the
 * master values of the detail's parameters, and follow() compares the current ones with that
 * record, so a notification that leaves them unchanged costs no re-open.
 */
#include "platform/db/dataset/MasterLink.h"

#include "platform/db/dataset/Dataset.h"

namespace db {

MasterLink::MasterLink(Dataset& detail, Dataset& master) : m_detail(detail), m_master(&master)
{
    master.addObserver(this);
}

MasterLink::~MasterLink()
{
    if (m_master) m_master->removeObserver(this);
}

bool MasterLink::masterValue(const QString& name, QVariant& value) const
{
    if (!m_master || !m_master->isActive()) return false;
    const Field* f = m_master->findField(name);
    if (!f) return false;
    value = f->value();
    return true;
}

QVariantList MasterLink::masterValues() const
{
    QVariantList values;
    for (const QString& name : m_names) {
        QVariant value;
        // A name the master cannot supply leaves a null, so the list keeps one entry per name and
        // its positions stay comparable with m_lastValues.
        masterValue(name, value);
        values.append(value);
    }
    return values;
}

void MasterLink::opened(const QStringList& names)
{
    m_names = names;
    m_lastValues = masterValues();
    m_closedByMaster = false;
}

void MasterLink::datasetChanged(Dataset& master, const DatasetChange& change)
{
    switch (change.kind) {
    case DatasetChange::Closed:
        if (m_detail.isActive()) {
            m_detail.close();
            // Lets follow() re-open a detail that is inactive; without this mark an inactive
            // detail is left closed.
            m_closedByMaster = true;
        }
        break;
    case DatasetChange::RecordChanged: // a posted change, not one still being typed
    case DatasetChange::StateChanged:
        if (!master.isEditing()) follow();
        break;
    default:
        follow();
        break;
    }
}

void MasterLink::follow()
{
    if (!m_detail.isActive() && !m_closedByMaster) return;
    if (m_detail.isActive()) {
        if (masterValues() == m_lastValues) return;
        m_detail.checkBrowseMode();
        if (m_detail.hasCachedUpdates()) return;
    }
    m_detail.close();
    m_detail.open();
}

void MasterLink::datasetDestroyed(Dataset&)
{
    m_master = nullptr;
}

} // namespace db
