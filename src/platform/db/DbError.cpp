/*
 * Sorts the failures of both database engines into one set of kinds, so that callers need not know
 * driver codes. sqliteError() goes by the result code and odbcError() by the SQLSTATE and the
 * server's error number; both fall back on the message text where the codes say too little. The
 * original message and code stay in the DbError, and isNotADatabase() later reads that code again.
 */
#include "platform/db/DbError.h"

#include <QRegularExpression>
#include <cerrno>
#include <sqlite3.h>

namespace db {

DbError::DbError(DbErrorKind kind, const QString& text, const QString& sqlState, int nativeCode,
                 const QString& tableName)
    : std::runtime_error(text.toStdString()), m_kind(kind), m_text(text), m_sqlState(sqlState),
      m_nativeCode(nativeCode), m_tableName(tableName)
{
}

namespace {

// Covers two SQLite wordings and the one of SQL Server, as both classifiers call it.
bool isMissingColumnText(const QString& message)
{
    return message.contains(QLatin1String("no such column"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("has no column named"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("Invalid column name"), Qt::CaseInsensitive);
}

// SQL Server names the other table in its message: ... table "dbo.SUBELER", column 'SUBEID'
// (older servers: table 'SUBELER', column 'SUBEID').
QString foreignKeyTable(const QString& message)
{
    // The first group takes a double-quoted name, the second a single-quoted one, and a leading
    // owner is left out: "dbo.SUBELER" gives SUBELER. Without a match the result is empty.
    static const QRegularExpression table(
        QStringLiteral("table (?:\"(?:[^\".]+\\.)?([^\"]+)\"|'(?:[^'.]+\\.)?([^']+)')"));
    const auto match = table.match(message);
    if (!match.hasMatch()) return {};
    return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
}

// A FOREIGN KEY constraint of an insert or update, or a REFERENCE constraint of a delete.
bool isForeignKeyText(const QString& message)
{
    return message.contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("REFERENCE constraint"), Qt::CaseInsensitive);
}

} // namespace

bool isFileStateKind(DbErrorKind kind)
{
    return kind == DbErrorKind::Busy || kind == DbErrorKind::ReadOnly || kind == DbErrorKind::DiskFull ||
           kind == DbErrorKind::Damaged;
}

DbError sqliteError(int extendedCode, const QString& message, int systemErrno)
{
    DbErrorKind kind = DbErrorKind::Other;
    // The constraint cases need the whole extended code, because they share one low byte. Other
    // constraints, such as NOT NULL, match neither switch and stay Other.
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        kind = DbErrorKind::PrimaryKey;
        break;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        kind = DbErrorKind::ForeignKey;
        break;
    default:
        // The low byte is the primary result code, so all variants of an error fall together:
        // SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR.
        switch (extendedCode & 0xff) {
        case SQLITE_IOERR:
            // A full disk or quota can surface as a plain I/O error; only the system's errno tells
            // it from a lost file.
            kind = systemErrno == ENOSPC || systemErrno == EDQUOT ? DbErrorKind::DiskFull
                                                                  : DbErrorKind::Connection;
            break;
        case SQLITE_CANTOPEN:
            kind = DbErrorKind::Connection;
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            kind = DbErrorKind::Busy;
            break;
        case SQLITE_READONLY:
            kind = DbErrorKind::ReadOnly;
            break;
        case SQLITE_FULL:
            kind = DbErrorKind::DiskFull;
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            kind = DbErrorKind::Damaged;
            break;
        case SQLITE_ERROR:
            // SQLite has no code of its own for a missing column, so the message decides.
            if (isMissingColumnText(message)) kind = DbErrorKind::MissingColumn;
            break;
        default:
            break;
        }
    }
    return DbError(kind, message, {}, extendedCode);
}

bool isNotADatabase(const DbError& error)
{
    // Damaged also covers SQLITE_CORRUPT, hence the look at the code. The kind is tested too,
    // since an ODBC number may end in the same byte: 2586 & 0xff is 26, SQLITE_NOTADB.
    return error.kind() == DbErrorKind::Damaged && (error.nativeCode() & 0xff) == SQLITE_NOTADB;
}

DbError odbcError(const QString& sqlState, int nativeCode, const QString& message)
{
    // SQL Server error numbers: 2627/2601 duplicate key, 547 constraint conflict, 207 invalid column.
    DbErrorKind kind = DbErrorKind::Other;
    QString table;
    // SQLSTATE class 08 means a connection failure and is tested first, so it wins over the native
    // number.
    if (sqlState.startsWith(QLatin1String("08")))
        kind = DbErrorKind::Connection;
    else if (nativeCode == 2627 || nativeCode == 2601)
        kind = DbErrorKind::PrimaryKey;
    else if (nativeCode == 547 && isForeignKeyText(message)) {
        // Number 547 is also raised for CHECK constraints; those fail the text test and end as
        // Other.
        kind = DbErrorKind::ForeignKey;
        table = foreignKeyTable(message);
    } else if (nativeCode == 207 || sqlState == QLatin1String("42S22") || isMissingColumnText(message))
        kind = DbErrorKind::MissingColumn;
    return DbError(kind, message, sqlState, nativeCode, table);
}

} // namespace db
