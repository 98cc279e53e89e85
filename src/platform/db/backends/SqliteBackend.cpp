#include "platform/db/backends/SqliteBackend.h"

#include "platform/db/DbError.h"
#include "platform/db/backends/LocalTimeZone.h"
#include "platform/db/backends/SqliteExtensions.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/text/WallClock.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringDecoder>
#include <cstring>
#include <list>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace db {

namespace {

constexpr int busyTimeoutMs = 5000;

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("korvana-sqlite-%1").arg(counter.fetchAndAddRelaxed(1));
}

DbError lastError(sqlite3* handle)
{
    DbError error = sqliteError(sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)),
                                sqlite3_system_errno(handle));
    if (const char* file = sqlite3_db_filename(handle, "main"); file && *file)
        error.setFilePath(QString::fromUtf8(file));
    return error;
}

// "NVARCHAR(50)" -> String of 50; "DECIMAL(18,2)" -> BCD 18,2.
ColumnInfo columnFromDeclaredType(const QString& name, const QString& declared)
{
    ColumnInfo column;
    column.name = name;
    const QString type = declared.trimmed().toUpper();
    const qsizetype open = type.indexOf(QLatin1Char('('));
    const QString base = (open < 0 ? type : type.left(open)).trimmed();
    if (open >= 0) {
        const QStringList numbers = type.mid(open + 1).remove(QLatin1Char(')')).split(QLatin1Char(','));
        column.precision = numbers.value(0).trimmed().toInt();
        column.scale = numbers.value(1).trimmed().toInt();
    }
    struct Mapping
    {
        const char* name;
        FieldKind kind;
    };
    static const Mapping mappings[] = {
        {"SMALLINT", FieldKind::SmallInt},
        {"INT", FieldKind::Integer},
        {"INTEGER", FieldKind::Integer},
        {"TINYINT", FieldKind::Word},
        {"BIT", FieldKind::Boolean},
        {"BOOLEAN", FieldKind::Boolean},
        {"FLOAT", FieldKind::Float},
        {"REAL", FieldKind::Float},
        {"DOUBLE", FieldKind::Float},
        {"MONEY", FieldKind::Currency},
        {"SMALLMONEY", FieldKind::Currency},
        {"DECIMAL", FieldKind::BCD},
        {"NUMERIC", FieldKind::BCD},
        {"DATE", FieldKind::Date},
        {"TIME", FieldKind::Time},
        {"DATETIME", FieldKind::DateTime},
        {"SMALLDATETIME", FieldKind::DateTime},
        {"DATETIME2", FieldKind::DateTime},
        {"TIMESTAMP", FieldKind::DateTime},
        {"BIGINT", FieldKind::LargeInt},
        {"CHAR", FieldKind::String},
        {"NCHAR", FieldKind::String},
        {"VARCHAR", FieldKind::String},
        {"NVARCHAR", FieldKind::String},
        {"TEXT", FieldKind::Memo},
        {"NTEXT", FieldKind::Memo},
        {"MEMO", FieldKind::Memo},
        {"UNIQUEIDENTIFIER", FieldKind::String},
    };
    column.kind = FieldKind::Unknown;
    for (const Mapping& m : mappings)
        if (base == QLatin1String(m.name)) {
            column.kind = m.kind;
            break;
        }
    if (column.kind == FieldKind::String) {
        column.size = base == QLatin1String("UNIQUEIDENTIFIER") ? 38 : column.precision;
        if (column.size == 0 && open >= 0) // NVARCHAR(MAX)
            column.kind = FieldKind::Memo;
        column.precision = 0;
    }
    return column;
}

ColumnInfo describeColumn(sqlite3* handle, sqlite3_stmt* statement, int i)
{
    const QString name = QString::fromUtf8(sqlite3_column_name(statement, i));
    const char* declared = sqlite3_column_decltype(statement, i);
    ColumnInfo column = columnFromDeclaredType(name, declared ? QString::fromUtf8(declared) : QString());
    const char* table = sqlite3_column_table_name(statement, i);
    const char* origin = sqlite3_column_origin_name(statement, i);
    if (table && origin && isIntegerKind(column.kind)) {
        const char* type = nullptr;
        const char* collation = nullptr;
        int notNull = 0, primaryKey = 0, autoIncrement = 0;
        if (sqlite3_table_column_metadata(handle, sqlite3_column_database_name(statement, i), table, origin,
                                          &type, &collation, &notNull, &primaryKey,
                                          &autoIncrement) == SQLITE_OK &&
            autoIncrement) {
            column.kind = FieldKind::AutoInc;
            column.autoIncrement = true;
        }
    }
    return column;
}

// An expression without a declared type takes the kind of its first value.
FieldKind kindOfStorage(int storage)
{
    switch (storage) {
    case SQLITE_INTEGER:
        return FieldKind::LargeInt;
    case SQLITE_FLOAT:
        return FieldKind::Float;
    case SQLITE_BLOB:
        return FieldKind::Memo;
    default:
        return FieldKind::String;
    }
}

int digits(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// "yyyy-mm-dd[ hh:mm[:ss[.zzz]]]" split without the cost of a general parser;
// false for texts of another form.
bool splitDateTime(const char* p, int n, QDate& date, QTime& time)
{
    if (n < 10 || p[4] != '-' || p[7] != '-') return false;
    date = QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
    if (n == 10) {
        time = QTime(0, 0);
        return true;
    }
    if (n < 16 || (p[10] != ' ' && p[10] != 'T') || p[13] != ':') return false;
    const int second = n >= 19 && p[16] == ':' ? digits(p + 17, 2) : 0;
    const int ms = n >= 23 && p[19] == '.' ? digits(p + 20, 3) : 0;
    time = QTime(digits(p + 11, 2), digits(p + 14, 2), second, ms < 0 ? 0 : ms);
    return date.isValid() && time.isValid();
}

QDateTime parseDateTimeText(const char* p, int n)
{
    return text::wallClockFromIsoText(QString::fromUtf8(p, n));
}

// Wall-clock date-times of one fetch by their date and time: stored values
// repeat (dates at midnight, stamps of one batch), so equal values are made
// once and copied.
class DateTimeMemo
{
public:
    QDateTime dateTime(const char* p, int n)
    {
        QDate date;
        QTime time;
        if (!splitDateTime(p, n, date, time)) return parseDateTimeText(p, n);
        if (!date.isValid()) return {};
        const qint64 key = date.toJulianDay() * 86400000 + time.msecsSinceStartOfDay();
        if (!m_entries) m_entries = std::make_unique<Entry[]>(size);
        Entry& entry = m_entries[(quint64(key) * 0x9E3779B97F4A7C15ull) >> (64 - sizeBits)];
        if (!entry.value.isValid() || entry.key != key) {
            entry.key = key;
            entry.value = text::wallClock(date, time);
        }
        return entry.value;
    }

private:
    static constexpr int sizeBits = 9;
    static constexpr std::size_t size = std::size_t(1) << sizeBits;
    struct Entry
    {
        qint64 key = 0;
        QDateTime value;
    };
    std::unique_ptr<Entry[]> m_entries;
};

// Stored text as it was written: a byte-order mark at its start stays
// (QString::fromUtf8 drops it).
QString storedText(const char* p, int n)
{
    if (n < 3 || quint8(p[0]) != 0xEF || quint8(p[1]) != 0xBB || quint8(p[2]) != 0xBF)
        return QString::fromUtf8(p, n);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(p, n));
}

// A QVariant holding the text, moved in: Qt 6.4's QVariant copies a QString
// (one atomic reference taken, and one dropped with the temporary).
QVariant textVariant(QString&& text)
{
    QVariant v{QMetaType::fromType<QString>()};
    static_cast<QString*>(v.data())->swap(text);
    return v;
}

// Short texts of one column by their bytes: codes and names repeat down a
// column, and equal texts then share one string instead of each taking its
// own. A column whose texts do not repeat (a window of lookups mostly
// missing) skips the memo for a while and then tries it again.
class TextMemo
{
public:
    QVariant text(const char* p, int n)
    {
        if (n > maxBytes || skipping()) return textVariant(storedText(p, n));
        quint32 hash = 2166136261u;
        for (int i = 0; i < n; ++i)
            hash = (hash ^ quint8(p[i])) * 16777619u;
        if (!m_entries) m_entries = std::make_unique<Entry[]>(size);
        Entry& entry = m_entries[hash & (size - 1)];
        countLookup();
        if (entry.bytes == n && std::memcmp(entry.data, p, size_t(n)) == 0) {
            ++m_hits;
            return QVariant(entry.value);
        }
        entry.bytes = n;
        std::memcpy(entry.data, p, size_t(n));
        QString value = storedText(p, n);
        entry.value = value;
        return textVariant(std::move(value));
    }

private:
    static constexpr int maxBytes = 24;
    static constexpr std::size_t size = 256;
    static constexpr int window = 1024;        // lookups judged together
    static constexpr int skippedTexts = 16384; // texts made without the memo after a poor window
    struct Entry
    {
        int bytes = -1;
        char data[maxBytes];
        QString value;
    };

    bool skipping()
    {
        if (m_skip == 0) return false;
        --m_skip;
        return true;
    }
    void countLookup()
    {
        if (++m_lookups < window) return;
        if (m_hits * 8 < window) m_skip = skippedTexts;
        m_lookups = m_hits = 0;
    }

    std::unique_ptr<Entry[]> m_entries;
    int m_lookups = 0;
    int m_hits = 0;
    int m_skip = 0;
};

// What one fetch keeps to make equal values once.
struct FetchMemo
{
    explicit FetchMemo(int columns) : texts(size_t(columns)) {}
    DateTimeMemo dateTimes;
    std::vector<TextMemo> texts; // by column
};

QDate parseDate(const char* p, int n)
{
    QDate date;
    QTime time;
    return splitDateTime(p, n, date, time) ? date : parseDateTimeText(p, n).date();
}

QTime parseTime(const char* p, int n)
{
    if (n >= 8 && p[2] == ':' && p[5] == ':') return QTime(digits(p, 2), digits(p + 3, 2), digits(p + 6, 2));
    QDate date;
    QTime time;
    return splitDateTime(p, n, date, time) ? time : parseDateTimeText(p, n).time();
}

QVariant integerValue(FieldKind kind, sqlite3_int64 v)
{
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
        return QVariant(int(v));
    case FieldKind::Boolean:
        return QVariant(v != 0);
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
        return QVariant(double(v));
    case FieldKind::String:
    case FieldKind::Memo:
        return textVariant(QString::number(v));
    default:
        return QVariant(qlonglong(v));
    }
}

QVariant textValue(FieldKind kind, const char* p, int n, DateTimeMemo& dateTimes)
{
    switch (kind) {
    case FieldKind::Date:
        return QVariant(parseDate(p, n));
    case FieldKind::DateTime:
        return QVariant(dateTimes.dateTime(p, n));
    case FieldKind::Time:
        return QVariant(parseTime(p, n));
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::Unknown:
        return textVariant(storedText(p, n));
    default: {
        QVariant v(storedText(p, n));
        v.convert(fieldKindMetaType(kind));
        return v;
    }
    }
}

// One column of the current row, read through its value object: one
// sqlite3_column_* call per column (each takes the connection's mutex and
// checks for a failed allocation), the rest plain reads of the value.
// The value object is not protected by a mutex: a connection is used by
// one thread at a time.
QVariant columnValue(sqlite3_stmt* statement, int i, FieldKind kind, FetchMemo& memo)
{
    sqlite3_value* value = sqlite3_column_value(statement, i);
    const auto text = [value] { return reinterpret_cast<const char*>(sqlite3_value_text(value)); };
    if (kind == FieldKind::String || kind == FieldKind::Memo) { // text whatever its storage class
        const char* p = text();
        return p ? memo.texts[size_t(i)].text(p, sqlite3_value_bytes(value)) : QVariant();
    }
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return integerValue(kind, sqlite3_value_int64(value));
    case SQLITE_FLOAT: {
        const double v = sqlite3_value_double(value);
        if (isIntegerKind(kind) || kind == FieldKind::Boolean) return integerValue(kind, sqlite3_int64(v));
        return QVariant(v);
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_value_blob(value);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_value_bytes(value)));
    }
    default: {
        const char* p = text();
        return textValue(kind, p, sqlite3_value_bytes(value), memo.dateTimes);
    }
    }
}

void bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(statement, index, value.toDouble());
        return;
    case QMetaType::QDate:
        break;
    case QMetaType::QDateTime: {
        const QByteArray text =
            value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    const QByteArray text = value.metaType().id() == QMetaType::QDate
                                ? value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8()
                                : value.toString().toUtf8();
    sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Stops a statement that runs past its time-out.
struct Deadline
{
    QElapsedTimer timer;
    qint64 limitMs;
    static int check(void* self)
    {
        auto* d = static_cast<Deadline*>(self);
        return d->timer.elapsed() > d->limitMs ? 1 : 0;
    }
};

// A statement that changes the schema: never kept, and the kept statements are
// dropped once it has run.
bool changesSchema(const QString& sql)
{
    static const char* const keywords[] = {"CREATE", "DROP",   "ALTER",  "ATTACH",
                                           "DETACH", "VACUUM", "REINDEX"};
    const QStringView text = QStringView(sql).trimmed();
    for (const char* keyword : keywords)
        if (text.startsWith(QLatin1String(keyword), Qt::CaseInsensitive)) return true;
    return false;
}

// The file begins with SQLite's header text (read from its start).
bool startsAsSqliteFile(QFile& file)
{
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

// A file with content that does not begin as a SQLite database.
bool holdsOtherThanSqlite(const QString& filePath)
{
    QFile file(filePath);
    return file.size() > 0 && file.open(QIODevice::ReadOnly) && !startsAsSqliteFile(file);
}

} // namespace

// Prepared statements of one connection, kept by their text for reuse, the
// least recently used dropped first. A statement is taken out while it runs
// and put back reset with its bindings cleared, so that a kept statement never
// holds a read transaction open and a statement that runs inside another one
// of the same text gets its own.
class SqliteStatementCache
{
public:
    static constexpr std::size_t capacity = 32;

    SqliteStatementCache() = default;
    ~SqliteStatementCache() { clear(); }
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    // The kept statement of this text, or null.
    sqlite3_stmt* take(const QString& sql)
    {
        const auto found = m_index.constFind(sql);
        if (found == m_index.cend()) return nullptr;
        const auto entry = *found;
        sqlite3_stmt* statement = entry->statement;
        m_index.erase(found);
        m_entries.erase(entry);
        return statement;
    }

    void put(const QString& sql, sqlite3_stmt* statement)
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (m_index.contains(sql)) {
            sqlite3_finalize(statement);
            return;
        }
        m_entries.push_front({sql, statement});
        m_index.insert(sql, m_entries.begin());
        if (m_entries.size() > capacity) {
            m_index.remove(m_entries.back().sql);
            sqlite3_finalize(m_entries.back().statement);
            m_entries.pop_back();
        }
    }

    void clear()
    {
        for (const Entry& entry : m_entries)
            sqlite3_finalize(entry.statement);
        m_entries.clear();
        m_index.clear();
    }

private:
    struct Entry
    {
        QString sql;
        sqlite3_stmt* statement;
    };
    std::list<Entry> m_entries; // most recently used first
    QHash<QString, std::list<Entry>::iterator> m_index;
};

namespace {

// One statement while it runs: taken from the cache or prepared, and given
// back to the cache when done. A statement that failed is finalized instead.
class Statement
{
public:
    Statement(sqlite3* handle, SqliteStatementCache& cache, const QString& sql)
        : m_handle(handle), m_cache(cache), m_sql(sql), m_statement(cache.take(sql))
    {
        if (m_statement) return;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement, nullptr) !=
            SQLITE_OK)
            throw lastError(handle);
        m_changesSchema = changesSchema(sql);
    }
    ~Statement()
    {
        if (!m_statement) return; // the text held no statement
        if (m_failed || m_changesSchema)
            sqlite3_finalize(m_statement);
        else
            m_cache.put(m_sql, m_statement);
        if (m_changesSchema) m_cache.clear();
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_statement; }

    // False when done; throws on an error.
    bool step()
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        m_failed = true;
        throw lastError(m_handle);
    }

private:
    sqlite3* m_handle;
    SqliteStatementCache& m_cache;
    const QString m_sql; // a copy: callers may pass a temporary
    sqlite3_stmt* m_statement = nullptr;
    bool m_changesSchema = false;
    bool m_failed = false;
};

// Columns are described once the first step has run: a kept statement that
// SQLite compiled again after a schema change has its new columns only then.
void fetchAll(sqlite3* handle, Statement& statement, ResultSet& result)
{
    sqlite3_stmt* s = statement.get();
    bool hasRow = statement.step();
    const int count = sqlite3_column_count(s);
    QList<FieldKind> kinds;
    for (int i = 0; i < count; ++i) {
        ColumnInfo column = describeColumn(handle, s, i);
        if (hasRow && column.kind == FieldKind::Unknown && sqlite3_column_type(s, i) != SQLITE_NULL)
            column.kind = kindOfStorage(sqlite3_column_type(s, i));
        kinds.append(column.kind);
        result.columns.append(std::move(column));
    }
    result.rows.setWidth(count);
    FetchMemo memo(count);
    for (; hasRow; hasRow = statement.step()) {
        QVariant* values = result.rows.append();
        for (int i = 0; i < count; ++i) // the row's values are null and own nothing: built over them
            new (&values[i]) QVariant(columnValue(s, i, kinds[i], memo));
    }
}

} // namespace

SqliteBackend::SqliteBackend(const QString& filePath, const QList<AttachedDatabase>& attached)
    : m_filePath(filePath), m_attached(attached), m_files(filePath, attached),
      m_connectionName(nextConnectionName()), m_statements(std::make_unique<SqliteStatementCache>())
{
}

SqliteBackend::~SqliteBackend()
{
    close();
}

const SqlDialect& SqliteBackend::dialect() const
{
    return SqlDialect::sqlite();
}

void SqliteBackend::checkDatabaseFile(const QString& filePath)
{
    const QFileInfo info(filePath);
    if (!info.absoluteDir().exists())
        throw DbError(DbErrorKind::Configuration, QStringLiteral("Veritabanı klasörü bulunamadı: %1")
                                                      .arg(QDir::toNativeSeparators(info.absolutePath())));
    if (!info.exists() || info.size() == 0) return;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(
            DbErrorKind::Configuration,
            QStringLiteral("Veritabanı dosyası okunamıyor: %1").arg(QDir::toNativeSeparators(filePath)));
    if (!startsAsSqliteFile(file)) {
        if (isDamagedFile(filePath)) throw damagedFileError(filePath);
        // SQLite's own text; the operator's message comes from the failure's kind and file.
        DbError error = sqliteError(SQLITE_NOTADB, QStringLiteral("file is not a database"));
        error.setFilePath(filePath);
        throw error;
    }
}

bool SqliteBackend::isDamagedFile(const QString& filePath)
{
    return SqliteSchemaFiles::isDamagedFile(filePath);
}

DbError SqliteBackend::damagedFileError(const QString& filePath)
{
    DbError error(DbErrorKind::Damaged,
                  QStringLiteral("database disk image is malformed"), {},
                  SQLITE_CORRUPT);
    error.setFilePath(filePath);
    return error;
}

DbError SqliteBackend::lastError() const
{
    return db::lastError(m_handle);
}

void SqliteBackend::keepDamagedFileUntouched()
{
    if (!m_handle) return;
    sqlite3_wal_autocheckpoint(m_handle, 0);
    sqlite3_db_config(m_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void SqliteBackend::checkpointHealthyFiles()
{
    for (const QString& schema : m_files.schemas())
        if (!m_files.isDamaged(schema))
            sqlite3_wal_checkpoint_v2(m_handle, schema.toUtf8().constData(), SQLITE_CHECKPOINT_PASSIVE,
                                      nullptr, nullptr);
}

void SqliteBackend::noteFailure(DbError& error, const QString& sql)
{
    if (!isOpen() || !isFileStateKind(error.kind())) return;
    if (error.kind() == DbErrorKind::Damaged) {
        error.setFilePath(m_files.filePathOf(m_files.locateDamage(sql).first()));
        keepDamagedFileUntouched();
        return;
    }
    const SqliteSchemaFiles::Use use = m_files.useOf(sql);
    const QStringList& used = use.written.isEmpty() ? use.read : use.written;
    error.setFilePath(m_files.filePathOf(used.size() == 1 ? used.first() : QStringLiteral("main")));
}

void SqliteBackend::refuseWritesToDamagedFiles(const QString& sql)
{
    if (m_files.damagedSchemas().isEmpty()) return;
    for (const QString& schema : m_files.schemasChangedBy(sql))
        if (m_files.isDamaged(schema)) throw damagedFileError(m_files.filePathOf(schema));
}

void SqliteBackend::open()
{
    if (isOpen()) return;
    checkDatabaseFile(m_filePath);
    pinLocalTimeZone();
    for (const AttachedDatabase& attached : m_attached)
        if (!holdsOtherThanSqlite(attached.filePath)) checkDatabaseFile(attached.filePath);
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_database.setDatabaseName(m_filePath);
    m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!m_database.open()) {
        const QString text = m_database.lastError().text();
        close();
        throw DbError(DbErrorKind::Connection, text);
    }
    m_handle = *static_cast<sqlite3* const*>(m_database.driver()->handle().constData());
    m_files.setHandle(m_handle);
    try {
        if (!registerSqliteExtensions(m_handle)) throw lastError();
        if (!m_files.damagedSchemas().isEmpty()) keepDamagedFileUntouched();
        runPlain(QStringLiteral("PRAGMA journal_mode=WAL"));
        runPlain(QStringLiteral("PRAGMA foreign_keys=ON"));
        attachDatabases();
    } catch (...) {
        close();
        throw;
    }
}

void SqliteBackend::attachDatabases()
{
    m_unattached.clear();
    for (const AttachedDatabase& attached : m_attached) {
        const QString file = m_files.filePathOf(attached.schema);
        try {
            // A side file the program made that no longer reads as SQLite is damaged.
            if (holdsOtherThanSqlite(file)) throw damagedFileError(file);
            runUnnoted(QStringLiteral("ATTACH DATABASE %1 AS %2")
                           .arg(SqlDialect::quoted(attached.filePath), attached.schema));
        } catch (DbError& error) {
            if (error.kind() != DbErrorKind::Damaged) {
                if (isFileStateKind(error.kind())) error.setFilePath(file);
                throw;
            }
            // The main file and the other side files work on without it.
            SqliteSchemaFiles::markDamaged(file);
            m_unattached.append(attached.schema);
            continue;
        }
        if (m_files.isDamaged(attached.schema)) keepDamagedFileUntouched();
    }
}

void SqliteBackend::refuseStatementsOnUnattachedFiles(const QString& sql) const
{
    for (const QString& schema : m_unattached) {
        const QRegularExpression named(QStringLiteral("\\b%1\\s*\\.").arg(schema),
                                       QRegularExpression::CaseInsensitiveOption);
        if (named.match(sql).hasMatch()) throw damagedFileError(m_files.filePathOf(schema));
    }
}

void SqliteBackend::close()
{
    m_statements->clear(); // the handle cannot close while statements are left
    if (m_handle && !m_files.damagedSchemas().isEmpty()) {
        keepDamagedFileUntouched();
        checkpointHealthyFiles();
    }
    m_files.setHandle(nullptr);
    m_handle = nullptr;
    if (m_database.isValid()) {
        m_database.close();
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool SqliteBackend::isOpen() const
{
    return m_handle != nullptr;
}

QString SqliteBackend::databaseName() const
{
    return QFileInfo(m_filePath).fileName();
}

void SqliteBackend::runUnnoted(const QString& sql)
{
    Statement statement(m_handle, *m_statements, sql);
    while (statement.step()) {
    }
}

void SqliteBackend::runPlain(const QString& sql)
{
    try {
        runUnnoted(sql);
    } catch (DbError& error) {
        noteFailure(error, sql);
        throw;
    }
}

ResultSet SqliteBackend::run(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    if (!isOpen()) throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"));
    Deadline deadline{QElapsedTimer(), qint64(timeoutSeconds) * 1000};
    if (timeoutSeconds > 0) {
        deadline.timer.start();
        sqlite3_progress_handler(m_handle, 10000, &Deadline::check, &deadline);
    }
    struct ProgressReset
    {
        sqlite3* handle;
        ~ProgressReset() { sqlite3_progress_handler(handle, 0, nullptr, nullptr); }
    } reset{m_handle};

    ResultSet result;
    result.rowsAffected = 0;
    runStatements(sql, params, result);
    return result;
}

void SqliteBackend::runStatements(const QString& sql, const QVariantList& params, ResultSet& result)
{
    int nextParam = 0;
    const QStringList statements = dialect().splitBatch(dialect().adaptFixedStatement(sql));
    for (const QString& text : statements)
        runStatement(text, params, nextParam, result);
}

void SqliteBackend::runStatement(const QString& text, const QVariantList& params, int& nextParam,
                                 ResultSet& result)
{
    std::optional<Statement> statement;
    try {
        statement.emplace(m_handle, *m_statements, text);
    } catch (DbError& error) {
        if (!isFileStateKind(error.kind())) refuseStatementsOnUnattachedFiles(text);
        noteFailure(error, text);
        throw;
    }
    const bool mayWrite = sqlite3_stmt_readonly(statement->get()) == 0;
    if (mayWrite) refuseWritesToDamagedFiles(text);
    const int wanted = sqlite3_bind_parameter_count(statement->get());
    for (int p = 1; p <= wanted; ++p)
        bindValue(statement->get(), p, params.value(nextParam++));
    try {
        if (sqlite3_column_count(statement->get()) > 0 && !result.hasColumns()) {
            fetchAll(m_handle, *statement, result);
        } else {
            while (statement->step()) {
            }
            if (mayWrite) result.rowsAffected = sqlite3_changes(m_handle);
        }
    } catch (DbError& error) {
        noteFailure(error, text);
        throw;
    }
}

ResultSet SqliteBackend::query(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    return run(sql, params, timeoutSeconds);
}

qint64 SqliteBackend::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    return run(sql, params, timeoutSeconds).rowsAffected;
}

void SqliteBackend::beginTransaction()
{
    runPlain(QStringLiteral("BEGIN"));
    m_damagedAtBegin = m_files.damagedSchemas();
}

namespace {

// While it lives, a busy database fails at once instead of being waited for.
class BusyWaitSuspended
{
public:
    explicit BusyWaitSuspended(sqlite3* handle) : m_handle(handle) { sqlite3_busy_timeout(m_handle, 0); }
    ~BusyWaitSuspended() { sqlite3_busy_timeout(m_handle, busyTimeoutMs); }
    BusyWaitSuspended(const BusyWaitSuspended&) = delete;
    BusyWaitSuspended& operator=(const BusyWaitSuspended&) = delete;

private:
    sqlite3* m_handle;
};

} // namespace

void SqliteBackend::claimMainWriteLock()
{
    if (m_files.isDamaged(QStringLiteral("main"))) throw damagedFileError(m_filePath);
    // Rewriting the header's own value is the one write that changes no data;
    // BEGIN IMMEDIATE would lock every attached file as well.
    qint64 value = 0;
    {
        Statement version(m_handle, *m_statements, QStringLiteral("PRAGMA main.user_version"));
        if (version.step()) value = sqlite3_column_int64(version.get(), 0);
    }
    runPlain(QStringLiteral("PRAGMA main.user_version = %1").arg(value));
}

std::optional<DbError> SqliteBackend::tryBeginWriteTransaction()
{
    if (!isOpen()) throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"));
    const BusyWaitSuspended noWait(m_handle);
    runPlain(QStringLiteral("BEGIN"));
    try {
        claimMainWriteLock();
    } catch (const DbError& error) {
        rollback();
        if (error.kind() == DbErrorKind::Busy) return error;
        throw;
    }
    m_damagedAtBegin = m_files.damagedSchemas();
    return std::nullopt;
}

std::optional<DbError> SqliteBackend::tryExecute(const QString& sql)
{
    if (!isOpen()) throw DbError(DbErrorKind::Connection, QStringLiteral("connection is not open"));
    const BusyWaitSuspended noWait(m_handle);
    try {
        execute(sql, {}, -1);
    } catch (const DbError& error) {
        if (error.kind() == DbErrorKind::Busy) return error;
        throw;
    }
    return std::nullopt;
}

void SqliteBackend::commit()
{
    // A file found damaged since the transaction began may hold its earlier
    // writes; the engine may have ended the transaction already.
    for (const QString& schema : isOpen() ? m_files.damagedSchemas() : QStringList())
        if (!m_damagedAtBegin.contains(schema) &&
            (sqlite3_get_autocommit(m_handle) ||
             sqlite3_txn_state(m_handle, schema.toUtf8().constData()) == SQLITE_TXN_WRITE)) {
            rollback();
            throw damagedFileError(m_files.filePathOf(schema));
        }
    runPlain(QStringLiteral("COMMIT"));
}

void SqliteBackend::rollback()
{
    // The engine may have rolled back already (a damaged page, a full disk).
    if (isOpen() && sqlite3_get_autocommit(m_handle)) return;
    runPlain(QStringLiteral("ROLLBACK"));
}

} // namespace db
