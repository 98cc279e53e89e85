#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace db {

// A further database file opened beside the main one under a schema name
// (statements then name its tables as Schema.TABLE).
struct AttachedDatabase
{
    QString schema;
    QString filePath;
};

// The files behind the schemas of one SQLite connection ("main" and the
// attached ones): which of them a statement uses, told by the engine's
// authorizer while it compiles the statement, and which of them the engine
// reported damaged in this run. Damaged files are known process-wide by
// their absolute path, so every connection that has one stays away from it.
class SqliteSchemaFiles
{
public:
    struct Use
    {
        QStringList read;
        QStringList written;
    };

    SqliteSchemaFiles(const QString& mainFile, const QList<AttachedDatabase>& attached);
    SqliteSchemaFiles(const SqliteSchemaFiles&) = delete; // the engine's authorizer holds its address
    SqliteSchemaFiles& operator=(const SqliteSchemaFiles&) = delete;

    // The connection once open (its authorizer is installed then), or null once closed.
    void setHandle(sqlite3* handle);

    // The schemas a statement text reads and writes ("temp" left out); empty
    // when the text does not compile.
    Use useOf(const QString& sql);
    // The schemas a statement that may write can change: those it writes,
    // else those it names, else "main".
    QStringList schemasChangedBy(const QString& sql);

    // The absolute path of a schema's file; empty for a schema it does not know.
    QString filePathOf(const QString& schema) const;
    QStringList schemas() const; // "main" first
    QStringList damagedSchemas() const;
    bool isDamaged(const QString& schema) const;

    // After the engine reported damage on sql: the schemas whose files it came
    // from, now marked damaged. A statement on one schema names it; otherwise
    // a file it used that is known damaged, or else the files it used (all of
    // them when it does not compile) are checked. "main" when no check finds
    // the damage.
    QStringList locateDamage(const QString& sql);

    static bool isDamagedFile(const QString& filePath);
    static void markDamaged(const QString& filePath);

private:
    static int authorize(void* self, int action, const char* first, const char* second, const char* schema,
                         const char* trigger);
    bool isAttached(const QString& schema) const;
    // PRAGMA quick_check of one attached schema: true when it finds damage or
    // fails on a damaged page.
    bool quickCheckFindsDamage(const QString& schema) const;

    QString m_mainFile;
    QList<AttachedDatabase> m_attached;
    sqlite3* m_handle = nullptr;
    Use* m_collecting = nullptr; // set while useOf compiles a statement
};

} // namespace db
