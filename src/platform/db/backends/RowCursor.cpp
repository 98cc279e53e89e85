/*
 * Hands out a result already in memory in chunks, moving each row to the caller once as m_next
 * advances.
 */
#include "platform/db/backends/RowCursor.h"

#include <algorithm>

namespace db {

namespace {

class BufferedRowCursor : public RowCursor
{
public:
    explicit BufferedRowCursor(ResultSet result) : m_result(std::move(result)) {}

    const QList<ColumnInfo>& columns() const override { return m_result.columns; }

    bool fetch(RowStore& rows, int maxRows) override
    {
        // A negative maxRows is raised to 0 before the cast, which would turn it into a huge
        // count. With 5 rows and maxRows 2, end is 2, 4, then 5.
        const std::size_t end = std::min(m_result.rows.size(), m_next + std::size_t(std::max(maxRows, 0)));
        for (; m_next < end; ++m_next) {
            QVariant* from = m_result.rows.row(qsizetype(m_next));
            QVariant* to = rows.append();
            std::move(from, from + m_result.rows.width(), to);
        }
        // The call that delivers the last rows already returns false, so callers must use the rows
        // before they stop.
        return m_next < m_result.rows.size();
    }

private:
    ResultSet m_result;
    std::size_t m_next = 0;
};

} // namespace

std::unique_ptr<RowCursor> RowCursor::overResult(ResultSet result)
{
    return std::make_unique<BufferedRowCursor>(std::move(result));
}

} // namespace db
