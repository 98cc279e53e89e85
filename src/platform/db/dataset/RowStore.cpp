#include "platform/db/dataset/RowStore.h"

#include <mutex>

namespace db {

namespace {

constexpr std::size_t maxPooledChunks = 1024; // 64 MiB

// A released chunk; its first `stale` values may still hold the values of
// the store that released it.
struct SpareChunk
{
    std::unique_ptr<QVariant[]> values;
    std::size_t stale = 0;
};

// Released chunks and the row index of the largest store released, kept for
// the next store: a large result then neither grows its index step by step
// nor gives large blocks back to the allocator on every close. A released
// chunk keeps its values until a store reuses it, which frees them row by row
// just before it fills the row again (the memory a freed text leaves is then
// at hand for the next text), or until releaseSpareValues(). Built on first
// use and never destroyed, so a store that dies at exit (one held by a static
// dataset) still finds it.
struct SparePool
{
    std::mutex mutex;
    std::vector<SpareChunk> stale; // most recently released last
    std::vector<std::unique_ptr<QVariant[]>> clean;
    std::vector<QVariant*> rowIndex;
    std::size_t size() const { return stale.size() + clean.size(); }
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

void releaseValues(QVariant* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        releaseInPlace(values[i]);
}

} // namespace

// The most recently released chunk first: its memory is the likeliest to be at hand.
RowStore::Chunk RowStore::takeChunk(std::size_t& stale)
{
    stale = 0;
    {
        SparePool& spare = sparePool();
        std::lock_guard<std::mutex> lock(spare.mutex);
        if (!spare.stale.empty()) {
            SpareChunk chunk = std::move(spare.stale.back());
            spare.stale.pop_back();
            stale = chunk.stale;
            return std::move(chunk.values);
        }
        if (!spare.clean.empty()) {
            Chunk chunk = std::move(spare.clean.back());
            spare.clean.pop_back();
            return chunk;
        }
    }
    return std::make_unique<QVariant[]>(valuesPerChunk);
}

// The chunks go back to the pool with the values they hold: the first
// valuesInFull of each full one, the first staleInLast of the last one.
void RowStore::recycle(std::vector<Chunk>& chunks, std::size_t valuesInFull, std::size_t staleInLast)
{
    SparePool& spare = sparePool();
    std::lock_guard<std::mutex> lock(spare.mutex);
    for (std::size_t c = 0; c < chunks.size() && spare.size() < maxPooledChunks; ++c) {
        const std::size_t stale = c + 1 == chunks.size() ? staleInLast : valuesInFull;
        spare.stale.push_back({std::move(chunks[c]), stale});
    }
    chunks.clear(); // those the pool has no room for are destroyed with their values
}

void RowStore::releaseSpareValues()
{
    SparePool& spare = sparePool();
    std::vector<SpareChunk> stale;
    {
        std::lock_guard<std::mutex> lock(spare.mutex);
        if (spare.stale.empty()) return;
        stale.swap(spare.stale);
    }
    for (SpareChunk& chunk : stale)
        releaseValues(chunk.values.get(), chunk.stale);
    std::lock_guard<std::mutex> lock(spare.mutex);
    for (SpareChunk& chunk : stale)
        spare.clean.push_back(std::move(chunk.values));
}

RowStore::RowStore(RowStore&& other) noexcept
    : m_width(other.m_width), m_usedInChunk(other.m_usedInChunk),
      m_staleInLastChunk(other.m_staleInLastChunk), m_chunks(std::move(other.m_chunks)),
      m_rows(std::move(other.m_rows))
{
    other.m_chunks.clear();
    other.m_rows.clear();
    other.m_usedInChunk = 0;
    other.m_staleInLastChunk = 0;
}

RowStore& RowStore::operator=(RowStore&& other) noexcept
{
    if (this != &other) {
        clear();
        m_width = other.m_width;
        m_usedInChunk = other.m_usedInChunk;
        m_staleInLastChunk = other.m_staleInLastChunk;
        m_chunks = std::move(other.m_chunks);
        m_rows = std::move(other.m_rows);
        other.m_chunks.clear();
        other.m_rows.clear();
        other.m_usedInChunk = 0;
        other.m_staleInLastChunk = 0;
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
    const std::size_t width = std::size_t(qMax(m_width, 1));
    if (m_chunks.empty() || m_usedInChunk == rowsPerChunk()) startChunk();
    const std::size_t first = std::size_t(m_usedInChunk++) * width;
    QVariant* row = m_chunks.back().get() + first;
    if (first < m_staleInLastChunk) releaseValues(row, qMin(width, m_staleInLastChunk - first));
    m_rows.push_back(row);
    return row;
}

// A reused chunk keeps no values of its former store past the rows this one fills.
void RowStore::startChunk()
{
    if (!m_chunks.empty()) {
        const std::size_t used = std::size_t(m_usedInChunk) * std::size_t(qMax(m_width, 1));
        if (m_staleInLastChunk > used) releaseValues(m_chunks.back().get() + used, m_staleInLastChunk - used);
    }
    m_staleInLastChunk = 0;
    m_chunks.push_back(m_width <= valuesPerChunk ? takeChunk(m_staleInLastChunk)
                                                 : std::make_unique<QVariant[]>(m_width));
    m_usedInChunk = 0;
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
    const std::size_t width = std::size_t(qMax(m_width, 1));
    if (m_width <= valuesPerChunk)
        recycle(m_chunks, std::size_t(rowsPerChunk()) * width,
                qMax(std::size_t(m_usedInChunk) * width, m_staleInLastChunk));
    else
        m_chunks.clear(); // rows wider than a pooled chunk have chunks of their own
    keepLargerRowIndex(m_rows);
    m_usedInChunk = 0;
    m_staleInLastChunk = 0;
}

} // namespace db
