/*
 * Cuts expression text into tokens in one pass from left to right. The first character of each
 * token selects the method that reads it, and that method leaves the position just after the
 * token. An End token closes the list, giving the parser something to look at after the last real
 * token. Keywords are not distinguished from other names here.
 */
#include "platform/report/expressions/Lexer.h"

#include "platform/report/ReportError.h"

#include <optional>

namespace report {

namespace {

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
// "#" is accepted inside a name but not as its first character, so Page# is one token.
bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

class Lexer
{
public:
    explicit Lexer(const QString& s) : m_s(s) {}

    QList<Token> run()
    {
        QList<Token> tokens;
        while (true) {
            skipBlanks();
            if (m_pos >= m_s.size()) break;
            tokens.append(next());
        }
        // Positioned at the text length, so errors about a missing operand point just past the
        // last character.
        tokens.append(Token{TokenKind::End, {}, {}, false, static_cast<int>(m_s.size())});
        return tokens;
    }

private:
    // Returns a null character past the end, which is neither a digit nor a quote. Lookahead by
    // one or two places therefore needs no length check.
    QChar at(qsizetype i) const { return i < m_s.size() ? m_s.at(i) : QChar(); }

    void skipBlanks()
    {
        while (m_pos < m_s.size() && m_s.at(m_pos).isSpace())
            ++m_pos;
    }

    [[noreturn]] void fail(const QString& what) const
    {
        throw ExpressionError(
            QStringLiteral("%1 at position %2 in \"%3\"").arg(what).arg(m_pos + 1).arg(m_s));
    }

    Token next()
    {
        QChar c = m_s.at(m_pos);
        if (c.isDigit()) return number();
        if (isIdentifierStart(c)) return identifier();
        if (c == QLatin1Char('\'')) return quoted(QLatin1Char('\''), TokenKind::String);
        if (c == QLatin1Char('"')) return quoted(QLatin1Char('"'), TokenKind::Quoted);
        // A reference is tried before the operator. A failed try leaves m_pos alone, so symbol()
        // then reads the same "<".
        if (c == QLatin1Char('<')) {
            if (auto ref = reference()) return *ref;
        }
        return symbol();
    }

    // A sign is never part of a number, so "1-2" gives three tokens. A dot counts only when a
    // digit follows: "1." is the number 1 and then the symbol ".".
    Token number()
    {
        int start = static_cast<int>(m_pos);
        while (at(m_pos).isDigit())
            ++m_pos;
        if (at(m_pos) == QLatin1Char('.') && at(m_pos + 1).isDigit()) {
            ++m_pos;
            while (at(m_pos).isDigit())
                ++m_pos;
        }
        // The exponent is checked in full before anything is consumed. "1e-5" is one number, while
        // "2e" is the number 2 followed by the name e.
        if ((at(m_pos) == QLatin1Char('e') || at(m_pos) == QLatin1Char('E')) &&
            (at(m_pos + 1).isDigit() ||
             ((at(m_pos + 1) == QLatin1Char('+') || at(m_pos + 1) == QLatin1Char('-')) &&
              at(m_pos + 2).isDigit()))) {
            // Skips the "e" and the character after it, which is either the sign or the first
            // exponent digit.
            m_pos += 2;
            while (at(m_pos).isDigit())
                ++m_pos;
        }
        return Token{TokenKind::Number, m_s.mid(start, m_pos - start), {}, false, start};
    }

    Token identifier()
    {
        int start = static_cast<int>(m_pos);
        while (m_pos < m_s.size() && isIdentifierPart(m_s.at(m_pos)))
            ++m_pos;
        return Token{TokenKind::Identifier, m_s.mid(start, m_pos - start), {}, false, start};
    }

    Token quoted(QChar quote, TokenKind kind)
    {
        int start = static_cast<int>(m_pos);
        QString text;
        ++m_pos;
        while (true) {
            if (m_pos >= m_s.size()) fail(QStringLiteral("Unterminated string"));
            QChar c = m_s.at(m_pos++);
            if (c == quote) {
                // A doubled quote stands for one quote and keeps the string open, so 'It''s' gives
                // It's.
                if (at(m_pos) == quote) {
                    text += quote;
                    ++m_pos;
                    continue;
                }
                break;
            }
            text += c;
        }
        return Token{kind, text, {}, false, start};
    }

    // <Name>, <Name.Part> or <DS."Field">; nothing when '<' is an operator.
    std::optional<Token> reference()
    {
        qsizetype i = m_pos + 1;
        // A name must follow "<" directly, so "a < b" is a comparison, whereas "<b>" written
        // without blanks is read as a reference.
        if (!isIdentifierStart(at(i))) return std::nullopt;
        while (i < m_s.size() && (isIdentifierPart(m_s.at(i)) || m_s.at(i) == QLatin1Char('.'))) {
            // Stops at the dot before a quoted field, so that the dot does not end up in the data
            // set name.
            if (m_s.at(i) == QLatin1Char('.') && at(i + 1) == QLatin1Char('"')) break;
            ++i;
        }
        Token token{
            TokenKind::Reference, m_s.mid(m_pos + 1, i - m_pos - 1), {}, false, static_cast<int>(m_pos)};
        if (at(i) == QLatin1Char('.') && at(i + 1) == QLatin1Char('"')) {
            // The next quote closes the field name; doubled quotes are not joined here as they are
            // in quoted().
            qsizetype close = m_s.indexOf(QLatin1Char('"'), i + 2);
            if (close < 0) return std::nullopt;
            token.field = m_s.mid(i + 2, close - i - 2);
            token.hasField = true;
            i = close + 1;
        }
        if (at(i) != QLatin1Char('>')) return std::nullopt;
        // The position moves only once the closing ">" has been found.
        m_pos = i + 1;
        return token;
    }

    Token symbol()
    {
        static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
        int start = static_cast<int>(m_pos);
        // The pairs are tested before single characters, or "<=" would come out as "<" and "=".
        for (const QString& s : twoChar) {
            if (QStringView(m_s).mid(m_pos, 2) == s) {
                m_pos += 2;
                return Token{TokenKind::Symbol, s, {}, false, start};
            }
        }
        QChar c = m_s.at(m_pos);
        if (QStringLiteral("+-*/=<>(),.").contains(c)) {
            ++m_pos;
            return Token{TokenKind::Symbol, QString(c), {}, false, start};
        }
        fail(QStringLiteral("Unexpected character '%1'").arg(c));
    }

    const QString& m_s;
    qsizetype m_pos = 0;
};

} // namespace

QList<Token> tokenize(const QString& expression)
{
    return Lexer(expression).run();
}

} // namespace report
