#pragma once

#include "platform/db/DbError.h"
#include "platform/db/backends/ResultSet.h"
#include "platform/db/backends/RowCursor.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace db {

class SqlDialect;
struct TableDefinition;

// A database engine behind a Connection: SQLite, SQL Server through ODBC, or
// the recording double of the tests. Errors are thrown as DbError.
class Backend
{
public:
    virtual ~Backend() = default;

    virtual const SqlDialect& dialect() const = 0;

    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The connection's default database; empty when it has none.
    virtual QString databaseName() const = 0;

    // Runs a batch; the first result that has columns is returned fully
    // fetched, every other result is consumed. params bind to "?" in order.
    virtual ResultSet query(const QString& sql, const QVariantList& params, int timeoutSeconds) = 0;
    // Runs a query whose rows are then read from the cursor a chunk at a
    // time. By default the whole result is fetched here and handed out from
    // memory; an engine that can step keeps its statement open instead.
    virtual std::unique_ptr<RowCursor> openCursor(const QString& sql, const QVariantList& params,
                                                  int timeoutSeconds)
    {
        return RowCursor::overResult(query(sql, params, timeoutSeconds));
    }
    // Runs a batch without records; returns the rows affected (-1 when unknown).
    virtual qint64 execute(const QString& sql, const QVariantList& params, int timeoutSeconds) = 0;

    virtual void beginTransaction() = 0;
    // Begins a transaction that holds the right to write to the connection's
    // own database from its start (not to the other files it reaches),
    // without waiting for another program that holds it: the busy error
    // then, nothing when begun. Other errors are thrown.
    virtual std::optional<DbError> tryBeginWriteTransaction()
    {
        beginTransaction();
        return std::nullopt;
    }
    // Runs a batch as execute does, without waiting for another program that
    // holds the database: the busy error then, nothing when run.
    virtual std::optional<DbError> tryExecute(const QString& sql)
    {
        execute(sql, {}, -1);
        return std::nullopt;
    }
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // True when the engine knows, without a catalogue query, that every column
    // of Tables exists in the files as they are now; false says nothing (the
    // caller asks the catalogue).
    virtual bool columnsKnownToExist(const QList<TableDefinition>&) { return false; }

    // The value the connection's last KEEPVALUE(x) noted (SQLite's function,
    // read without a statement); null when none or the engine has no such function.
    virtual QVariant keptValue() const { return {}; }
};

} // namespace db
