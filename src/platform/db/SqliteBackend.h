#pragma once

#include "platform/db/Backend.h"

#include <QSqlDatabase>
#include <QStringList>
#include <memory>

struct sqlite3;

namespace db {

class SqliteStatementCache;

// A further database file opened beside the main one under a schema name
// (statements then name its tables as Schema.TABLE).
struct AttachedDatabase
{
    QString schema;
    QString filePath;
};

// SQLite through Qt's QSQLITE driver; statements run on the driver's sqlite3
// handle. WAL journal, a busy time-out, foreign keys as the schema declares
// them. A file that exists but is not a SQLite database is never touched.
// Prepared statements are kept per connection and reused by their text.
class SqliteBackend : public Backend
{
public:
    SqliteBackend(const QString& filePath, const QList<AttachedDatabase>& attached = {});
    ~SqliteBackend() override;

    const SqlDialect& dialect() const override;
    void open() override;
    void close() override;
    bool isOpen() const override;
    QString databaseName() const override;

    ResultSet query(const QString& sql, const QVariantList& params, int timeoutSeconds) override;
    qint64 execute(const QString& sql, const QVariantList& params, int timeoutSeconds) override;

    void beginTransaction() override;
    std::optional<DbError> tryBeginWriteTransaction() override;
    void commit() override;
    void rollback() override;

    sqlite3* handle() const { return m_handle; }

    // Throws DbError when the file exists and is not a SQLite database, or when its folder is missing.
    static void checkDatabaseFile(const QString& filePath);
    // True once the engine reported this file damaged in this run: from then on
    // no connection of the process writes to it or checkpoints into it.
    static bool isDamagedFile(const QString& filePath);

private:
    ResultSet run(const QString& sql, const QVariantList& params, int timeoutSeconds);
    void runStatements(const QString& sql, const QVariantList& params, ResultSet& result);
    void runPlain(const QString& sql);
    DbError lastError() const;
    // Marks the file damaged when the error says so, and stops writing to it.
    void noteFailure(const DbError& error);
    // A damaged file gets no checkpoint: its pages stay as they were.
    void keepDamagedFileUntouched();
    DbError damagedFileError() const;

    QString m_filePath;
    QList<AttachedDatabase> m_attached;
    QString m_connectionName;
    QSqlDatabase m_database;
    sqlite3* m_handle = nullptr;
    std::unique_ptr<SqliteStatementCache> m_statements;
};

} // namespace db
