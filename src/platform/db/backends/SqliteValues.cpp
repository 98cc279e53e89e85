#include "platform/db/backends/SqliteValues_p.h"

#include "platform/text/Utf8Text.h"
#include "platform/text/WallClock.h"

#include <QDateTime>
#include <QStringDecoder>
#include <cstring>
#include <sqlite3.h>

namespace db {

namespace {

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

// The wall-clock date-time of a stored text.
QDateTime dateTimeFromText(const char* p, int n)
{
    QDate date;
    QTime time;
    if (!splitDateTime(p, n, date, time)) return parseDateTimeText(p, n);
    return date.isValid() ? text::wallClock(date, time) : QDateTime();
}

// Wall-clock date-times of one fetch by their stored text: stored values
// repeat (dates at midnight, stamps of one batch), so a text seen before
// gives its value again without being parsed.
class DateTimeMemo
{
public:
    QDateTime dateTime(const char* p, int n)
    {
        if (n > maxBytes) return dateTimeFromText(p, n);
        quint64 words[keyWords] = {};
        std::memcpy(words, p, size_t(n));
        if (!m_entries) m_entries = std::make_unique<Entry[]>(size);
        Entry& entry = m_entries[(slotKey(p, n) * 0x9E3779B97F4A7C15ull) >> (64 - sizeBits)];
        if (entry.bytes != n || std::memcmp(entry.words, words, sizeof words) != 0) {
            entry.bytes = n;
            std::memcpy(entry.words, words, sizeof words);
            entry.value = dateTimeFromText(p, n);
        }
        return entry.value;
    }

private:
    // Milliseconds that grow with the stored date and time (months taken as
    // 31 days): values a second or a day apart are steps of one number, which
    // the multiplication spreads evenly over the table. Only the slot depends
    // on it; the text itself tells whether the entry is this value.
    static quint64 slotKey(const char* p, int n)
    {
        const auto number = [p](int at, int digits) {
            quint64 value = 0;
            for (int i = at; i < at + digits; ++i)
                value = value * 10 + quint64(p[i] - '0');
            return value;
        };
        if (n < 10) return number(0, n);
        quint64 key = ((number(0, 4) * 12 + number(5, 2)) * 31 + number(8, 2)) * 86400000;
        if (n >= 16) key += (number(11, 2) * 60 + number(14, 2)) * 60000;
        if (n >= 19) key += number(17, 2) * 1000;
        if (n >= 23) key += number(20, 3);
        return key;
    }

    static constexpr int keyWords = 3;
    static constexpr int maxBytes = keyWords * 8; // "yyyy-mm-dd hh:mm:ss.zzz" fits
    static constexpr int sizeBits = 9;
    static constexpr std::size_t size = std::size_t(1) << sizeBits;
    struct Entry
    {
        int bytes = -1; // of the text; -1 while unused
        quint64 words[keyWords];
        QDateTime value;
    };
    std::unique_ptr<Entry[]> m_entries;
};

// Stored text as it was written: a byte-order mark at its start stays
// (QString::fromUtf8 drops it).
QString storedText(const char* p, int n)
{
    if (n < 3 || quint8(p[0]) != 0xEF || quint8(p[1]) != 0xBB || quint8(p[2]) != 0xBF)
        return text::fromUtf8(p, n);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(p, n));
}

// A QVariant holding the text, moved in: Qt 6.4's QVariant copies a QString
// (one atomic reference taken, and one dropped with the temporary). It is
// made holding a null text, whose copy takes no reference, and its own
// (unshared) text is swapped with this one.
QVariant textVariant(QString&& text)
{
    QVariant v{QString()};
    static_cast<QString*>(const_cast<void*>(v.constData()))->swap(text);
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

} // namespace

void bindSqliteValue(sqlite3_stmt* statement, int index, const QVariant& value)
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

struct SqliteRowReader::Memo : FetchMemo
{
    using FetchMemo::FetchMemo;
};

namespace {

QList<ColumnInfo> describeColumns(sqlite3* handle, sqlite3_stmt* statement, int count)
{
    QList<ColumnInfo> columns;
    columns.reserve(count);
    for (int i = 0; i < count; ++i)
        columns.append(describeColumn(handle, statement, i));
    return columns;
}

} // namespace

SqliteRowReader::SqliteRowReader(sqlite3* handle, sqlite3_stmt* statement, bool hasRow,
                                 SqliteColumnMemo* memo)
    : m_statement(statement)
{
    const int count = sqlite3_column_count(statement);
    const int compiledAt = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (memo && memo->compiledAt == compiledAt && memo->columns.size() == count) {
        m_columns = memo->columns;
    } else {
        m_columns = describeColumns(handle, statement, count);
        if (memo) *memo = {m_columns, compiledAt};
    }
    m_kinds.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Read through the constant list: a shared list is copied only when a kind changes.
        if (hasRow && std::as_const(m_columns)[i].kind == FieldKind::Unknown &&
            sqlite3_column_type(statement, i) != SQLITE_NULL)
            m_columns[i].kind = kindOfStorage(sqlite3_column_type(statement, i));
        m_kinds.push_back(std::as_const(m_columns)[i].kind);
    }
    m_memo = std::make_unique<Memo>(count);
}

SqliteRowReader::~SqliteRowReader() = default;

void SqliteRowReader::readRow(RowStore& rows)
{
    QVariant* values = rows.append();
    const int count = int(m_kinds.size());
    for (int i = 0; i < count; ++i) // the row's values are null and own nothing: built over them
        new (&values[i]) QVariant(columnValue(m_statement, i, m_kinds[size_t(i)], *m_memo));
}

} // namespace db
