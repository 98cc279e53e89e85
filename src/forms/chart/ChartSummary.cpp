/*
 * Builds the SQL behind the summed chart: the user's query loses its outer ORDER BY and becomes a
 * sub-query grouped by category.
 */
#include "forms/chart/ChartSummary.h"

#include "platform/db/sql/SqlDialect.h"
#include "platform/db/sql/SqlTokenizer.h"

namespace {

// The index of the next token that is not blank, from From on; -1 when none.
qsizetype nextWord(const QList<db::SqlToken>& tokens, qsizetype from)
{
    for (qsizetype i = from; i < tokens.size(); ++i) {
        if (!tokens[i].isBlank()) return i;
    }
    return -1;
}

} // namespace

QString WithoutOrderBy(const QString& QueryText)
{
    const QList<db::SqlToken> tokens = db::tokenizeSql(QueryText);
    int depth = 0;
    // Adds up the sizes of the tokens passed, blanks included, which makes it the current token's
    // position in QueryText.
    qsizetype offset = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const db::SqlToken& token = tokens[i];
        if (token.isSymbol(u'('))
            ++depth;
        else if (token.isSymbol(u')'))
            --depth;
        else if (depth == 0 && token.isWord(QLatin1String("ORDER"))) {
            const qsizetype by = nextWord(tokens, i + 1);
            // For "SELECT A FROM T ORDER BY A" the offset is 16 here, so "SELECT A FROM T " is
            // left. ORDER without BY is passed over like other words.
            if (by >= 0 && tokens[by].isWord(QLatin1String("BY"))) return QueryText.left(offset);
        }
        offset += token.text.size();
    }
    return QueryText;
}

QString ChartSummarySQL(const QString& QueryText, const QString& Category, const QString& Value,
                        const db::SqlDialect& Dialect)
{
    const QString category = Dialect.quotedName(Category);
    const QString value = Dialect.quotedName(Value);
    // Some databases reject ORDER BY inside a sub-query. The sum keeps the value field's own name,
    // so the chart can find it by that name.
    return QStringLiteral("SELECT ") + category + QStringLiteral(",SUM(") + value + QStringLiteral(") AS ") +
           value + QStringLiteral(" FROM (") + WithoutOrderBy(QueryText) +
           QStringLiteral(") AS TBL1 GROUP BY ") + category;
}
