#pragma once

#include <QString>

namespace db {
class SqlDialect;
}

// QueryText without its top-level ORDER BY (found in any letter case, never
// inside literals, comments or sub-queries) and what follows it.
QString WithoutOrderBy(const QString& QueryText);

// The per-category sums of a query: "SELECT " + category + ",SUM(" + value +
// ") AS " + value + " FROM (" + the query without its ORDER BY + ") AS TBL1
// GROUP BY " + category, the names quoted as identifiers.
QString ChartSummarySQL(const QString& QueryText, const QString& Category, const QString& Value,
                        const db::SqlDialect& Dialect);
