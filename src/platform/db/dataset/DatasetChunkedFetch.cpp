/*
 * Opens a dataset chunk by chunk, so that its first rows can be used while the rest are still
 * being read. openInChunks() reads the first chunk itself and hands the cursor to m_fetch, whose
 * callback is fetchNextChunk(); finishFetch() calls the same method in a loop. Each later chunk is
 * appended to m_store and turned into records by adoptRows(). Handlers may stop the fetch or close
 * the dataset, so the state is checked again after they run.
 */
#include "platform/db/Connection.h"
#include "platform/db/dataset/ChunkedFetch.h"
#include "platform/db/dataset/Dataset.h"

#include <algorithm>

namespace db {

void Dataset::openInChunks(int chunkRows)
{
    if (isActive()) return;
    chunkRows = std::max(chunkRows, 1);
    QVariantList parameters;
    const QString text = beginOpen(parameters);
    std::unique_ptr<RowCursor> cursor =
        m_connection->openCursor(text, parameters, m_commandTimeout > 0 ? m_commandTimeout : -1);
    // Read into a local store, so an error here comes before the fields, records and store are
    // replaced below.
    RowStore firstChunk(int(cursor->columns().size()));
    const bool more = cursor->fetch(firstChunk, chunkRows);
    buildFields(cursor->columns());
    // Records point into the store, so they go before it is replaced.
    m_records.clear();
    m_store = std::move(firstChunk);
    const int fetched = int(m_store.size());
    for (std::size_t r = 0; r < m_store.size(); ++r)
        m_records.push_back(Record{m_nextRecordId++, m_store.row(qsizetype(r))});
    if (!m_fetch) m_fetch = std::make_unique<ChunkedFetch>([this] { fetchNextChunk(); });
    if (more) m_fetch->start(std::move(cursor), chunkRows, fetched);
    // When the first chunk held every row, this frees the cursor before finishOpen() runs
    // handlers.
    cursor.reset();
    finishOpen();
    if (!isActive()) return; // an after-open handler closed it
    if (events.fetchProgress) events.fetchProgress(*this, fetched);
    if (!more && isActive()) {
        if (events.fetchComplete) events.fetchComplete(*this, FetchEnd::Finished);
    }
}

bool Dataset::isFetching() const
{
    return m_fetch && m_fetch->running();
}

void Dataset::stopFetch()
{
    if (isFetching()) endFetch(FetchEnd::Stopped);
}

void Dataset::finishFetch()
{
    while (isFetching())
        fetchNextChunk();
}

void Dataset::endFetch(FetchEnd end)
{
    m_fetch->end();
    if (events.fetchComplete) events.fetchComplete(*this, end);
}

void Dataset::fetchNextChunk()
{
    if (!isFetching()) return;
    const std::size_t from = m_store.size();
    bool more = false;
    try {
        // The request grows with the rows already read: with chunkRows 100 the chunks are 100,
        // 100, 200, 400 and so on, so a large result needs few rounds.
        more = m_fetch->cursor().fetch(m_store, std::max(m_fetch->chunkRows(), m_fetch->fetched()));
    } catch (...) {
        // Rows that arrived before the error are in the store already and become records like the
        // others.
        m_fetch->addFetched(int(m_store.size() - from));
        adoptRows(from);
        endFetch(FetchEnd::Failed);
        throw;
    }
    m_fetch->addFetched(int(m_store.size() - from));
    adoptRows(from);
    if (events.fetchProgress) events.fetchProgress(*this, m_fetch->fetched());
    if (!more && isFetching()) endFetch(FetchEnd::Finished); // unless a handler stopped or closed it
}

// Records for the rows the cursor appended to the store; the local filter
// decides which of them are visible.
void Dataset::adoptRows(std::size_t fromStoreRow)
{
    const int firstRow = recordCount();
    for (std::size_t r = fromStoreRow; r < m_store.size(); ++r) {
        const Record record{m_nextRecordId++, m_store.row(qsizetype(r))};
        if (m_viewFiltered) {
            m_allRecords.push_back(record);
            if (!passesFilter(record.values)) continue;
        }
        m_records.push_back(record);
    }
    const int added = recordCount() - firstRow;
    // If the filter hides the whole chunk, the visible list is unchanged and views are told
    // nothing.
    if (added == 0) return;
    if (firstRow == 0) { // the first records of an empty list: the cursor is on the first
        setCursor(0);
        m_bof = true;
        m_eof = false;
    }
    // Counts visible records only: with 50 shown and 3 of 10 new rows passing the filter, views
    // get row 50, count 3.
    notify(DatasetChange::RecordsAppended, firstRow, added);
    if (firstRow > 0) return;
    notify(DatasetChange::CurrentChanged, 0);
    doAfterScroll();
}

} // namespace db
