#pragma once

#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

namespace db {

// Rows of equal width held in chunks: few allocations for large results, and
// a row's address stays valid while the store lives (records point at it).
// Released chunks are kept for the next store (up to a limit), so reopening a
// large result does not fetch fresh memory from the system again. A released
// chunk keeps its values until a store fills its rows again, which frees them
// row by row as it goes, or until releaseSpareValues().
class RowStore
{
public:
    explicit RowStore(int width = 0) : m_width(width) {}
    RowStore(const RowStore& other);
    RowStore& operator=(const RowStore& other);
    RowStore(RowStore&& other) noexcept;
    RowStore& operator=(RowStore&& other) noexcept;
    ~RowStore();

    int width() const { return m_width; }
    // Only while empty.
    void setWidth(int width);

    std::size_t size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.empty(); }
    bool empty() const { return m_rows.empty(); }

    // A new row of null values.
    QVariant* append();
    void append(const QVariantList& values);

    QVariant* row(qsizetype index) { return m_rows[size_t(index)]; }
    const QVariant* row(qsizetype index) const { return m_rows[size_t(index)]; }
    // A read-only view of one row: store[row][column], store.at(row).at(column).
    class RowRef
    {
    public:
        RowRef(const QVariant* values, int width) : m_values(values), m_width(width) {}
        const QVariant& operator[](int column) const { return m_values[column]; }
        const QVariant& at(int column) const
        {
            Q_ASSERT(column >= 0 && column < m_width);
            return m_values[column];
        }
        int size() const { return m_width; }
        // A copy of the row's values.
        operator QVariantList() const { return QVariantList(m_values, m_values + m_width); }

    private:
        const QVariant* m_values;
        int m_width;
    };
    // Iterates the rows as RowRef (which converts to QVariantList).
    class const_iterator
    {
    public:
        const_iterator(const RowStore* store, std::size_t index) : m_store(store), m_index(index) {}
        RowRef operator*() const { return RowRef(m_store->m_rows[m_index], m_store->m_width); }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }

    private:
        const RowStore* m_store;
        std::size_t m_index;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_rows.size()); }

    RowRef operator[](qsizetype index) const { return RowRef(row(index), m_width); }
    RowRef at(qsizetype index) const
    {
        Q_ASSERT(index >= 0 && std::size_t(index) < size());
        return RowRef(row(index), m_width);
    }
    const QVariant& value(qsizetype row, int column) const { return m_rows[size_t(row)][column]; }

    void clear();

    // Frees the values released chunks still hold (those no store has reused since).
    static void releaseSpareValues();

private:
    // Chunks of 64 KiB stay below malloc's mmap threshold.
    static constexpr int valuesPerChunk = 2048;
    using Chunk = std::unique_ptr<QVariant[]>;
    // stale: how many of its first values may still hold values.
    static Chunk takeChunk(std::size_t& stale);
    static void recycle(std::vector<Chunk>& chunks, std::size_t valuesInFull, std::size_t staleInLast);
    int rowsPerChunk() const { return qMax(1, valuesPerChunk / qMax(m_width, 1)); }
    void startChunk();

    int m_width;
    int m_usedInChunk = 0;
    std::size_t m_staleInLastChunk = 0; // values of the last chunk a former store left
    std::vector<Chunk> m_chunks;
    std::vector<QVariant*> m_rows;
};

} // namespace db
