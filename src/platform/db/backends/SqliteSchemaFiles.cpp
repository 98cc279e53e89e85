/*
 * Finds out which database files a SQL text touches and remembers, for the whole process, which
 * files were reported damaged. A text is compiled but not run while an authorizer callback
 * collects schema names, and the list of main and attached files turns those names into paths.
 * After a failure, locateDamage narrows the suspects by that use, by marks already set and finally
 * by a quick check, then marks what it settles on. Marks are keyed by absolute path, shared by all
 * connections and not removed here. The handle must be set before a text can be analysed.
 */
#include "platform/db/backends/SqliteSchemaFiles.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace db {

namespace {

const QString MainSchema = QStringLiteral("main");
const QString TempSchema = QStringLiteral("temp");

// Files the engine reported damaged in this run, by absolute path.
QSet<QString>& damagedFiles()
{
    static QSet<QString> files;
    return files;
}

// One spelling per file: absolute, without repeated separators or "." and "..".
QString absolutePath(const QString& filePath)
{
    return QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
}

// Creating or dropping a table counts too: SQLite also reports it as an insert into or a delete
// from its schema table.
bool changesData(int action)
{
    return action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE;
}

void addOnce(QStringList& schemas, const char* schema)
{
    const QString name = QString::fromUtf8(schema);
    if (name.compare(TempSchema, Qt::CaseInsensitive) == 0) return;
    for (const QString& known : schemas)
        if (known.compare(name, Qt::CaseInsensitive) == 0) return;
    schemas.append(name);
}

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff gives 11, SQLITE_CORRUPT.
bool isDamageCode(int code)
{
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

} // namespace

SqliteSchemaFiles::SqliteSchemaFiles(const QString& mainFile, const QList<AttachedDatabase>& attached)
    : m_mainFile(absolutePath(mainFile)), m_attached(attached)
{
    for (AttachedDatabase& file : m_attached)
        file.filePath = absolutePath(file.filePath);
}

void SqliteSchemaFiles::setHandle(sqlite3* handle)
{
    m_handle = handle;
    // SQLite keeps this pointer while the authorizer is installed, so the object must stay alive
    // as long as statements are compiled on the handle.
    if (m_handle) sqlite3_set_authorizer(m_handle, &SqliteSchemaFiles::authorize, this);
}

int SqliteSchemaFiles::authorize(void* self, int action, const char* first, const char*, const char* schema,
                                 const char*)
{
    // Statements compiled outside useOf find no collector and pass unrecorded; the callback never
    // denies anything.
    Use* use = static_cast<SqliteSchemaFiles*>(self)->m_collecting;
    if (!use) return SQLITE_OK;
    if (action == SQLITE_ALTER_TABLE) { // the schema comes first here
        if (first) addOnce(use->written, first);
    } else if (schema) {
        addOnce(changesData(action) ? use->written : use->read, schema);
    }
    return SQLITE_OK;
}

SqliteSchemaFiles::Use SqliteSchemaFiles::useOf(const QString& sql)
{
    Use use;
    if (!m_handle) return use;
    m_collecting = &use;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // Only the first statement of the text is compiled, and it is never stepped, so no data
    // changes. The compile replaces the connection's last error, so a caller that needs that error
    // must read it first.
    sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &statement, nullptr);
    sqlite3_finalize(statement);
    m_collecting = nullptr;
    return use;
}

QStringList SqliteSchemaFiles::schemasChangedBy(const QString& sql)
{
    const Use use = useOf(sql);
    // INSERT INTO S.T with a SELECT from a main table gives S alone, since main is only read.
    if (!use.written.isEmpty()) return use.written;
    if (!use.read.isEmpty()) return use.read;
    return {MainSchema};
}

QString SqliteSchemaFiles::filePathOf(const QString& schema) const
{
    if (schema.compare(MainSchema, Qt::CaseInsensitive) == 0) return m_mainFile;
    for (const AttachedDatabase& attached : m_attached)
        if (attached.schema.compare(schema, Qt::CaseInsensitive) == 0) return attached.filePath;
    return {};
}

QStringList SqliteSchemaFiles::schemas() const
{
    QStringList names{MainSchema};
    for (const AttachedDatabase& attached : m_attached)
        names.append(attached.schema);
    return names;
}

bool SqliteSchemaFiles::isDamaged(const QString& schema) const
{
    const QString file = filePathOf(schema);
    return !file.isEmpty() && isDamagedFile(file);
}

QStringList SqliteSchemaFiles::damagedSchemas() const
{
    if (damagedFiles().isEmpty()) return {};
    QStringList damaged;
    for (const QString& schema : schemas())
        if (isDamaged(schema)) damaged.append(schema);
    return damaged;
}

bool SqliteSchemaFiles::isAttached(const QString& schema) const
{
    return m_handle && sqlite3_db_filename(m_handle, schema.toUtf8().constData()) != nullptr;
}

bool SqliteSchemaFiles::quickCheckFindsDamage(const QString& schema) const
{
    // A quote inside the name is doubled to stay part of the identifier; the argument 1 ends the
    // check at the first problem.
    const QByteArray text = "PRAGMA \"" + schema.toUtf8().replace('"', "\"\"") + "\".quick_check(1)";
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &statement, nullptr);
    bool healthy = code == SQLITE_OK;
    while (healthy && (code = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // A sound file yields the single row "ok"; other text ends the loop with code still at
        // SQLITE_ROW, which the return counts as damage.
        healthy = result && qstrcmp(result, "ok") == 0;
    }
    sqlite3_finalize(statement);
    return !healthy && (code == SQLITE_ROW || code == SQLITE_DONE || isDamageCode(code));
}

QStringList SqliteSchemaFiles::locateDamage(const QString& sql)
{
    QStringList found;
    if (m_attached.isEmpty()) {
        found = {MainSchema};
    } else {
        const Use use = useOf(sql);
        QStringList used = use.read;
        for (const QString& schema : use.written)
            if (!used.contains(schema, Qt::CaseInsensitive)) used.append(schema);
        if (used.size() == 1) {
            found = used;
        } else {
            const QStringList candidates = used.isEmpty() ? schemas() : used;
            for (const QString& schema : candidates) // a file known damaged explains it without a check
                if (isDamaged(schema)) found.append(schema);
            // Runs only when no candidate was already marked: with main and S used and S marked,
            // main is not checked.
            for (const QString& schema : found.isEmpty() ? candidates : QStringList())
                if (isAttached(schema) && quickCheckFindsDamage(schema)) found.append(schema);
        }
        if (found.isEmpty()) found = {MainSchema};
    }
    for (const QString& schema : found)
        markDamaged(filePathOf(schema));
    return found;
}

bool SqliteSchemaFiles::isDamagedFile(const QString& filePath)
{
    if (damagedFiles().isEmpty()) return false;
    return damagedFiles().contains(absolutePath(filePath));
}

void SqliteSchemaFiles::markDamaged(const QString& filePath)
{
    damagedFiles().insert(absolutePath(filePath));
}

} // namespace db
