/*
 * Cuts SQL text into tokens in one pass from left to right. The character at the cursor, with one
 * character of look-ahead, picks the token kind, and a scan helper finds the exclusive end. The
 * token is the slice between the two, and the cursor then moves to that end, so neighbouring
 * tokens leave no gap and no overlap. Malformed text is not rejected: it shows only in the closed
 * flag of the last token.
 */
#include "platform/db/sql/SqlTokenizer.h"

namespace db {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

// Digits and $ may continue a word but not start one: T1 is one word, while 1T gives the number 1
// and the word T.
bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('$');
}

// End (exclusive) of a literal opened at `start` and closed by `close`; a doubled
// closing character stands for itself. *closed is false when the text ends first.
qsizetype literalEnd(const QString& s, qsizetype start, QChar close, bool* closed)
{
    qsizetype i = start + 1;
    while (i < s.size()) {
        if (s[i] == close) {
            // In 'a''b' opened at 0, the quotes at 2 and 3 are skipped as a pair and the one at 5
            // closes, so the result is 6.
            if (i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    *closed = false;
    return s.size();
}

qsizetype scanWhile(const QString& s, qsizetype i, bool (*pred)(QChar))
{
    while (i < s.size() && pred(s[i]))
        ++i;
    return i;
}

} // namespace

QList<SqlToken> tokenizeSql(const QString& s)
{
    QList<SqlToken> tokens;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
        SqlToken::Kind kind = SqlToken::Symbol;
        // One character is the least a token takes; the branches below also end beyond i, so the
        // loop advances each time.
        qsizetype end = i + 1;
        bool closed = true;
        if (c.isSpace()) {
            kind = SqlToken::Space;
            end = scanWhile(s, i, [](QChar ch) { return ch.isSpace(); });
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            kind = SqlToken::Comment;
            // The line break is left out of the comment and starts a Space token.
            end = s.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            kind = SqlToken::Comment;
            end = s.indexOf(QLatin1String("*/"), i + 2);
            closed = end >= 0;
            end = closed ? end + 2 : s.size();
        } else if (c == QLatin1Char('\'')) {
            kind = SqlToken::String;
            end = literalEnd(s, i, QLatin1Char('\''), &closed);
        } else if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && next == QLatin1Char('\'')) {
            kind = SqlToken::String;
            // The literal opens at the quote, one past the N. This branch must stay before the
            // word branch, which would take the N as a word of its own.
            end = literalEnd(s, i + 1, QLatin1Char('\''), &closed);
        } else if (c == QLatin1Char('[')) {
            kind = SqlToken::QuotedName;
            end = literalEnd(s, i, QLatin1Char(']'), &closed);
        } else if (c == QLatin1Char('"')) {
            kind = SqlToken::QuotedName;
            end = literalEnd(s, i, QLatin1Char('"'), &closed);
        } else if (c == QLatin1Char('@')) {
            kind = SqlToken::Variable;
            // A further @ is accepted so that @@IDENTITY stays one token.
            end = scanWhile(s, i + 1, [](QChar ch) { return ch == QLatin1Char('@') || isWordPart(ch); });
        } else if (c.isDigit()) {
            kind = SqlToken::Number;
            end = scanWhile(s, i, [](QChar ch) { return ch.isDigit() || ch == QLatin1Char('.'); });
        } else if (isWordStart(c)) {
            kind = SqlToken::Word;
            end = scanWhile(s, i, isWordPart);
        }
        tokens.append(SqlToken{kind, s.mid(i, end - i), closed});
        i = end;
    }
    return tokens;
}

} // namespace db
