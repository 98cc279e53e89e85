#include "platform/db/backends/SqliteExtensions.h"

#include "platform/db/sql/SqliteDialect.h"
#include "platform/text/TurkishText.h"

#include <QDateTime>
#include <QUuid>
#include <optional>
#include <string>
#include <vector>

// The same registration serves the program and the loadable extension; the
// extension reaches SQLite through the routines the loading tool hands it.
#ifdef KORVANA_SQLITE_LOADABLE
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

namespace db {

// The value KEEPVALUE(x) last noted on a connection, for KEPTVALUE() to give
// back: a statement that reads and changes a row in one step (a counter's
// UPDATE) hands the value it read on without a second lookup of the row.
struct SqliteKeptValue
{
    // An integer (a counter's number) is kept as it is, any other value as a copy.
    std::optional<sqlite3_int64> integer;
    sqlite3_value* value = nullptr;
    ~SqliteKeptValue() { sqlite3_value_free(value); }
};

namespace {

// The bytes of a text without its trailing blanks.
int bytesWithoutTrailingBlanks(const void* data, int bytes)
{
    const char* chars = static_cast<const char*>(data);
    while (bytes > 0 && chars[bytes - 1] == ' ')
        --bytes;
    return bytes;
}

int turkishCollation(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return text::turkishCompareCaseInsensitiveUtf8(
        static_cast<const char*>(a), bytesWithoutTrailingBlanks(a, lengthA), static_cast<const char*>(b),
        bytesWithoutTrailingBlanks(b, lengthB));
}

QString textArgument(sqlite3_value* value)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
}

void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void getDate(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}

// LEN ignores trailing blanks, as on SQL Server.
void len(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QString text = textArgument(argv[0]);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    sqlite3_result_int(context, int(text.size()));
}

void newId(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

template <QString (*convert)(const QString&)> void casing(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, convert(textArgument(argv[0])));
}

QString upper(const QString& s)
{
    return text::turkishUpper(s);
}

QString lower(const QString& s)
{
    return text::turkishLower(s);
}

// LIKE with the case folding of the Turkish collation ("i"/"İ", "ı"/"I"):
// SQLite's own folds ASCII letters only.
char32_t folded(char32_t c)
{
    if (c <= 0xFFFF) return text::turkishLower(QChar(char16_t(c))).unicode();
    return QChar::toLower(c);
}

std::u32string codePoints(sqlite3_value* value)
{
    const QList<uint> ucs4 = textArgument(value).toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

std::u32string foldedText(sqlite3_value* value)
{
    std::u32string out = codePoints(value);
    for (char32_t& c : out)
        c = folded(c);
    return out;
}

struct LikeToken
{
    enum Kind
    {
        Literal,
        AnyRun,
        AnyOne
    } kind;
    char32_t c; // folded
};

// The pattern as tokens; none when it ends in a lone escape (matches nothing, as in SQLite).
std::optional<std::vector<LikeToken>> likeTokens(const std::u32string& pattern,
                                                 std::optional<char32_t> escape)
{
    std::vector<LikeToken> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (escape && c == *escape) {
            if (++i == pattern.size()) return std::nullopt;
            tokens.push_back({LikeToken::Literal, folded(pattern[i])});
        } else if (c == U'%') {
            tokens.push_back({LikeToken::AnyRun, c});
        } else if (c == U'_') {
            tokens.push_back({LikeToken::AnyOne, c});
        } else {
            tokens.push_back({LikeToken::Literal, folded(c)});
        }
    }
    return tokens;
}

// Greedy match, going back to the last "%" on a mismatch.
bool likeMatches(const std::vector<LikeToken>& pattern, const std::u32string& text)
{
    std::size_t p = 0, t = 0;
    std::optional<std::size_t> run; // the last "%" and the text position it stood at
    std::size_t runText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p].kind == LikeToken::AnyRun) {
            run = p++;
            runText = t;
        } else if (p < pattern.size() && (pattern[p].kind == LikeToken::AnyOne || pattern[p].c == text[t])) {
            ++p;
            ++t;
        } else if (run) {
            p = *run + 1;
            t = ++runText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p].kind == LikeToken::AnyRun)
        ++p;
    return p == pattern.size();
}

// like(pattern, text[, escape]): "text LIKE pattern [ESCAPE escape]".
void turkishLike(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    std::optional<char32_t> escape;
    if (argc == 3) {
        const std::u32string e = codePoints(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.front();
    }
    const auto pattern = likeTokens(codePoints(argv[0]), escape);
    sqlite3_result_int(context, pattern && likeMatches(*pattern, foldedText(argv[1])));
}

void destroyKeptValue(void* kept)
{
    delete static_cast<SqliteKeptValue*>(kept);
}

// KEEPVALUE(x): notes x and returns it.
void keepValue(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto* kept = static_cast<SqliteKeptValue*>(sqlite3_user_data(context));
    sqlite3_value* copy = nullptr;
    if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER) {
        copy = sqlite3_value_dup(argv[0]);
        if (!copy) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    sqlite3_value_free(kept->value);
    kept->value = copy;
    kept->integer = copy ? std::nullopt : std::optional(sqlite3_value_int64(argv[0]));
    sqlite3_result_value(context, argv[0]);
}

// KEPTVALUE(): the value last noted (NULL when none).
void keptValue(sqlite3_context* context, int, sqlite3_value**)
{
    const auto* kept = static_cast<const SqliteKeptValue*>(sqlite3_user_data(context));
    if (kept->integer)
        sqlite3_result_int64(context, *kept->integer);
    else if (kept->value)
        sqlite3_result_value(context, kept->value);
    else
        sqlite3_result_null(context);
}

bool registerKeptValue(sqlite3* handle, SqliteKeptValue** slot)
{
    auto* kept = new SqliteKeptValue;
    // The slot goes with KEEPVALUE (also when its registration fails).
    if (sqlite3_create_function_v2(handle, "KEEPVALUE", 1, SQLITE_UTF8, kept, keepValue, nullptr, nullptr,
                                   destroyKeptValue) != SQLITE_OK)
        return false;
    if (slot) *slot = kept;
    return sqlite3_create_function_v2(handle, "KEPTVALUE", 0, SQLITE_UTF8, kept, keptValue, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

struct FunctionRow
{
    const char* name;
    int arguments;
    bool deterministic;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
};

const FunctionRow functions[] = {
    {"GETDATE", 0, false, getDate},    {"LEN", 1, true, len},
    {"NEWID", 0, false, newId},        {"UPPER", 1, true, casing<upper>},
    {"LOWER", 1, true, casing<lower>}, {"LIKE", 2, true, turkishLike},
    {"LIKE", 3, true, turkishLike},
};

} // namespace

bool registerSqliteExtensions(sqlite3* handle, SqliteKeptValue** kept)
{
    bool ok = sqlite3_create_collation(handle, SqliteDialect::textCollation, SQLITE_UTF8, nullptr,
                                       turkishCollation) == SQLITE_OK;
    for (const FunctionRow& row : functions) {
        const int flags = SQLITE_UTF8 | (row.deterministic ? SQLITE_DETERMINISTIC : 0);
        ok = sqlite3_create_function_v2(handle, row.name, row.arguments, flags, nullptr, row.function,
                                        nullptr, nullptr, nullptr) == SQLITE_OK &&
             ok;
    }
    return registerKeptValue(handle, kept) && ok;
}

QVariant keptValueOf(const SqliteKeptValue* kept)
{
    if (kept && kept->integer) return qlonglong(*kept->integer);
    sqlite3_value* value = kept ? kept->value : nullptr;
    switch (value ? sqlite3_value_type(value) : SQLITE_NULL) {
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT:
        return textArgument(value);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    default:
        return {};
    }
}

} // namespace db
