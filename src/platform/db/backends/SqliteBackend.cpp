#include "platform/db/backends/SqliteBackend.h"

#include "platform/db/DbError.h"
#include "platform/db/backends/LocalTimeZone.h"
#include "platform/db/backends/SqliteExtensions.h"
#include "platform/db/backends/SqliteValues_p.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/db/sql/TableDefinition.h"
#include "platform/text/WallClock.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <cstring>
#include <list>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace db {

namespace {

constexpr int busyTimeoutMs = 5000;

DbError lastError(sqlite3* handle)
{
    DbError error = sqliteError(sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)),
                                sqlite3_system_errno(handle));
    if (const char* file = sqlite3_db_filename(handle, "main"); file && *file)
        error.setFilePath(QString::fromUtf8(file));
    return error;
}

// While it lives, a statement of the connection that runs past the time-out
// (seconds; 0 for none) is stopped.
class ScopedDeadline
{
public:
    ScopedDeadline(sqlite3* handle, int timeoutSeconds)
        : m_handle(handle), m_limitMs(qint64(timeoutSeconds) * 1000)
    {
        if (timeoutSeconds <= 0) return;
        m_timer.start();
        sqlite3_progress_handler(handle, 10000, &ScopedDeadline::check, this);
    }
    ~ScopedDeadline() { sqlite3_progress_handler(m_handle, 0, nullptr, nullptr); }
    ScopedDeadline(const ScopedDeadline&) = delete;
    ScopedDeadline& operator=(const ScopedDeadline&) = delete;

private:
    static int check(void* self)
    {
        auto* d = static_cast<ScopedDeadline*>(self);
        return d->m_timer.elapsed() > d->m_limitMs ? 1 : 0;
    }

    sqlite3* m_handle;
    qint64 m_limitMs;
    QElapsedTimer m_timer;
};

// A statement that changes the schema: never kept, and the kept statements are
// dropped once it has run.
bool changesSchema(const QString& sql)
{
    static const char* const keywords[] = {"CREATE", "DROP",   "ALTER",  "ATTACH",
                                           "DETACH", "VACUUM", "REINDEX"};
    const QStringView text = QStringView(sql).trimmed();
    for (const char* keyword : keywords)
        if (text.startsWith(QLatin1String(keyword), Qt::CaseInsensitive)) return true;
    return false;
}

// The file begins with SQLite's header text (read from its start).
bool startsAsSqliteFile(QFile& file)
{
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

// A file with content that does not begin as a SQLite database.
bool holdsOtherThanSqlite(const QString& filePath)
{
    QFile file(filePath);
    return file.size() > 0 && file.open(QIODevice::ReadOnly) && !startsAsSqliteFile(file);
}

} // namespace

// Prepared statements of one connection, kept by their text for reuse, the
// least recently used dropped first. A statement is marked in use while it
// runs and given back reset with its bindings cleared, so that a kept
// statement never holds a read transaction open and a statement that runs
// inside another one of the same text gets its own.
class SqliteStatementCache
{
public:
    static constexpr std::size_t capacity = 32;

    struct Entry
    {
        QString sql;
        sqlite3_stmt* statement;
        SqliteColumnMemo columns; // what was known of its columns
        bool inUse = false;
    };
    using Slot = std::list<Entry>::iterator;

    SqliteStatementCache() = default;
    ~SqliteStatementCache() { clear(); }
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    // The kept statement of this text, now in use; none when there is none
    // or it runs already.
    std::optional<Slot> take(const QString& sql)
    {
        Slot slot;
        if (const Slot* recent = m_recent.find(sql)) {
            slot = *recent;
        } else {
            const auto found = m_index.constFind(sql);
            if (found == m_index.cend()) return std::nullopt;
            slot = *found;
            m_recent.remember(sql, slot);
        }
        if (slot->inUse) return std::nullopt;
        m_entries.splice(m_entries.begin(), m_entries, slot);
        slot->inUse = true;
        return slot;
    }

    // A taken statement that ran.
    void giveBack(Slot slot)
    {
        clearState(slot->statement);
        slot->inUse = false;
    }

    // A taken statement that failed: not kept.
    void drop(Slot slot) { remove(slot); }

    // A statement prepared outside the cache that ran; kept unless the cache
    // holds one of its text already.
    void keep(const QString& sql, sqlite3_stmt* statement, SqliteColumnMemo&& columns)
    {
        clearState(statement);
        const qsizetype before = m_index.size();
        Slot& slot = m_index[sql];
        if (m_index.size() == before) {
            sqlite3_finalize(statement);
            return;
        }
        m_entries.push_front({sql, statement, std::move(columns)});
        slot = m_entries.begin();
        dropLeastRecentlyUsed();
    }

    // Every kept statement that does not run goes.
    void clear()
    {
        for (auto entry = m_entries.begin(); entry != m_entries.end();)
            entry = entry->inUse ? std::next(entry) : remove(entry);
    }

private:
    static void clearState(sqlite3_stmt* statement)
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    Slot remove(Slot slot)
    {
        m_recent.clear();
        m_index.remove(slot->sql);
        sqlite3_finalize(slot->statement);
        return m_entries.erase(slot);
    }

    void dropLeastRecentlyUsed()
    {
        for (auto entry = m_entries.end(); m_entries.size() > capacity && entry != m_entries.begin();) {
            --entry;
            if (!entry->inUse) entry = remove(entry);
        }
    }

    std::list<Entry> m_entries; // most recently used first
    QHash<QString, Slot> m_index;
    RecentTexts<Slot> m_recent; // of m_index
};

// One statement while it runs: taken from the cache or prepared, and given
// back to the cache when done. A statement that failed is finalized instead.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3* handle, SqliteStatementCache& cache, const QString& sql)
        : m_handle(handle), m_cache(cache), m_kept(cache.take(sql))
    {
        if (m_kept) {
            m_statement = (*m_kept)->statement;
            return;
        }
        m_sql = sql;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement, nullptr) !=
            SQLITE_OK)
            throw lastError(handle);
        m_changesSchema = changesSchema(sql);
    }
    ~SqliteStatement()
    {
        if (m_kept) {
            if (m_failed)
                m_cache.drop(*m_kept);
            else
                m_cache.giveBack(*m_kept);
            return;
        }
        if (!m_statement) return; // the text held no statement
        if (m_failed || m_changesSchema)
            sqlite3_finalize(m_statement);
        else
            m_cache.keep(m_sql, m_statement, std::move(m_columns));
        if (m_changesSchema) m_cache.clear();
    }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* get() const { return m_statement; }
    const QString& text() const { return m_kept ? (*m_kept)->sql : m_sql; }
    // What is known of the columns, kept with the statement.
    SqliteColumnMemo& columns() { return m_kept ? (*m_kept)->columns : m_columns; }

    // False when done; throws on an error.
    bool step()
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        m_failed = true;
        throw lastError(m_handle);
    }

private:
    sqlite3* m_handle;
    SqliteStatementCache& m_cache;
    std::optional<SqliteStatementCache::Slot> m_kept; // the cache's entry of a kept statement
    QString m_sql;                                    // of a statement prepared here
    SqliteColumnMemo m_columns;
    sqlite3_stmt* m_statement = nullptr;
    bool m_changesSchema = false;
    bool m_failed = false;
};

namespace {

void fetchAll(sqlite3* handle, SqliteStatement& statement, ResultSet& result)
{
    bool hasRow = statement.step();
    SqliteRowReader reader(handle, statement.get(), hasRow, &statement.columns());
    result.columns = reader.columns();
    result.rows.setWidth(int(result.columns.size()));
    for (; hasRow; hasRow = statement.step())
        reader.readRow(result.rows);
}

} // namespace

// A query's open statement, stepped a chunk at a time. Closing the backend
// ends it: a fetch after that is a connection error.
class SqliteBackend::Cursor : public RowCursor
{
public:
    Cursor(SqliteBackend& backend, std::unique_ptr<SqliteStatement> statement, bool hasRow,
           int timeoutSeconds)
        : m_backend(&backend), m_statement(std::move(statement)), m_hasRow(hasRow),
          m_timeoutSeconds(timeoutSeconds),
          m_reader(backend.m_handle, m_statement->get(), hasRow, &m_statement->columns()),
          m_text(m_statement->text())
    {
        backend.m_cursors.push_back(this);
        if (!m_hasRow) release();
    }
    ~Cursor() override { release(); }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const QList<ColumnInfo>& columns() const override { return m_reader.columns(); }

    bool fetch(RowStore& rows, int maxRows) override
    {
        if (!m_hasRow) return false;
        if (!m_backend) throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"));
        const ScopedDeadline deadline(m_backend->m_handle, m_timeoutSeconds);
        try {
            for (int n = 0; n < maxRows && m_hasRow; ++n) {
                m_reader.readRow(rows);
                m_hasRow = m_statement->step();
            }
        } catch (DbError& error) {
            m_backend->noteFailure(error, m_text);
            m_hasRow = false;
            release();
            throw;
        }
        if (!m_hasRow) release(); // the statement goes back at once
        return m_hasRow;
    }

    // Frees the statement; the cursor fetches nothing more.
    void release()
    {
        m_statement.reset();
        if (!m_backend) return;
        std::erase(m_backend->m_cursors, this);
        m_backend = nullptr;
    }

private:
    SqliteBackend* m_backend;
    std::unique_ptr<SqliteStatement> m_statement;
    bool m_hasRow;
    int m_timeoutSeconds;
    SqliteRowReader m_reader;
    QString m_text;
};

SqliteBackend::SqliteBackend(const QString& filePath, const QList<AttachedDatabase>& attached)
    : m_filePath(filePath), m_attached(attached), m_files(filePath, attached),
      m_statements(std::make_unique<SqliteStatementCache>())
{
}

SqliteBackend::~SqliteBackend()
{
    close();
}

const SqlDialect& SqliteBackend::dialect() const
{
    return SqlDialect::sqlite();
}

void SqliteBackend::checkDatabaseFile(const QString& filePath)
{
    const QFileInfo info(filePath);
    if (!info.absoluteDir().exists())
        throw DbError(DbErrorKind::Configuration, QStringLiteral("Veritabanı klasörü bulunamadı: %1")
                                                      .arg(QDir::toNativeSeparators(info.absolutePath())));
    if (!info.exists() || info.size() == 0) return;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(
            DbErrorKind::Configuration,
            QStringLiteral("Veritabanı dosyası okunamıyor: %1").arg(QDir::toNativeSeparators(filePath)));
    if (!startsAsSqliteFile(file)) {
        if (isDamagedFile(filePath)) throw damagedFileError(filePath);
        // SQLite's own text; the operator's message comes from the failure's kind and file.
        DbError error = sqliteError(SQLITE_NOTADB, QStringLiteral("file is not a database"));
        error.setFilePath(filePath);
        throw error;
    }
}

bool SqliteBackend::isDamagedFile(const QString& filePath)
{
    return SqliteSchemaFiles::isDamagedFile(filePath);
}

DbError SqliteBackend::damagedFileError(const QString& filePath)
{
    DbError error(DbErrorKind::Damaged, QStringLiteral("database disk image is malformed"), {},
                  SQLITE_CORRUPT);
    error.setFilePath(filePath);
    return error;
}

DbError SqliteBackend::lastError() const
{
    return db::lastError(m_handle);
}

void SqliteBackend::keepDamagedFileUntouched()
{
    if (!m_handle) return;
    sqlite3_wal_autocheckpoint(m_handle, 0);
    sqlite3_db_config(m_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void SqliteBackend::checkpointHealthyFiles()
{
    for (const QString& schema : m_files.schemas())
        if (!m_files.isDamaged(schema))
            sqlite3_wal_checkpoint_v2(m_handle, schema.toUtf8().constData(), SQLITE_CHECKPOINT_PASSIVE,
                                      nullptr, nullptr);
}

void SqliteBackend::noteFailure(DbError& error, const QString& sql)
{
    if (!isOpen() || !isFileStateKind(error.kind())) return;
    if (error.kind() == DbErrorKind::Damaged) {
        error.setFilePath(m_files.filePathOf(m_files.locateDamage(sql).first()));
        keepDamagedFileUntouched();
        return;
    }
    const SqliteSchemaFiles::Use use = m_files.useOf(sql);
    const QStringList& used = use.written.isEmpty() ? use.read : use.written;
    error.setFilePath(m_files.filePathOf(used.size() == 1 ? used.first() : QStringLiteral("main")));
}

void SqliteBackend::refuseWritesToDamagedFiles(const QString& sql)
{
    if (m_files.damagedSchemas().isEmpty()) return;
    for (const QString& schema : m_files.schemasChangedBy(sql))
        if (m_files.isDamaged(schema)) throw damagedFileError(m_files.filePathOf(schema));
}

void SqliteBackend::open()
{
    if (isOpen()) return;
    checkDatabaseFile(m_filePath);
    pinLocalTimeZone();
    for (const AttachedDatabase& attached : m_attached)
        if (!holdsOtherThanSqlite(attached.filePath)) checkDatabaseFile(attached.filePath);
    openHandle();
    m_files.setHandle(m_handle);
    try {
        if (!registerSqliteExtensions(m_handle, &m_kept)) throw lastError();
        if (!m_files.damagedSchemas().isEmpty()) keepDamagedFileUntouched();
        runPlain(QStringLiteral("PRAGMA journal_mode=WAL"));
        runPlain(QStringLiteral("PRAGMA foreign_keys=ON"));
        attachDatabases();
    } catch (...) {
        close();
        throw;
    }
}

namespace {

// Once, before the engine's first handle: no memory statistics, so that its
// allocations take no process-wide lock (the program reads none of them).
void configureEngine()
{
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured); // an engine already started keeps its statistics
}

} // namespace

// Read-write, created when missing, private cache, no mutex, extended result
// codes and the busy time-out; a failure says what Qt's driver says.
void SqliteBackend::openHandle()
{
    configureEngine();
    sqlite3* handle = nullptr;
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(m_filePath.toUtf8().constData(), &handle, flags, nullptr) != SQLITE_OK) {
        const QString text =
            QString::fromUtf8(sqlite3_errmsg(handle)) + QStringLiteral(" Error opening database");
        sqlite3_close(handle);
        throw DbError(DbErrorKind::Connection, text);
    }
    sqlite3_busy_timeout(handle, busyTimeoutMs);
    sqlite3_extended_result_codes(handle, 1);
    m_handle = handle;
}

void SqliteBackend::attachDatabases()
{
    m_unattached.clear();
    for (const AttachedDatabase& attached : m_attached) {
        const QString file = m_files.filePathOf(attached.schema);
        try {
            // A side file the program made that no longer reads as SQLite is damaged.
            if (holdsOtherThanSqlite(file)) throw damagedFileError(file);
            runUnnoted(QStringLiteral("ATTACH DATABASE %1 AS %2")
                           .arg(SqlDialect::quoted(attached.filePath), attached.schema));
        } catch (DbError& error) {
            if (error.kind() != DbErrorKind::Damaged) {
                if (isFileStateKind(error.kind())) error.setFilePath(file);
                throw;
            }
            // The main file and the other side files work on without it.
            SqliteSchemaFiles::markDamaged(file);
            m_unattached.append(attached.schema);
            continue;
        }
        if (m_files.isDamaged(attached.schema)) keepDamagedFileUntouched();
    }
}

void SqliteBackend::refuseStatementsOnUnattachedFiles(const QString& sql) const
{
    for (const QString& schema : m_unattached) {
        const QRegularExpression named(QStringLiteral("\\b%1\\s*\\.").arg(schema),
                                       QRegularExpression::CaseInsensitiveOption);
        if (named.match(sql).hasMatch()) throw damagedFileError(m_files.filePathOf(schema));
    }
}

// One statement over every attached file's catalogue: the engine compares each
// file's schema version with the one it holds and reads again what another
// connection changed.
QString SqliteBackend::catalogueRefreshStatement() const
{
    QStringList reads;
    for (const QString& schema : m_files.schemas())
        if (!m_unattached.contains(schema))
            reads << QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master")
                         .arg(QString(schema).replace('"', "\"\""));
    return reads.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT 0");
}

bool SqliteBackend::columnsKnownToExist(const QList<TableDefinition>& tables)
{
    if (!m_handle) return false;
    try {
        runUnnoted(catalogueRefreshStatement());
    } catch (const DbError&) {
        return false; // the catalogue query tells
    }
    for (const TableDefinition& table : tables) {
        const QByteArray tableName = table.name.toUtf8();
        for (const ColumnDefinition& column : table.columns)
            if (sqlite3_table_column_metadata(m_handle, nullptr, tableName.constData(),
                                              column.name.toUtf8().constData(), nullptr, nullptr, nullptr,
                                              nullptr, nullptr) != SQLITE_OK)
                return false;
    }
    return true;
}

void SqliteBackend::close()
{
    while (!m_cursors.empty())
        m_cursors.back()->release();
    m_statements->clear(); // the handle cannot close while statements are left
    if (m_handle && !m_files.damagedSchemas().isEmpty()) {
        keepDamagedFileUntouched();
        checkpointHealthyFiles();
    }
    m_files.setHandle(nullptr);
    if (m_handle) sqlite3_close(m_handle);
    m_handle = nullptr;
    m_kept = nullptr;
}

bool SqliteBackend::isOpen() const
{
    return m_handle != nullptr;
}

QString SqliteBackend::databaseName() const
{
    return QFileInfo(m_filePath).fileName();
}

void SqliteBackend::runUnnoted(const QString& sql)
{
    SqliteStatement statement(m_handle, *m_statements, sql);
    while (statement.step()) {
    }
}

void SqliteBackend::runPlain(const QString& sql)
{
    try {
        runUnnoted(sql);
    } catch (DbError& error) {
        noteFailure(error, sql);
        throw;
    }
}

ResultSet SqliteBackend::run(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    if (!isOpen()) throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"));
    const ScopedDeadline deadline(m_handle, timeoutSeconds);
    ResultSet result;
    result.rowsAffected = 0;
    runStatements(sql, params, result);
    return result;
}

QStringList SqliteBackend::statementsOf(const QString& sql)
{
    constexpr qsizetype KeptBatches = 256;
    if (const QStringList* recent = m_recentBatches.find(sql)) return *recent;
    if (const auto known = m_batches.constFind(sql); known != m_batches.cend()) {
        m_recentBatches.remember(sql, *known);
        return *known;
    }
    QStringList statements = dialect().splitBatch(dialect().adaptFixedStatement(sql));
    if (m_batches.size() >= KeptBatches) m_batches.clear();
    m_batches.insert(sql, statements);
    m_recentBatches.remember(sql, statements);
    return statements;
}

void SqliteBackend::runStatements(const QString& sql, const QVariantList& params, ResultSet& result)
{
    int nextParam = 0;
    const QStringList statements = statementsOf(sql);
    for (const QString& text : statements)
        runStatement(text, params, nextParam, result);
}

void SqliteBackend::runStatement(const QString& text, const QVariantList& params, int& nextParam,
                                 ResultSet& result)
{
    const std::unique_ptr<SqliteStatement> statement = prepare(text, params, nextParam);
    const bool mayWrite = sqlite3_stmt_readonly(statement->get()) == 0;
    try {
        if (sqlite3_column_count(statement->get()) > 0 && !result.hasColumns()) {
            fetchAll(m_handle, *statement, result);
        } else {
            while (statement->step()) {
            }
            if (mayWrite) result.rowsAffected = sqlite3_changes(m_handle);
        }
    } catch (DbError& error) {
        noteFailure(error, text);
        throw;
    }
}

std::unique_ptr<SqliteStatement> SqliteBackend::prepare(const QString& text, const QVariantList& params,
                                                        int& nextParam)
{
    std::unique_ptr<SqliteStatement> statement;
    try {
        statement = std::make_unique<SqliteStatement>(m_handle, *m_statements, text);
    } catch (DbError& error) {
        if (!isFileStateKind(error.kind())) refuseStatementsOnUnattachedFiles(text);
        noteFailure(error, text);
        throw;
    }
    if (sqlite3_stmt_readonly(statement->get()) == 0) refuseWritesToDamagedFiles(text);
    const int wanted = sqlite3_bind_parameter_count(statement->get());
    for (int p = 1; p <= wanted; ++p)
        bindSqliteValue(statement->get(), p, params.value(nextParam++));
    return statement;
}

ResultSet SqliteBackend::query(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    return run(sql, params, timeoutSeconds);
}

// One read-only statement keeps its statement open; a batch, or a statement
// that may write, is run at once.
std::unique_ptr<RowCursor> SqliteBackend::openCursor(const QString& sql, const QVariantList& params,
                                                     int timeoutSeconds)
{
    if (!isOpen()) throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"));
    const QStringList statements = statementsOf(sql);
    if (statements.size() != 1) return Backend::openCursor(sql, params, timeoutSeconds);
    std::unique_ptr<SqliteStatement> statement;
    bool hasRow = false;
    {
        const ScopedDeadline deadline(m_handle, timeoutSeconds);
        int nextParam = 0;
        statement = prepare(statements.first(), params, nextParam);
        if (sqlite3_column_count(statement->get()) == 0 || sqlite3_stmt_readonly(statement->get()) == 0) {
            statement.reset();
            return Backend::openCursor(sql, params, timeoutSeconds);
        }
        try {
            hasRow = statement->step();
        } catch (DbError& error) {
            noteFailure(error, statements.first());
            throw;
        }
    }
    return std::make_unique<Cursor>(*this, std::move(statement), hasRow, timeoutSeconds);
}

qint64 SqliteBackend::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    return run(sql, params, timeoutSeconds).rowsAffected;
}

void SqliteBackend::beginTransaction()
{
    runPlain(QStringLiteral("BEGIN"));
    m_damagedAtBegin = m_files.damagedSchemas();
}

namespace {

// While it lives, a busy database fails at once instead of being waited for.
class BusyWaitSuspended
{
public:
    explicit BusyWaitSuspended(sqlite3* handle) : m_handle(handle) { sqlite3_busy_timeout(m_handle, 0); }
    ~BusyWaitSuspended() { sqlite3_busy_timeout(m_handle, busyTimeoutMs); }
    BusyWaitSuspended(const BusyWaitSuspended&) = delete;
    BusyWaitSuspended& operator=(const BusyWaitSuspended&) = delete;

private:
    sqlite3* m_handle;
};

} // namespace

void SqliteBackend::claimMainWriteLock()
{
    if (m_files.isDamaged(QStringLiteral("main"))) throw damagedFileError(m_filePath);
    // Rewriting the header's own value is the one write that changes no data;
    // BEGIN IMMEDIATE would lock every attached file as well.
    qint64 value = 0;
    {
        SqliteStatement version(m_handle, *m_statements, QStringLiteral("PRAGMA main.user_version"));
        if (version.step()) value = sqlite3_column_int64(version.get(), 0);
    }
    runPlain(QStringLiteral("PRAGMA main.user_version = %1").arg(value));
}

std::optional<DbError> SqliteBackend::tryBeginWriteTransaction()
{
    if (!isOpen()) throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"));
    const BusyWaitSuspended noWait(m_handle);
    runPlain(QStringLiteral("BEGIN"));
    try {
        claimMainWriteLock();
    } catch (const DbError& error) {
        rollback();
        if (error.kind() == DbErrorKind::Busy) return error;
        throw;
    }
    m_damagedAtBegin = m_files.damagedSchemas();
    return std::nullopt;
}

std::optional<DbError> SqliteBackend::tryExecute(const QString& sql)
{
    if (!isOpen()) throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"));
    const BusyWaitSuspended noWait(m_handle);
    try {
        execute(sql, {}, -1);
    } catch (const DbError& error) {
        if (error.kind() == DbErrorKind::Busy) return error;
        throw;
    }
    return std::nullopt;
}

void SqliteBackend::commit()
{
    // A file found damaged since the transaction began may hold its earlier
    // writes; the engine may have ended the transaction already.
    for (const QString& schema : isOpen() ? m_files.damagedSchemas() : QStringList())
        if (!m_damagedAtBegin.contains(schema) &&
            (sqlite3_get_autocommit(m_handle) ||
             sqlite3_txn_state(m_handle, schema.toUtf8().constData()) == SQLITE_TXN_WRITE)) {
            rollback();
            throw damagedFileError(m_files.filePathOf(schema));
        }
    runPlain(QStringLiteral("COMMIT"));
}

QVariant SqliteBackend::keptValue() const
{
    return keptValueOf(m_kept);
}

void SqliteBackend::rollback()
{
    // The engine may have rolled back already (a damaged page, a full disk).
    if (isOpen() && sqlite3_get_autocommit(m_handle)) return;
    runPlain(QStringLiteral("ROLLBACK"));
}

} // namespace db
