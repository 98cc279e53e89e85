/*
 * Passes a statement's calls to one QSqlQuery on the session's connection: SQL is prepared and
 * bound or executed directly, then columns, row counts and further result sets are read from the
 * same query.
 */
#include "platform/db/backends/odbcmodule/QtOdbcStatement.h"

#include "platform/db/backends/odbcmodule/QtOdbcError.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

namespace qodbc {

QtOdbcStatement::QtOdbcStatement(const QSqlDatabase& database) : m_query(database)
{
    // Qt wants this set before the query is prepared or executed; it spares keeping rows for
    // scrolling back.
    m_query.setForwardOnly(true);
}

bool QtOdbcStatement::prepare(const QString& sql)
{
    return m_query.prepare(sql);
}

void QtOdbcStatement::addBindValue(const QVariant& value)
{
    m_query.addBindValue(value);
}

bool QtOdbcStatement::exec()
{
    return m_query.exec();
}

bool QtOdbcStatement::exec(const QString& sql)
{
    return m_query.exec(sql);
}

// QODBC hands its statement handle as a QVariant holding the SQLHANDLE.
void* QtOdbcStatement::handle() const
{
    // constData points at the handle stored inside the QVariant, hence the extra dereference
    // below; no result or an invalid QVariant gives null.
    const QVariant handle = m_query.result() ? m_query.result()->handle() : QVariant();
    return handle.isValid() ? *static_cast<void* const*>(handle.constData()) : nullptr;
}

bool QtOdbcStatement::isSelect() const
{
    return m_query.isSelect();
}

QList<Column> QtOdbcStatement::columns() const
{
    const QSqlRecord record = m_query.record();
    QList<Column> columns;
    columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        columns.append(
            {field.name(), field.typeID(), field.length(), field.precision(), field.isAutoValue()});
    }
    return columns;
}

qint64 QtOdbcStatement::rowsAffected() const
{
    return m_query.numRowsAffected();
}

bool QtOdbcStatement::nextResult()
{
    return m_query.nextResult();
}

DriverError QtOdbcStatement::lastError() const
{
    return driverError(m_query.lastError());
}

} // namespace qodbc
