#pragma once

#include <QString>

namespace db {

// Rewrites the mechanical T-SQL idioms of fixed statements into SQLite:
// table hints WITH(NOLOCK ..)/(NOLOCK)/WITH(INDEX=..) dropped, TOP n to LIMIT n,
// N'..' to '..', ISNULL( to IFNULL(, CHARINDEX(a,b) to INSTR(b,a), X..T and
// X.DBO.T to X.T, DBO.T to T, @@IDENTITY to last_insert_rowid(). Never inside
// string literals, quoted names or comments. Anything else stays as it is.
// Throws DbError for CHARINDEX calls nested more than 200 deep. The work is
// linear in the number of tokens: tokenVisits, when given, receives how many
// times a token was looked at.
QString rewriteTSqlForSqlite(const QString& sql, qsizetype* tokenVisits = nullptr);

} // namespace db
