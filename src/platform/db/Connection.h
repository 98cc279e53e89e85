#pragma once

#include "platform/db/backends/Backend.h"
#include "platform/db/backends/SqliteBackend.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace db {

class DbError;
class SqlDialect;
struct TableDefinition;

// A named database connection. It opens lazily on the first statement: the
// before-connect handler may set the connection string (and may open the
// connection itself, e.g. from a modal dialog); the after-connect handler runs
// once the connection is open. The statement handlers see every statement
// text with its connection and elapsed time.
class Connection : public QObject
{
    Q_OBJECT
public:
    using ConnectHandler = std::function<void(Connection&)>;
    using WillExecuteHandler = std::function<void(Connection&, const QString& sql)>;
    // error is null on success.
    using ExecuteCompleteHandler =
        std::function<void(Connection&, const QString& sql, qint64 elapsedMs, const DbError* error)>;

    explicit Connection(const QString& name, QObject* parent = nullptr);
    ~Connection() override;

    // The stored form (OLE DB style); setting it closes the connection.
    QString connectionString() const { return m_connectionString; }
    void setConnectionString(const QString& text);

    int commandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    int connectionTimeout() const { return m_connectionTimeout; }
    void setConnectionTimeout(int seconds) { m_connectionTimeout = seconds; }

    // SQLite only: sibling files attached under a schema name (file names
    // relative to the main database's folder).
    void setAttachedDatabases(const QList<AttachedDatabase>& attached) { m_attached = attached; }

    // Replaces the engine chosen from the connection string (the recording
    // double of the tests); kept across close and open.
    void setBackend(std::unique_ptr<Backend> backend);
    Backend* backend() const { return m_backend.get(); }

    void setBeforeConnect(ConnectHandler handler) { m_beforeConnect = std::move(handler); }
    void setAfterConnect(ConnectHandler handler) { m_afterConnect = std::move(handler); }
    void setWillExecute(WillExecuteHandler handler) { m_willExecute = std::move(handler); }
    void setExecuteComplete(ExecuteCompleteHandler handler) { m_executeComplete = std::move(handler); }

    bool isOpen() const;
    void open();
    void close();

    // SQL Server unless the connection string names the Jet provider (SQLite here).
    const SqlDialect& dialect() const;
    // The default database of the open connection (or of its connection string).
    QString defaultDatabase() const;

    ResultSet query(const QString& sql, const QVariantList& params = {}, int timeoutSeconds = -1);
    // True when the open connection knows without a query that every column of
    // Tables exists; false says nothing.
    bool columnsKnownToExist(const QList<TableDefinition>& Tables) const;
    // A query whose rows are read from the cursor a chunk at a time; the
    // statement handlers see its opening.
    std::unique_ptr<RowCursor> openCursor(const QString& sql, const QVariantList& params = {},
                                          int timeoutSeconds = -1);
    qint64 execute(const QString& sql, const QVariantList& params = {}, int timeoutSeconds = -1);
    // Runs a batch unless another program holds the database: then false at
    // once, without waiting. Other errors are thrown.
    bool executeUnlessBusy(const QString& sql);

    void beginTransaction();
    // Begins a transaction that may write from its start. While another
    // program holds the database, whileWaiting runs between the attempts
    // (it should pause a little); after maxWaitMs the busy error is thrown.
    void beginWriteTransaction(int maxWaitMs, const std::function<void()>& whileWaiting);
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // What the last KEEPVALUE(x) of a statement on this connection noted
    // (SQLite); null when none. Runs no statement.
    QVariant keptValue() const { return m_backend ? m_backend->keptValue() : QVariant(); }

private:
    std::unique_ptr<Backend> createBackend() const;
    void openBackend();
    template <class Run> auto run(const QString& sql, Run&& statement);

    QString m_connectionString;
    int m_commandTimeout = 30;
    int m_connectionTimeout = 15;
    QList<AttachedDatabase> m_attached;
    std::unique_ptr<Backend> m_backend;
    bool m_fixedBackend = false;
    bool m_inBeforeConnect = false;
    bool m_inTransaction = false;
    ConnectHandler m_beforeConnect;
    ConnectHandler m_afterConnect;
    WillExecuteHandler m_willExecute;
    ExecuteCompleteHandler m_executeComplete;
};

} // namespace db
