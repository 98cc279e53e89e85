/*
 * Runs SQL batches over an ODBC session and turns their results into a ResultSet. query() and
 * execute() both go through run(), which prepares or directly executes the batch, walks its
 * results and hands the first one with columns to fetchRows(). Column types are mapped to field
 * kinds there, and each value is read by readOdbcValue() according to its kind. A session must be
 * open before run(); failures of the driver leave as DbError, built from the statement's
 * diagnostic where there is one.
 */
#include "platform/db/backends/OdbcBackend.h"

#include "platform/db/DbError.h"
#include "platform/db/backends/OdbcModule.h"
#include "platform/db/backends/OdbcValues.h"
#include "platform/db/sql/SqlDialect.h"

#include <QAtomicInt>
#include <sql.h>
#include <sqlext.h>

namespace db {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    // Only uniqueness matters here, so a relaxed increment is enough even when backends are made
    // on several threads.
    return QStringLiteral("korvana-odbc-%1").arg(counter.fetchAndAddRelaxed(1));
}

SQLHSTMT statementHandle(const qodbc::Statement& statement)
{
    return static_cast<SQLHSTMT>(statement.handle());
}

QString driverText(const qodbc::DriverError& e)
{
    return e.databaseText.isEmpty() ? e.text : e.databaseText;
}

DbError queryError(const qodbc::Statement& statement)
{
    return odbcHandleError(SQL_HANDLE_STMT, statementHandle(statement), driverText(statement.lastError()));
}

// ODBC SQL types as QODBC reports them in QSqlField::typeID().
ColumnInfo columnOf(const qodbc::Column& field)
{
    ColumnInfo column;
    column.name = field.name;
    // The driver's length is the number of digits and its precision the digits after the point:
    // decimal(19,4) arrives as length 19, precision 4.
    column.precision = field.length;
    column.scale = field.precision;
    column.autoIncrement = field.autoValue;
    switch (field.sqlType) {
    case SQL_SMALLINT:
        column.kind = FieldKind::SmallInt;
        break;
    case SQL_INTEGER:
        column.kind = column.autoIncrement ? FieldKind::AutoInc : FieldKind::Integer;
        break;
    case SQL_TINYINT:
        column.kind = FieldKind::Word;
        break;
    case SQL_BIT:
        column.kind = FieldKind::Boolean;
        break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        column.kind = FieldKind::Float;
        break;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // SQL Server describes money as 19 digits with scale 4 and smallmoney as 10 with scale 4.
        // A decimal(18,4) matches neither and becomes BCD.
        column.kind = column.scale == 4 && (column.precision == 19 || column.precision == 10)
                          ? FieldKind::Currency
                          : FieldKind::BCD;
        break;
    case SQL_TYPE_DATE:
    case SQL_DATE: // the ODBC 2 codes, which some drivers still report
        column.kind = FieldKind::Date;
        break;
    case SQL_TYPE_TIME:
    case SQL_TIME:
    case -154: // SQL Server time(n)
        column.kind = FieldKind::Time;
        break;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        column.kind = FieldKind::DateTime;
        break;
    case SQL_BIGINT:
        column.kind = column.autoIncrement ? FieldKind::AutoInc : FieldKind::LargeInt;
        break;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        // Lengths 1 to 7999 give a String of that size; 0 or less, and 8000 or more, give a Memo
        // of size 0.
        column.kind = field.length > 0 && field.length < 8000 ? FieldKind::String : FieldKind::Memo;
        column.size = column.kind == FieldKind::String ? field.length : 0;
        break;
    case SQL_GUID:
        column.kind = FieldKind::String;
        column.size = 38;
        break;
    default:
        // Types not listed, long text and binary among them, become Memo. readOdbcValue() also
        // gets the SQL type, so it can still tell binary from text.
        column.kind = FieldKind::Memo;
        break;
    }
    // This has to follow the switch, because the choice of Currency reads both values.
    if (!isExactDecimalKind(column.kind)) column.precision = column.scale = 0;
    return column;
}

// The rows are read through ODBC itself rather than QSqlQuery::value(): QODBC
// makes a date-time a local QDateTime, which is invalid (and lost) inside a
// daylight-saving gap and ambiguous in an overlap, and reads decimals either
// as the driver's double or as text it does not convert. Here every column is
// read once, in order, into its field kind's type (a date-time as the
// wall-clock fields stored, a decimal from its text).
void fetchRows(const qodbc::Statement& query, ResultSet& result)
{
    const SQLHSTMT statement = statementHandle(query);
    QList<SQLSMALLINT> sqlTypes;
    for (const qodbc::Column& field : query.columns()) {
        result.columns.append(columnOf(field));
        sqlTypes.append(SQLSMALLINT(field.sqlType));
    }
    const int count = int(result.columns.size());
    // The width is set before the first append, since the loop fills count cells through the row
    // pointer it gets back.
    result.rows.setWidth(count);
    for (;;) {
        const SQLRETURN r = SQLFetch(statement);
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) throw odbcHandleError(SQL_HANDLE_STMT, statement, QStringLiteral("SQLFetch"));
        QVariant* row = result.rows.append();
        for (int i = 0; i < count; ++i)
            row[i] = readOdbcValue(statement, SQLUSMALLINT(i + 1), sqlTypes[i], result.columns[i].kind);
    }
}

} // namespace

OdbcBackend::OdbcBackend(const QString& odbcConnectionString, const QString& databaseName,
                         int loginTimeoutSeconds)
    : m_odbcString(odbcConnectionString), m_databaseName(databaseName), m_loginTimeout(loginTimeoutSeconds),
      m_connectionName(nextConnectionName())
{
}

OdbcBackend::~OdbcBackend()
{
    // In a destructor this reaches this class's own close(), which rolls back a transaction still
    // open.
    close();
}

const SqlDialect& OdbcBackend::dialect() const
{
    return SqlDialect::sqlServer();
}

void OdbcBackend::open()
{
    if (isOpen()) return;
    if (!session().open(m_odbcString, m_loginTimeout)) {
        // The error is copied before close(), which calls into the same session and could replace
        // what it reports.
        const qodbc::DriverError e = m_session->lastError();
        close();
        throw DbError(DbErrorKind::Connection, driverText(e), QStringLiteral("08001"), e.nativeCode.toInt());
    }
}

qodbc::Session& OdbcBackend::session()
{
    // The session outlives close(), so opening again reuses the same object and connection name.
    if (!m_session) m_session = OdbcModule::besideProgram().createSession(m_connectionName);
    return *m_session;
}

void OdbcBackend::close()
{
    // A driver refuses to disconnect inside a transaction: the connection would
    // stay, holding its locks. It is rolled back first, as a lost connection is.
    if (m_inTransaction && isOpen()) m_session->rollback();
    // Cleared whatever the rollback answered, so a later open() does not start with a stale flag.
    m_inTransaction = false;
    if (m_session) m_session->close();
}

bool OdbcBackend::isOpen() const
{
    return m_session && m_session->isOpen();
}

ResultSet OdbcBackend::run(const QString& sql, const QVariantList& params, int timeoutSeconds, bool wantRows)
{
    if (!isOpen())
        throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"),
                      QStringLiteral("08003"));
    // Owned here so that it is destroyed on return or throw, before the session can close, as
    // qodbc::Statement requires.
    const std::unique_ptr<qodbc::Statement> query(m_session->createStatement());
    bool ok;
    // A time-out must be set on the statement handle before execution, and values need a prepared
    // statement to bind to. With neither, for example a time-out of -1 and no parameters, the
    // batch is executed directly.
    if (timeoutSeconds > 0 || !params.isEmpty()) {
        if (!query->prepare(sql)) throw queryError(*query);
        if (SQLHSTMT h = statementHandle(*query); h && timeoutSeconds > 0)
            SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds)),
                           0);
        for (const QVariant& p : params)
            query->addBindValue(p);
        ok = query->exec();
    } else {
        ok = query->exec(sql);
    }
    if (!ok) throw queryError(*query);
    ResultSet result;
    // Every result of the batch is consumed; the first one with columns is kept.
    do {
        // Rows of later results, or of any result under execute(), are stepped over unread. A row
        // count is taken only while the one held is negative, so statements reporting 3 and then 5
        // leave 3.
        if (query->isSelect() && wantRows && !result.hasColumns())
            fetchRows(*query, result);
        else if (!query->isSelect() && result.rowsAffected < 0)
            result.rowsAffected = query->rowsAffected();
    } while (query->nextResult());
    // nextResult() answers false both at the end of the batch and when a later statement fails;
    // only the error tells the two apart.
    if (query->lastError().raised) throw queryError(*query);
    return result;
}

ResultSet OdbcBackend::query(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    return run(sql, params, timeoutSeconds, true);
}

qint64 OdbcBackend::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    return run(sql, params, timeoutSeconds, false).rowsAffected;
}

void OdbcBackend::transactionStep(bool (qodbc::Session::*step)(), bool inTransaction)
{
    if (!(session().*step)()) throw DbError(DbErrorKind::Other, m_session->lastError().text);
    // Reached only when the step succeeded: a failed commit leaves the flag set, and close() then
    // still rolls back.
    m_inTransaction = inTransaction;
}

void OdbcBackend::beginTransaction()
{
    transactionStep(&qodbc::Session::transaction, true);
}

void OdbcBackend::commit()
{
    transactionStep(&qodbc::Session::commit, false);
}

void OdbcBackend::rollback()
{
    transactionStep(&qodbc::Session::rollback, false);
}

} // namespace db
