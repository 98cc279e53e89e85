/*
 * Calls back for the next chunk through a repeating zero-interval timer, armed by start and
 * stopped by end, which also drops the cursor.
 */
#include "platform/db/dataset/ChunkedFetch.h"

namespace db {

ChunkedFetch::ChunkedFetch(std::function<void()> nextChunk)
{
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(nextChunk));
}

void ChunkedFetch::start(std::unique_ptr<RowCursor> cursor, int chunkRows, int fetched)
{
    m_cursor = std::move(cursor);
    m_chunkRows = chunkRows;
    m_fetched = fetched;
    m_timer.start();
}

void ChunkedFetch::end()
{
    m_timer.stop();
    m_cursor.reset();
}

} // namespace db
