#pragma once

#include "platform/db/dataset/Dataset.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace db {

// The change list of a dataset under BatchOptimistic locking: which records
// were modified, inserted or deleted, with the values each modified record
// had when it was read from the database.
class CachedUpdates
{
public:
    struct Change
    {
        UpdateStatus status = UpdateStatus::Unmodified;
        std::vector<QVariant> original; // values read from the database (Modified, Deleted)
        QVariant* values = nullptr;     // the record's current values in the row store
    };

    bool isEmpty() const { return m_changes.isEmpty(); }
    UpdateStatus statusOf(Bookmark bookmark) const;
    const Change* find(Bookmark bookmark) const;
    // Bookmarks of the changed records in the order they were first changed.
    const std::vector<Bookmark>& order() const { return m_order; }

    // The records as they stood before the first change, in their order; kept
    // until the cache is cleared.
    const std::vector<Bookmark>& orderBeforeChanges() const { return m_orderBefore; }
    void keepOrderBeforeChanges(std::vector<Bookmark> order) { m_orderBefore = std::move(order); }

    void markInserted(Bookmark bookmark, QVariant* values);
    // Before the first stored change of a record read from the database.
    void markModified(Bookmark bookmark, QVariant* values, int width);
    // A deleted inserted record simply leaves the list; true when it did.
    bool markDeleted(Bookmark bookmark, QVariant* values, int width);

    void clear();

private:
    Change& entry(Bookmark bookmark);

    QHash<Bookmark, Change> m_changes;
    std::vector<Bookmark> m_order;
    std::vector<Bookmark> m_orderBefore;
};

} // namespace db
