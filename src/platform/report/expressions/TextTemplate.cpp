/*
 * Splits text with embedded [expression] parts into literals and parsed expressions, then joins
 * them again with the values filled in. Expressions are parsed once in parse(), so a bad one
 * throws there and not in render().
 */
#include "platform/report/expressions/TextTemplate.h"

namespace report {

namespace {

// Index of the "]" closing the "[" at open, or -1.
qsizetype matchingBracket(const QString& text, qsizetype open)
{
    // Brackets inside quotes are not counted, so ['a]b'] ends at its last bracket.
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']') && --depth == 0)
            return i;
    }
    return -1;
}

} // namespace

TextTemplate TextTemplate::parse(const QString& text)
{
    TextTemplate result;
    QString literal;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype open = text.indexOf(QLatin1Char('['), pos);
        qsizetype close = open < 0 ? -1 : matchingBracket(text, open);
        // Empty "[]" is kept as literal text, and an unclosed "[" makes the rest of the text
        // literal.
        if (open < 0 || close < 0 || close == open + 1) {
            qsizetype end = (open < 0 || close < 0) ? text.size() : close + 1;
            literal += text.mid(pos, end - pos);
            pos = end;
            continue;
        }
        // Literal text kept from earlier rounds is joined here: "a[]b[x]" gives the literal "a[]b"
        // and the expression x.
        literal += text.mid(pos, open - pos);
        if (!literal.isEmpty()) result.m_parts.append(Part{literal, nullptr});
        literal.clear();
        result.m_parts.append(Part{{}, Expression::parse(text.mid(open + 1, close - open - 1))});
        result.m_hasExpressions = true;
        pos = close + 1;
    }
    if (!literal.isEmpty()) result.m_parts.append(Part{literal, nullptr});
    return result;
}

QString TextTemplate::render(EvalContext& context,
                             const std::function<QString(const QVariant&)>& format) const
{
    QString out;
    // Only expression values pass through format; literals are copied unchanged.
    for (const Part& part : m_parts)
        out += part.expression ? format(part.expression->evaluate(context)) : part.literal;
    return out;
}

} // namespace report
