#include "platform/db/dataset/RowStore.h"

#include <mutex>

namespace db {

namespace {

constexpr std::size_t maxPooledChunks = 1024; // 64 MiB

// Released chunks and the row index of the largest store released, kept for
// the next store: a large result then neither grows its index step by step
// nor gives large blocks back to the allocator on every close. Built on first
// use and never destroyed, so a store that dies at exit (one held by a static
// dataset) still finds it.
struct SparePool
{
    std::mutex mutex;
    std::vector<std::unique_ptr<QVariant[]>> chunks;
    std::vector<QVariant*> rowIndex;
};

SparePool& sparePool()
{
    static SparePool* const spare = new SparePool;
    return *spare;
}

void takeSpareRowIndex(std::vector<QVariant*>& rows)
{
    SparePool& spare = sparePool();
    std::lock_guard<std::mutex> lock(spare.mutex);
    rows.swap(spare.rowIndex);
}

void keepLargerRowIndex(std::vector<QVariant*>& rows)
{
    rows.clear();
    SparePool& spare = sparePool();
    std::lock_guard<std::mutex> lock(spare.mutex);
    if (rows.capacity() > spare.rowIndex.capacity()) rows.swap(spare.rowIndex);
}

template <class T> const QtPrivate::QMetaTypeInterface* typeOf()
{
    return QMetaType::fromType<T>().iface();
}

// A value of a trivially destructible type held in place: destroying it
// frees nothing, so it may simply be overwritten.
bool ownsNothing(const QtPrivate::QMetaTypeInterface* type)
{
    return !type || type == typeOf<int>() || type == typeOf<qlonglong>() || type == typeOf<double>() ||
           type == typeOf<bool>();
}

// Frees what a value holds and makes it null, in place. A text (of every
// fetched kind the one that owns memory) is destroyed directly, without the
// type's destructor entry.
void releaseInPlace(QVariant& value)
{
    const QVariant::Private& d = value.data_ptr();
    const QtPrivate::QMetaTypeInterface* type = d.typeInterface();
    if (d.is_shared)
        value.~QVariant();
    else if (type == typeOf<QString>())
        static_cast<QString*>(const_cast<void*>(static_cast<const void*>(&d.data.data)))->~QString();
    else if (!ownsNothing(type))
        value.~QVariant();
    new (&value) QVariant();
}

} // namespace

RowStore::Chunk RowStore::takeChunk()
{
    {
        SparePool& spare = sparePool();
        std::lock_guard<std::mutex> lock(spare.mutex);
        if (!spare.chunks.empty()) {
            Chunk chunk = std::move(spare.chunks.back());
            spare.chunks.pop_back();
            return chunk;
        }
    }
    return std::make_unique<QVariant[]>(valuesPerChunk);
}

// The values are cleared before a chunk goes back to the pool.
void RowStore::recycle(std::vector<Chunk>& chunks, std::size_t valuesInLast)
{
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        const std::size_t used = c + 1 == chunks.size() ? valuesInLast : std::size_t(valuesPerChunk);
        for (std::size_t i = 0; i < used; ++i)
            releaseInPlace(chunks[c][i]);
    }
    SparePool& spare = sparePool();
    std::lock_guard<std::mutex> lock(spare.mutex);
    for (Chunk& chunk : chunks)
        if (spare.chunks.size() < maxPooledChunks) spare.chunks.push_back(std::move(chunk));
    chunks.clear();
}

RowStore::RowStore(RowStore&& other) noexcept
    : m_width(other.m_width), m_usedInChunk(other.m_usedInChunk), m_chunks(std::move(other.m_chunks)),
      m_rows(std::move(other.m_rows))
{
    other.m_chunks.clear();
    other.m_rows.clear();
    other.m_usedInChunk = 0;
}

RowStore& RowStore::operator=(RowStore&& other) noexcept
{
    if (this != &other) {
        clear();
        m_width = other.m_width;
        m_usedInChunk = other.m_usedInChunk;
        m_chunks = std::move(other.m_chunks);
        m_rows = std::move(other.m_rows);
        other.m_chunks.clear();
        other.m_rows.clear();
        other.m_usedInChunk = 0;
    }
    return *this;
}

RowStore::~RowStore()
{
    clear();
}

RowStore::RowStore(const RowStore& other) : m_width(other.m_width)
{
    *this = other;
}

RowStore& RowStore::operator=(const RowStore& other)
{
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
    Q_ASSERT(m_rows.empty());
    m_width = width;
}

QVariant* RowStore::append()
{
    if (m_rows.capacity() == 0) takeSpareRowIndex(m_rows);
    if (m_chunks.empty() || m_usedInChunk == rowsPerChunk()) {
        m_chunks.push_back(m_width <= valuesPerChunk ? takeChunk() : std::make_unique<QVariant[]>(m_width));
        m_usedInChunk = 0;
    }
    QVariant* row = m_chunks.back().get() + size_t(m_usedInChunk++) * size_t(qMax(m_width, 1));
    m_rows.push_back(row);
    return row;
}

void RowStore::append(const QVariantList& values)
{
    QVariant* row = append();
    for (int i = 0; i < m_width && i < values.size(); ++i)
        row[i] = values[i];
}

void RowStore::clear()
{
    if (m_chunks.empty() && m_rows.capacity() == 0) return; // holds nothing: the pool is not touched
    if (m_width <= valuesPerChunk)
        recycle(m_chunks, std::size_t(m_usedInChunk) * std::size_t(qMax(m_width, 1)));
    else
        m_chunks.clear(); // rows wider than a pooled chunk have chunks of their own
    keepLargerRowIndex(m_rows);
    m_usedInChunk = 0;
}

} // namespace db
