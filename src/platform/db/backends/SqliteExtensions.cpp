#include "platform/db/backends/SqliteExtensions.h"

#include "platform/db/sql/SqliteDialect.h"
#include "platform/text/TurkishText.h"

#include <QDateTime>
#include <QUuid>

// The same registration serves the program and the loadable extension; the
// extension reaches SQLite through the routines the loading tool hands it.
#ifdef KORVANA_SQLITE_LOADABLE
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

namespace db {

namespace {

QString withoutTrailingBlanks(const void* data, int bytes)
{
    int n = bytes;
    const char* chars = static_cast<const char*>(data);
    while (n > 0 && chars[n - 1] == ' ')
        --n;
    return QString::fromUtf8(chars, n);
}

int turkishCollation(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return text::turkishCompareCaseInsensitive(withoutTrailingBlanks(a, lengthA),
                                               withoutTrailingBlanks(b, lengthB));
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
    {"LOWER", 1, true, casing<lower>},
};

} // namespace

bool registerSqliteExtensions(sqlite3* handle)
{
    bool ok = sqlite3_create_collation(handle, SqliteDialect::textCollation, SQLITE_UTF8, nullptr,
                                       turkishCollation) == SQLITE_OK;
    for (const FunctionRow& row : functions) {
        const int flags = SQLITE_UTF8 | (row.deterministic ? SQLITE_DETERMINISTIC : 0);
        ok = sqlite3_create_function_v2(handle, row.name, row.arguments, flags, nullptr, row.function,
                                        nullptr, nullptr, nullptr) == SQLITE_OK &&
             ok;
    }
    return ok;
}

} // namespace db
