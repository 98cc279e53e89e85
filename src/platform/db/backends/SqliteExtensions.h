#pragma once

#include <QVariant>

struct sqlite3;

namespace db {

struct SqliteKeptValue;

// Registers on a SQLite handle what the program's statements need: the
// TURKISH_CI collation (Turkish case folding, trailing blanks ignored, as the
// suite's SQL Server collation compares) and the functions GETDATE(), LEN(x),
// NEWID(), Turkish-aware UPPER(x)/LOWER(x), a LIKE (with and without
// ESCAPE) that folds case as the collation does, and KEEPVALUE(x) (notes x
// on the connection and returns it) with KEPTVALUE() (the value last noted,
// NULL when none). Returns false when SQLite
// refused one of them. kept, when given, receives the handle's slot of
// KEEPVALUE, valid until the handle closes. The loadable extension
// (SqliteLoadableExtension.cpp) registers the same for other SQLite tools.
bool registerSqliteExtensions(sqlite3* handle, SqliteKeptValue** kept = nullptr);
// The value last noted in the slot (null when none), as KEPTVALUE() gives it.
QVariant keptValueOf(const SqliteKeptValue* kept);

} // namespace db
