/*
 * Stores rows of QVariants in large chunks and hands out a pointer to each row. Chunks stay where
 * they are while more are added, so row pointers hold until clear() or an assignment.
 */
#include "platform/db/RowStore.h"

namespace db {

RowStore::RowStore(const RowStore& other) : m_width(other.m_width)
{
    *this = other;
}

RowStore& RowStore::operator=(const RowStore& other)
{
    // Without this test clear() would wipe the source as well.
    if (this == &other) return *this;
    clear();
    m_width = other.m_width;
    for (std::size_t r = 0; r < other.size(); ++r) {
        QVariant* row = append();
        for (int c = 0; c < m_width; ++c)
            row[c] = other.row(r)[c];
    }
    return *this;
}

void RowStore::setWidth(int width)
{
    // Row offsets are computed from the width, so it may change only while the store is empty.
    Q_ASSERT(m_rows.empty());
    m_width = width;
}

QVariant* RowStore::append()
{
    if (m_chunks.empty() || m_usedInChunk == rowsPerChunk()) {
        m_chunks.push_back(std::make_unique<QVariant[]>(size_t(rowsPerChunk()) * size_t(qMax(m_width, 1))));
        m_usedInChunk = 0;
    }
    // With width 3 and two rows used, the new row starts at value 6. Width 0 counts as 1, so that
    // rows still get distinct addresses.
    QVariant* row = m_chunks.back().get() + size_t(m_usedInChunk++) * size_t(qMax(m_width, 1));
    m_rows.push_back(row);
    return row;
}

void RowStore::append(const QVariantList& values)
{
    // Surplus values are dropped, and missing ones stay null.
    QVariant* row = append();
    for (int i = 0; i < m_width && i < values.size(); ++i)
        row[i] = values[i];
}

void RowStore::clear()
{
    m_rows.clear();
    m_chunks.clear();
    m_usedInChunk = 0;
}

} // namespace db
