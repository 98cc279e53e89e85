/*
 * Keeps the pending changes of records by bookmark in a hash, and the order of first change in a
 * vector beside it. The mark methods reach a record through entry, which adds a new one to both
 * together. An inserted record stays Inserted when modified, while a modified one keeps its first
 * original values through later edits and deletion.
 */
#include "platform/db/dataset/CachedUpdates.h"

namespace db {

UpdateStatus CachedUpdates::statusOf(Bookmark bookmark) const
{
    const auto it = m_changes.constFind(bookmark);
    return it == m_changes.cend() ? UpdateStatus::Unmodified : it->status;
}

const CachedUpdates::Change* CachedUpdates::find(Bookmark bookmark) const
{
    const auto it = m_changes.constFind(bookmark);
    return it == m_changes.cend() ? nullptr : &*it;
}

CachedUpdates::Change& CachedUpdates::entry(Bookmark bookmark)
{
    auto it = m_changes.find(bookmark);
    if (it == m_changes.end()) {
        it = m_changes.insert(bookmark, Change{});
        m_order.push_back(bookmark);
    }
    return *it;
}

void CachedUpdates::markInserted(Bookmark bookmark, QVariant* values)
{
    Change& change = entry(bookmark);
    change.status = UpdateStatus::Inserted;
    change.values = values;
}

void CachedUpdates::markModified(Bookmark bookmark, QVariant* values, int width)
{
    Change& change = entry(bookmark);
    if (change.status != UpdateStatus::Unmodified) return; // inserted, or its original is kept already
    change.status = UpdateStatus::Modified;
    change.original.assign(values, values + width);
    change.values = values;
}

bool CachedUpdates::markDeleted(Bookmark bookmark, QVariant* values, int width)
{
    Change& change = entry(bookmark);
    if (change.status == UpdateStatus::Inserted) {
        m_changes.remove(bookmark);
        m_order.erase(std::find(m_order.begin(), m_order.end(), bookmark));
        return true;
    }
    // A record modified earlier has its database values already: read as 5, edited to 7, then
    // deleted, it still keeps 5 as the original.
    if (change.status == UpdateStatus::Unmodified) change.original.assign(values, values + width);
    change.status = UpdateStatus::Deleted;
    change.values = values;
    return false;
}

void CachedUpdates::clear()
{
    m_changes.clear();
    m_order.clear();
    m_orderBefore.clear();
}

} // namespace db
