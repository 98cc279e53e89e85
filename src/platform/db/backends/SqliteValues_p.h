#pragma once

#include "platform/db/backends/ResultSet.h"

#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The described columns of a kept statement, valid while SQLite has not
// compiled the statement again.
struct SqliteColumnMemo
{
    QList<ColumnInfo> columns;
    int compiledAt = -1;
};

// Reads the rows of a stepped SQLite statement as typed values. The columns
// are described once the first step has run (a kept statement that SQLite
// compiled again after a schema change has its new columns only then); equal
// texts and date-times of one fetch are made once.
class SqliteRowReader
{
public:
    // hasRow: the first step gave a row (an expression's kind comes from it).
    // A kept statement's memo spares describing its columns again.
    SqliteRowReader(sqlite3* handle, sqlite3_stmt* statement, bool hasRow, SqliteColumnMemo* memo = nullptr);
    ~SqliteRowReader();
    SqliteRowReader(const SqliteRowReader&) = delete;
    SqliteRowReader& operator=(const SqliteRowReader&) = delete;

    const QList<ColumnInfo>& columns() const { return m_columns; }
    // The statement's current row into a new row of rows.
    void readRow(RowStore& rows);

private:
    struct Memo;
    sqlite3_stmt* m_statement;
    QList<ColumnInfo> m_columns;
    std::vector<FieldKind> m_kinds;
    std::unique_ptr<Memo> m_memo;
};

// Binds a value to the statement's parameter index (1-based).
void bindSqliteValue(sqlite3_stmt* statement, int index, const QVariant& value);

} // namespace db
