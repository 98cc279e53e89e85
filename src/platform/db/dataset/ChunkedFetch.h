#pragma once

#include "platform/db/backends/RowCursor.h"

#include <QTimer>
#include <functional>
#include <memory>

namespace db {

// Drives the fetch of a chunked open from the event loop: while a cursor is
// held, a zero-time timer asks for the next chunk, so that every event waiting
// (paint, input, the stop button) is handled between two chunks.
class ChunkedFetch
{
public:
    explicit ChunkedFetch(std::function<void()> nextChunk);
    ChunkedFetch(const ChunkedFetch&) = delete;
    ChunkedFetch& operator=(const ChunkedFetch&) = delete;

    void start(std::unique_ptr<RowCursor> cursor, int chunkRows, int fetched);
    // Stops the timer and frees the cursor (and its statement).
    void end();
    bool running() const { return m_cursor != nullptr; }

    RowCursor& cursor() const { return *m_cursor; }
    int chunkRows() const { return m_chunkRows; }
    // Rows read from the cursor so far.
    int fetched() const { return m_fetched; }
    void addFetched(int rows) { m_fetched += rows; }

private:
    QTimer m_timer;
    std::unique_ptr<RowCursor> m_cursor;
    int m_chunkRows = 0;
    int m_fetched = 0;
};

} // namespace db
