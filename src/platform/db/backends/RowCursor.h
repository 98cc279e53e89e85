#pragma once

#include "platform/db/backends/ResultSet.h"

#include <memory>

namespace db {

// The rows of one query, handed out a chunk at a time while the statement
// stays open. Destroying the cursor frees the statement.
class RowCursor
{
public:
    virtual ~RowCursor() = default;

    virtual const QList<ColumnInfo>& columns() const = 0;
    // Appends up to maxRows rows to rows (as wide as columns()); false once
    // the result holds no more. Throws DbError.
    virtual bool fetch(RowStore& rows, int maxRows) = 0;

    // A cursor over a result fetched already (engines that cannot step).
    static std::unique_ptr<RowCursor> overResult(ResultSet result);
};

} // namespace db
