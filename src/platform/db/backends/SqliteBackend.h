#pragma once

#include "platform/db/backends/Backend.h"
#include "platform/db/backends/RecentTexts.h"
#include "platform/db/backends/SqliteSchemaFiles.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

class SqliteStatement;
class SqliteStatementCache;
struct SqliteKeptValue;

// SQLite on its own handle, opened as Qt's QSQLITE driver opens a file (no
// driver plugin to load). WAL journal, a busy time-out, foreign keys as the
// schema declares them. A file that exists but is not a SQLite database is never touched.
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
    std::unique_ptr<RowCursor> openCursor(const QString& sql, const QVariantList& params,
                                          int timeoutSeconds) override;
    qint64 execute(const QString& sql, const QVariantList& params, int timeoutSeconds) override;

    void beginTransaction() override;
    std::optional<DbError> tryBeginWriteTransaction() override;
    std::optional<DbError> tryExecute(const QString& sql) override;
    void commit() override;
    void rollback() override;
    // From the schema SQLite holds in memory, once one statement has brought
    // it up to the files' own (another connection may have changed them).
    bool columnsKnownToExist(const QList<TableDefinition>& tables) override;
    QVariant keptValue() const override;

    sqlite3* handle() const { return m_handle; }

    // Throws DbError when the file exists and is not a SQLite database, or when its folder is missing.
    static void checkDatabaseFile(const QString& filePath);
    // True once the engine reported this file (main or attached) damaged in
    // this run: from then on no connection of the process writes to it or
    // checkpoints into it; its other files stay writable.
    static bool isDamagedFile(const QString& filePath);

private:
    class Cursor;

    ResultSet run(const QString& sql, const QVariantList& params, int timeoutSeconds);
    void runStatements(const QString& sql, const QVariantList& params, ResultSet& result);
    // The statements of a batch as the engine runs them (the fixed idioms
    // rewritten, split at its semicolons); kept for the texts run again.
    QStringList statementsOf(const QString& sql);
    void runStatement(const QString& text, const QVariantList& params, int& nextParam, ResultSet& result);
    // One statement of a batch, its "?" bound from params[nextParam] on.
    std::unique_ptr<SqliteStatement> prepare(const QString& text, const QVariantList& params, int& nextParam);
    void runPlain(const QString& sql);
    QString catalogueRefreshStatement() const;
    // Takes the write lock of the main file inside an open deferred transaction.
    void claimMainWriteLock();
    // runPlain without noting a failure.
    void runUnnoted(const QString& sql);
    void openHandle();
    void attachDatabases();
    DbError lastError() const;
    // Names the file a failure of the file's state came from (the one file
    // the statement uses, or the damaged one), marks a damaged file, and stops
    // writing to it.
    void noteFailure(DbError& error, const QString& sql);
    // Throws the damaged-file error when a statement that may write would change a damaged file.
    void refuseWritesToDamagedFiles(const QString& sql);
    // A damaged file gets no checkpoint: its pages stay as they were.
    void keepDamagedFileUntouched();
    // Before the handle closes: the healthy files' logs go into them as a normal close does.
    void checkpointHealthyFiles();
    static DbError damagedFileError(const QString& filePath);
    // A statement that names a side file left unattached as damaged: the damaged-file error.
    void refuseStatementsOnUnattachedFiles(const QString& sql) const;

    QString m_filePath;
    QList<AttachedDatabase> m_attached;
    SqliteSchemaFiles m_files;
    // Schemas whose files were damaged when the current transaction began:
    // this transaction cannot have written them.
    QStringList m_damagedAtBegin;
    // Side files found damaged when the connection opened: not attached.
    QStringList m_unattached;
    sqlite3* m_handle = nullptr;
    SqliteKeptValue* m_kept = nullptr; // KEEPVALUE's slot of the open handle
    std::unique_ptr<SqliteStatementCache> m_statements;
    QHash<QString, QStringList> m_batches;    // statementsOf, by batch text
    RecentTexts<QStringList> m_recentBatches; // of m_batches
    std::vector<Cursor*> m_cursors;           // open cursors, ended when the connection closes
};

} // namespace db
