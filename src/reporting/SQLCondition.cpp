/*
 * Decides in one pass over the characters whether a text can stand as a single SQL condition; the
 * comment and SELECT checks then run on what lay outside single quotes.
 */
#include "reporting/SQLCondition.h"

#include <QRegularExpression>

bool IsSingleSQLCondition(const QString& Text)
{
    int depth = 0;
    QString outsideQuotes;
    bool quoted = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            // A space stands in for each quote, so the words around a literal stay apart.
            outsideQuotes.append(QLatin1Char(' '));
            continue;
        }
        if (quoted) continue;
        if (c == QLatin1Char(';')) return false;
        if (c == QLatin1Char('(')) ++depth;
        // Fails at the first surplus closing bracket: "a) OR (b" is refused although its counts
        // match.
        if (c == QLatin1Char(')') && --depth < 0) return false;
        outsideQuotes.append(c);
    }
    if (quoted || depth != 0) return false;
    if (outsideQuotes.contains(QLatin1String("--")) || outsideQuotes.contains(QLatin1String("/*")) ||
        outsideQuotes.contains(QLatin1String("*/")))
        return false;
    static const QRegularExpression subQuery(QStringLiteral("\\bSELECT\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    return !outsideQuotes.contains(subQuery);
}
