// Dataset: cached updates (batch-optimistic lock type).
#include "platform/db/dataset/Dataset.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/CachedUpdates.h"
#include "platform/db/dataset/DatasetWriter.h"
#include "platform/db/dataset/MasterLink.h"
#include "platform/db/dataset/ValueComparison.h"

#include <QHash>
#include <algorithm>

namespace db {

// The cache, which notes the order of the records before the first change
// (without the new record being posted).
CachedUpdates& Dataset::cacheForChange(Bookmark newRecord)
{
    if (!m_cache) m_cache = std::make_unique<CachedUpdates>();
    // The order is noted only for the first change. A later snapshot would lack deleted records
    // and hold inserted ones, and cancelUpdates() rebuilds the list from it.
    if (m_cache->isEmpty()) {
        std::vector<Bookmark> order;
        for (const Record& r : allRecords())
            if (r.id != newRecord) order.push_back(r.id);
        m_cache->keepOrderBeforeChanges(std::move(order));
    }
    return *m_cache;
}

void Dataset::setLockType(LockType lockType)
{
    if (lockType == m_lockType) return;
    // Setting the type already in force returns above even with changes pending; a real switch
    // must wait until they are applied, cancelled or committed.
    if (hasCachedUpdates())
        throw DbError(DbErrorKind::Other, QStringLiteral("%1: bekleyen değişiklikler var.").arg(m_name));
    m_lockType = lockType;
}

UpdateStatus Dataset::updateStatusOf(Bookmark bookmark) const
{
    return m_cache ? m_cache->statusOf(bookmark) : UpdateStatus::Unmodified;
}

bool Dataset::hasCachedUpdates() const
{
    return m_cache && !m_cache->isEmpty();
}

// Sends one cached change to the server. New identity values go into identities instead of into
// the record, so a failure in a later change leaves the records as they were. The bookmark must be
// in the cache, as find() is dereferenced unchecked.
void Dataset::applyCachedChange(Bookmark bookmark, std::vector<std::pair<QVariant*, QVariant>>& identities)
{
    const CachedUpdates::Change& change = *m_cache->find(bookmark);
    switch (change.status) {
    case UpdateStatus::Deleted:
        // The key comes from the original values, which are the ones the table is expected to hold
        // still.
        writer().deleteRow(keyValues(change.original.data()));
        break;
    case UpdateStatus::Inserted: {
        const QVariant identity = writer().insertRow(insertValues(change.values));
        if (!identity.isNull() && m_base.identityField >= 0)
            identities.emplace_back(&change.values[m_base.identityField],
                                    field(m_base.identityField).converted(identity));
        break;
    }
    case UpdateStatus::Modified: {
        ColumnValues changes;
        // Only writable fields that differ from the original are sent. If a key field went from 5
        // to 7, SET carries 7 while the WHERE looks for 5. If nothing differs, updateRow() sends
        // no statement.
        for (int i = 0; i < fieldCount(); ++i)
            if (!comparison::sameValue(change.values[i], change.original[size_t(i)]) && isWritableField(i))
                changes.add(field(i).name(), change.values[i]);
        writer().updateRow(changes, keyValues(change.original.data()));
        break;
    }
    case UpdateStatus::Unmodified:
        break;
    }
}

void Dataset::applyUpdates()
{
    requireActive("ApplyUpdates");
    checkBrowseMode();
    if (!hasCachedUpdates()) return;
    if (!m_connection)
        throw DbError(DbErrorKind::Configuration, QStringLiteral("%1: bağlantı atanmamış.").arg(m_name));
    // Inside a transaction begun elsewhere, this method neither commits nor rolls back; an error
    // reaches the caller, who decides.
    const bool ownTransaction = !m_connection->inTransaction();
    if (ownTransaction) m_connection->beginTransaction();
    std::vector<std::pair<QVariant*, QVariant>> identities;
    try {
        // Each phase walks the whole cache in its own order. Deletes go first so that an insert
        // may reuse a unique value: deleting code A1 and inserting a new A1 works in one batch.
        for (UpdateStatus phase : {UpdateStatus::Deleted, UpdateStatus::Inserted, UpdateStatus::Modified})
            for (Bookmark bookmark : m_cache->order())
                if (m_cache->statusOf(bookmark) == phase) applyCachedChange(bookmark, identities);
        if (ownTransaction) m_connection->commit();
    } catch (...) {
        // Asked again because the failure may already have ended the transaction.
        if (ownTransaction && m_connection->inTransaction()) {
            try {
                m_connection->rollback();
            } catch (const DbError&) {
                // the first error is the one to report
            }
        }
        throw;
    }
    // Reached only when every statement, and the commit if it is made here, has succeeded.
    for (auto& [slot, value] : identities)
        *slot = value;
    m_cache->clear();
    if (!identities.empty()) notify(DatasetChange::Reset);
    if (m_masterLink) m_masterLink->follow();
}

// Puts every cached record back to its original values and rebuilds the list in the order noted
// before the first change. With records 1, 2, 3, where 2 was deleted and 9 inserted, the result is
// 1, 2, 3 again.
void Dataset::cancelUpdates()
{
    requireActive("CancelUpdates");
    cancel();
    if (!hasCachedUpdates()) return;
    // Taken before the list is replaced, to find the same record again afterwards.
    const Bookmark current = recordId();
    QHash<Bookmark, QVariant*> values;
    for (const Record& r : allRecords())
        values.insert(r.id, r.values);
    for (Bookmark bookmark : m_cache->order()) {
        const CachedUpdates::Change& change = *m_cache->find(bookmark);
        // An inserted record has no original to restore and no place in the noted order, so it
        // drops out of the rebuilt list.
        if (change.status == UpdateStatus::Inserted) continue;
        std::copy(change.original.begin(), change.original.end(), change.values);
        values.insert(bookmark, change.values); // a deleted record comes back
    }
    std::vector<Record> restored;
    restored.reserve(m_cache->orderBeforeChanges().size());
    for (Bookmark bookmark : m_cache->orderBeforeChanges())
        if (QVariant* v = values.value(bookmark)) restored.push_back(Record{bookmark, v});
    allRecords() = std::move(restored);
    m_cache->clear();
    if (m_viewFiltered) {
        rebuildVisibleRecords();
    } else {
        const int row = rowOf(current);
        // If the current record was an inserted one, rowOf() finds nothing and the old row number
        // is used instead.
        setCursor(row < 0 ? m_current : row);
        m_bof = m_current == 0;
        m_eof = m_records.empty();
        notify(DatasetChange::Reset);
    }
    if (m_masterLink) m_masterLink->follow();
}

// Forgets the pending changes without writing or undoing them: the records keep their present
// values and count as unmodified from here on. It also works on a closed dataset, where the master
// link is left alone.
void Dataset::commitUpdates()
{
    if (m_cache) m_cache->clear();
    if (m_masterLink && isActive()) m_masterLink->follow();
}

} // namespace db
