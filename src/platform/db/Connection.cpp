/*
 * Runs statements on a backend that is created from the connection string, or supplied by the
 * caller, and opened on first use. Queries, cursors and executes pass through run, which opens the
 * connection, tells the statement handlers and times the call. Transaction calls go straight to
 * the backend and keep a flag of their own, so those handlers do not see them.
 */
#include "platform/db/Connection.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/backends/FreeTdsConfig.h"
#include "platform/db/backends/LocalPath.h"
#include "platform/db/backends/OdbcBackend.h"
#include "platform/db/sql/SqlDialect.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>

namespace db {

Connection::Connection(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
}

Connection::~Connection() = default;

void Connection::setConnectionString(const QString& text)
{
    // Setting the same text again leaves an open connection and its transaction alone.
    if (text == m_connectionString) return;
    close();
    m_connectionString = text;
    // The engine depends on the text, so it is dropped here and created anew by the next open; one
    // given to setBackend stays.
    if (!m_fixedBackend) m_backend.reset();
}

void Connection::setBackend(std::unique_ptr<Backend> backend)
{
    close();
    m_backend = std::move(backend);
    // Passing null goes back to choosing the engine from the connection string.
    m_fixedBackend = m_backend != nullptr;
}

bool Connection::isOpen() const
{
    return m_backend && m_backend->isOpen();
}

std::unique_ptr<Backend> Connection::createBackend() const
{
    const ConnectionString parsed = ConnectionString::parse(m_connectionString);
    if (parsed.isEmpty())
        throw DbError(DbErrorKind::Configuration,
                      QStringLiteral("%1: veritabanı bağlantı bilgileri tanımlanmamış.").arg(objectName()));
    if (parsed.isJet()) {
        const QString file = localFilePath(parsed.value(QStringLiteral("Data Source")));
        const QString folder = QFileInfo(file).absolutePath();
        QList<AttachedDatabase> attached;
        // Relative names are resolved against the main file's folder: with the main file
        // /data/main.db, "x.db" becomes /data/x.db before localFilePath sees it.
        for (const AttachedDatabase& a : m_attached)
            attached.append({a.schema, QFileInfo(a.filePath).isAbsolute()
                                           ? a.filePath
                                           : localFilePath(folder + QLatin1Char('/') + a.filePath)});
        return std::make_unique<SqliteBackend>(file, attached);
    }
    if (parsed.isSqlServer())
        return std::make_unique<OdbcBackend>(
            parsed.toOdbc(freeTdsServerEntries(), QSysInfo::machineHostName()),
            parsed.value(QStringLiteral("Initial Catalog")), m_connectionTimeout);
    throw DbError(DbErrorKind::Configuration,
                  QStringLiteral("%1: desteklenmeyen veri sağlayıcısı \"%2\".")
                      .arg(objectName(), parsed.value(QStringLiteral("Provider"))));
}

void Connection::openBackend()
{
    if (!m_backend) m_backend = createBackend();
    m_backend->open();
    // The backend is already open here, so statements the handler runs do not open it again.
    if (m_afterConnect) m_afterConnect(*this);
}

void Connection::open()
{
    if (isOpen()) return;
    // Without this branch the handler's own open would call the handler again without end.
    if (m_inBeforeConnect) { // opened from inside the before-connect handler
        openBackend();
        return;
    }
    if (m_beforeConnect) {
        m_inBeforeConnect = true;
        // Resets the flag even when the handler throws; otherwise later opens would skip the
        // handler.
        const auto reset = qScopeGuard([this] { m_inBeforeConnect = false; });
        m_beforeConnect(*this);
    }
    // The handler may have opened the connection itself; opening again would run the after-connect
    // handler twice.
    if (!isOpen()) openBackend();
}

void Connection::close()
{
    if (m_backend) m_backend->close();
    m_inTransaction = false;
}

const SqlDialect& Connection::dialect() const
{
    if (m_backend) return m_backend->dialect();
    return ConnectionString::parse(m_connectionString).isJet() ? SqlDialect::sqlite()
                                                               : SqlDialect::sqlServer();
}

QString Connection::defaultDatabase() const
{
    if (m_backend) return m_backend->databaseName();
    return ConnectionString::parse(m_connectionString).value(QStringLiteral("Initial Catalog"));
}

template <class Run> auto Connection::run(const QString& sql, Run&& statement)
{
    // Comes first because opening may create or replace the backend; the statement reads m_backend
    // only when it is called below. The time spent connecting is not part of the elapsed time.
    open();
    if (m_willExecute) m_willExecute(*this, sql);
    QElapsedTimer timer;
    timer.start();
    try {
        auto result = statement();
        if (m_executeComplete) m_executeComplete(*this, sql, timer.elapsed(), nullptr);
        return result;
    } catch (const DbError& e) {
        if (m_executeComplete) m_executeComplete(*this, sql, timer.elapsed(), &e);
        throw;
    }
}

bool Connection::columnsKnownToExist(const QList<TableDefinition>& Tables) const
{
    // Does not open the connection: a closed one just answers false.
    return m_backend && m_backend->isOpen() && m_backend->columnsKnownToExist(Tables);
}

ResultSet Connection::query(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    // A negative timeout means the connection's own, 30 seconds unless changed; 0 is passed on as
    // it is.
    const int timeout = timeoutSeconds < 0 ? m_commandTimeout : timeoutSeconds;
    return run(sql, [&] { return m_backend->query(sql, params, timeout); });
}

std::unique_ptr<RowCursor> Connection::openCursor(const QString& sql, const QVariantList& params,
                                                  int timeoutSeconds)
{
    const int timeout = timeoutSeconds < 0 ? m_commandTimeout : timeoutSeconds;
    return run(sql, [&] { return m_backend->openCursor(sql, params, timeout); });
}

qint64 Connection::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    const int timeout = timeoutSeconds < 0 ? m_commandTimeout : timeoutSeconds;
    return run(sql, [&] { return m_backend->execute(sql, params, timeout); });
}

bool Connection::executeUnlessBusy(const QString& sql)
{
    // A true result of tryExecute means busy. That is not an exception, so the completion handler
    // gets a null error for it.
    return run(sql, [&] { return !m_backend->tryExecute(sql); });
}

void Connection::beginTransaction()
{
    open();
    m_backend->beginTransaction();
    m_inTransaction = true;
}

void Connection::beginWriteTransaction(int maxWaitMs, const std::function<void()>& whileWaiting)
{
    open();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Busy comes back as a value while other errors are thrown. At least one attempt is made:
        // with maxWaitMs 0, the first busy answer is thrown at once.
        std::optional<DbError> busy = m_backend->tryBeginWriteTransaction();
        if (!busy) break;
        if (waited.elapsed() >= maxWaitMs) throw *busy;
        if (whileWaiting) whileWaiting();
    }
    m_inTransaction = true;
}

void Connection::commit()
{
    // A closed connection is an error here, not a reason to open: a new connection would have no
    // transaction to commit.
    if (!isOpen()) throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"));
    m_backend->commit();
    // Cleared only after the commit succeeds, so after a failure inTransaction still reports true
    // and the caller can roll back.
    m_inTransaction = false;
}

void Connection::rollback()
{
    if (!isOpen()) throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"));
    // Cleared first, so the flag is false even when the rollback throws.
    m_inTransaction = false;
    m_backend->rollback();
}

} // namespace db
