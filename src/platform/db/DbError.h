#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// What went wrong, as far as the callers need to know.
enum class DbErrorKind
{
    Other,
    Connection,    // cannot connect, or the connection was lost
    PrimaryKey,    // primary key or unique constraint
    ForeignKey,    // foreign key constraint; tableName() names the other table when known
    MissingColumn, // missing or invalid column name
    Configuration, // the connection cannot be built from its parameters
    Busy,          // another program holds the database locked
    ReadOnly,      // the file or the connection takes no writes
    DiskFull,      // no room left on the disk (or in the database's size limit)
    Damaged,       // the file is damaged or is not a database
};

// The failures that come from the database file's state rather than from a
// statement: each is reported once per cause, in the operator's words.
bool isFileStateKind(DbErrorKind kind);

// A failed database action. text() is the driver's original message.
class DbError : public std::runtime_error
{
public:
    DbError(DbErrorKind kind, const QString& text, const QString& sqlState = {}, int nativeCode = 0,
            const QString& tableName = {});

    DbErrorKind kind() const { return m_kind; }
    const QString& text() const { return m_text; }
    const QString& sqlState() const { return m_sqlState; }
    int nativeCode() const { return m_nativeCode; }
    const QString& tableName() const { return m_tableName; }

    bool isConnectionError() const { return m_kind == DbErrorKind::Connection; }

    // The database file the failure belongs to, when the engine knows it.
    const QString& filePath() const { return m_filePath; }
    void setFilePath(const QString& path) { m_filePath = path; }

private:
    DbErrorKind m_kind;
    QString m_text;
    QString m_sqlState;
    int m_nativeCode;
    QString m_tableName;
    QString m_filePath;
};

// Classification of a SQLite result (extended result code) and its message;
// systemErrno is the operating system's error of a failed I/O (0 when none).
DbError sqliteError(int extendedCode, const QString& message, int systemErrno = 0);
// Classification of an ODBC diagnostic (SQL Server through FreeTDS).
DbError odbcError(const QString& sqlState, int nativeCode, const QString& message);
// A Damaged failure of a file that is no SQLite database at all (its header is not one).
bool isNotADatabase(const DbError& error);

} // namespace db
