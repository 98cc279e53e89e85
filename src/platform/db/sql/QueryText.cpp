/*
 * Tells row-returning texts from others by where a keyword first occurs, without parsing.
 */
#include "platform/db/sql/QueryText.h"

namespace db {

bool keywordStartsWithin(const QString& text, QLatin1StringView keyword, qsizetype positions)
{
    const qsizetype at = text.indexOf(keyword);
    return at >= 0 && at < positions;
}

bool isQueryText(const QString& text)
{
    return keywordStartsWithin(text, QLatin1StringView("SELECT"), 3);
}

bool isSelectOrTransform(const QString& sql)
{
    const QString upper = sql.toUpper();
    // "  (SELECT 1" has the keyword at index 3: accepted here, refused by isQueryText.
    return keywordStartsWithin(upper, QLatin1StringView("SELECT"), 4) ||
           keywordStartsWithin(upper, QLatin1StringView("TRANSFORM"), 9);
}

} // namespace db
