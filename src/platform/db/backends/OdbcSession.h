#pragma once

// The Qt Sql side of the ODBC backend: a connection through Qt's QODBC driver
// and its statements. It lives in a module loaded with the first SQL Server
// connection, so that the program's start loads no Qt Sql; this header needs
// no Qt Sql header, and everything here is inline so that the module needs
// nothing of the program. Nothing here throws: a failed call answers false
// and leaves what the driver said in lastError().

#include <QList>
#include <QString>
#include <QVariant>

namespace qodbc {

// The last error of a connection or a statement.
struct DriverError
{
    bool raised = false;  // false: the last call succeeded
    QString text;         // Qt's text of the failure
    QString databaseText; // the driver's own words, when it gave any
    QString nativeCode;
};

// One result column as the driver describes it.
struct Column
{
    QString name;
    int sqlType = 0; // the ODBC SQL type (SQL_INTEGER, SQL_WVARCHAR...)
    int length = 0;
    int precision = 0;
    bool autoValue = false;
};

// One forward-only statement on the connection it was made on; destroyed
// before that connection closes.
class Statement
{
public:
    virtual ~Statement() = default;

    virtual bool prepare(const QString& sql) = 0;
    virtual void addBindValue(const QVariant& value) = 0;
    // Runs the prepared statement.
    virtual bool exec() = 0;
    // Runs sql directly.
    virtual bool exec(const QString& sql) = 0;
    // The ODBC statement handle (an SQLHSTMT), null before there is one.
    virtual void* handle() const = 0;

    // About the current result of the batch.
    virtual bool isSelect() const = 0;
    virtual QList<Column> columns() const = 0;
    virtual qint64 rowsAffected() const = 0;
    // Moves to the batch's next result; false when there is none.
    virtual bool nextResult() = 0;

    virtual DriverError lastError() const = 0;
};

// One connection, under a connection name of its own.
class Session
{
public:
    virtual ~Session() = default;

    // Connects with an ODBC connection string; loginTimeoutSeconds <= 0 keeps the driver's.
    virtual bool open(const QString& odbcConnectionString, int loginTimeoutSeconds) = 0;
    // Disconnects and gives the connection name up; again does nothing.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // A statement on this connection; the caller owns it.
    virtual Statement* createStatement() = 0;

    virtual bool transaction() = 0;
    virtual bool commit() = 0;
    virtual bool rollback() = 0;

    virtual DriverError lastError() const = 0;
};

} // namespace qodbc

// The module's one entry: a closed session under connectionName (unique in
// the process); the caller owns it.
using CreateOdbcSessionFunction = qodbc::Session*(const QString& connectionName);
inline constexpr char CreateOdbcSessionName[] = "korvana_create_odbc_session";
