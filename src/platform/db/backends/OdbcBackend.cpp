#include "platform/db/backends/OdbcBackend.h"

#include "platform/db/DbError.h"
#include "platform/db/backends/OdbcValues.h"
#include "platform/db/sql/SqlDialect.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sql.h>
#include <sqlext.h>

namespace db {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("korvana-odbc-%1").arg(counter.fetchAndAddRelaxed(1));
}

SQLHANDLE statementHandle(const QSqlQuery& query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    return handle.isValid() ? *static_cast<SQLHANDLE const*>(handle.constData()) : nullptr;
}

QString driverText(const QSqlError& e)
{
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

DbError queryError(const QSqlQuery& query)
{
    return odbcHandleError(SQL_HANDLE_STMT, statementHandle(query), driverText(query.lastError()));
}

// ODBC SQL types as QODBC reports them in QSqlField::typeID().
ColumnInfo columnOf(const QSqlField& field)
{
    ColumnInfo column;
    column.name = field.name();
    column.precision = field.length();
    column.scale = field.precision();
    column.autoIncrement = field.isAutoValue();
    switch (field.typeID()) {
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
        column.kind = field.length() > 0 && field.length() < 8000 ? FieldKind::String : FieldKind::Memo;
        column.size = column.kind == FieldKind::String ? field.length() : 0;
        break;
    case SQL_GUID:
        column.kind = FieldKind::String;
        column.size = 38;
        break;
    default:
        column.kind = FieldKind::Memo;
        break;
    }
    if (!isExactDecimalKind(column.kind)) column.precision = column.scale = 0;
    return column;
}

// The rows are read through ODBC itself rather than QSqlQuery::value(): QODBC
// makes a date-time a local QDateTime, which is invalid (and lost) inside a
// daylight-saving gap and ambiguous in an overlap, and reads decimals either
// as the driver's double or as text it does not convert. Here every column is
// read once, in order, into its field kind's type (a date-time as the
// wall-clock fields stored, a decimal from its text).
void fetchRows(QSqlQuery& query, ResultSet& result)
{
    const SQLHSTMT statement = statementHandle(query);
    const QSqlRecord record = query.record();
    QList<SQLSMALLINT> sqlTypes;
    for (int i = 0; i < record.count(); ++i) {
        result.columns.append(columnOf(record.field(i)));
        sqlTypes.append(SQLSMALLINT(record.field(i).typeID()));
    }
    const int count = int(result.columns.size());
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
    close();
}

const SqlDialect& OdbcBackend::dialect() const
{
    return SqlDialect::sqlServer();
}

void OdbcBackend::open()
{
    if (isOpen()) return;
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    m_database.setDatabaseName(m_odbcString);
    if (m_loginTimeout > 0)
        m_database.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(m_loginTimeout));
    if (!m_database.open()) {
        const QSqlError e = m_database.lastError();
        close();
        throw DbError(DbErrorKind::Connection, driverText(e), QStringLiteral("08001"),
                      e.nativeErrorCode().toInt());
    }
}

void OdbcBackend::close()
{
    // A driver refuses to disconnect inside a transaction: the connection would
    // stay, holding its locks. It is rolled back first, as a lost connection is.
    if (m_inTransaction && isOpen()) m_database.rollback();
    m_inTransaction = false;
    if (m_database.isValid()) {
        m_database.close();
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool OdbcBackend::isOpen() const
{
    return m_database.isValid() && m_database.isOpen();
}

ResultSet OdbcBackend::run(const QString& sql, const QVariantList& params, int timeoutSeconds, bool wantRows)
{
    if (!isOpen())
        throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"),
                      QStringLiteral("08003"));
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    bool ok;
    if (timeoutSeconds > 0 || !params.isEmpty()) {
        if (!query.prepare(sql)) throw queryError(query);
        if (SQLHANDLE h = statementHandle(query); h && timeoutSeconds > 0)
            SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds)),
                           0);
        for (const QVariant& p : params)
            query.addBindValue(p);
        ok = query.exec();
    } else {
        ok = query.exec(sql);
    }
    if (!ok) throw queryError(query);
    ResultSet result;
    // Every result of the batch is consumed; the first one with columns is kept.
    do {
        if (query.isSelect() && wantRows && !result.hasColumns())
            fetchRows(query, result);
        else if (!query.isSelect() && result.rowsAffected < 0)
            result.rowsAffected = query.numRowsAffected();
    } while (query.nextResult());
    if (query.lastError().isValid() && query.lastError().type() != QSqlError::NoError)
        throw queryError(query);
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

void OdbcBackend::beginTransaction()
{
    if (!m_database.transaction()) throw DbError(DbErrorKind::Other, m_database.lastError().text());
    m_inTransaction = true;
}

void OdbcBackend::commit()
{
    if (!m_database.commit()) throw DbError(DbErrorKind::Other, m_database.lastError().text());
    m_inTransaction = false;
}

void OdbcBackend::rollback()
{
    if (!m_database.rollback()) throw DbError(DbErrorKind::Other, m_database.lastError().text());
    m_inTransaction = false;
}

} // namespace db
