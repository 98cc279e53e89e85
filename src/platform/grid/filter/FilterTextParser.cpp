/*
 * Turns filter text into a tree of lists and items by recursive descent. The tokenizer keeps one
 * token of lookahead in m_token; the parse methods test it and call advance to move on, so each of
 * them starts on its first token and ends on the first one it does not own. Lists read terms,
 * terms read groups or items, and groups read lists again. Errors leave as FilterTextError from
 * wherever they are found, and the half-built tree is dropped with the stack.
 */
#include "platform/grid/filter/FilterTextParser_p.h"
#include "platform/text/NumberText.h"
#include "platform/text/WallClock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace grid {

namespace {

enum class Tok
{
    End,
    LParen,
    RParen,
    Comma,
    Field,
    Word,
    Text,
    Moment,
    Number,
    Compare
};

// For fields, moments and quoted texts the text excludes the delimiters. The default kind is End,
// which advance relies on at the end of the input.
struct Token
{
    Tok kind = Tok::End;
    QString text;
};

class Parser
{
public:
    // Reads the first token at once, so even construction can throw. The text is held by reference
    // and must outlive the parser.
    explicit Parser(const QString& text) : m_text(text) { advance(); }

    FilterList parse()
    {
        FilterList root;
        if (m_token.kind == Tok::End) return root;
        // A negation around the whole text goes onto the root itself: "NOT ([A] = 1 OR [B] = 2)"
        // gives a NotOr root with two items, not a root that holds one nested list.
        if (isWord("NOT") && peekIsParenthesisedWhole()) {
            advance();
            root = parseGroup();
            root.boolOperator = root.boolOperator == FilterBoolOperator::Or ? FilterBoolOperator::NotOr
                                                                            : FilterBoolOperator::NotAnd;
        } else {
            root = parseList();
        }
        // Catches leftovers such as a surplus closing parenthesis, which end a list without being
        // an error there.
        expect(Tok::End, "end of text");
        return root;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        // The position is that of the current token, counted from 1.
        throw FilterTextError(QStringLiteral("Filter text: %1 expected at position %2")
                                  .arg(what)
                                  .arg(m_start + 1)
                                  .toStdString());
    }

    [[noreturn]] void failValue(const QString& field, const QString& value) const
    {
        throw FilterTextError(QStringLiteral("Filter text: column %1: '%2' is not a number a value can hold")
                                  .arg(field, value)
                                  .toStdString());
    }

    void expect(Tok kind, const char* what)
    {
        if (m_token.kind != kind) fail(QString::fromLatin1(what));
        advance();
    }

    bool isWord(const char* word) const
    {
        // Quoted texts and bracketed fields have kinds of their own, so a value 'and' is not taken
        // for a join.
        return m_token.kind == Tok::Word &&
               m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // "NOT (" at the start whose parenthesis closes at the end of the text.
    bool peekIsParenthesisedWhole() const
    {
        int depth = 0;
        // Looks ahead in the raw text from just after NOT and consumes nothing, so the caller can
        // still choose either way of parsing.
        int i = m_pos;
        while (i < m_text.size() && m_text.at(i).isSpace())
            ++i;
        if (i >= m_text.size() || m_text.at(i) != QLatin1Char('(')) return false;
        bool quoted = false;
        for (; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            // Parentheses inside quoted text do not count. A doubled quote flips the flag twice
            // and so leaves it as it was.
            if (c == QLatin1Char('\'')) quoted = !quoted;
            if (quoted) continue;
            if (c == QLatin1Char('(')) ++depth;
            if (c == QLatin1Char(')') && --depth == 0) break;
        }
        // Text after the matching parenthesis means that NOT covers just the first term, as in
        // "NOT ([A] = 1) AND [B] = 2". If the parenthesis is never closed the answer is true, and
        // parseGroup then reports it.
        for (++i; i < m_text.size(); ++i)
            if (!m_text.at(i).isSpace()) return false;
        return true;
    }

    FilterList parseList()
    {
        FilterList list;
        bool joined = false;
        for (;;) {
            parseTerm(list);
            if (!isWord("AND") && !isWord("OR")) break;
            const auto op = isWord("OR") ? FilterBoolOperator::Or : FilterBoolOperator::And;
            // There is no precedence between AND and OR: "[A] = 1 AND [B] = 2 OR [C] = 3" is
            // refused and needs parentheses. The joined flag is needed because the list's default
            // And would otherwise make a first OR look like a mix.
            if (joined && op != list.boolOperator) fail(QStringLiteral("one kind of join in a list"));
            list.boolOperator = op;
            joined = true;
            advance();
        }
        return list;
    }

    FilterList parseGroup()
    {
        static constexpr int kMaxDepth = 200;
        // Groups recurse through parseList and parseTerm, so the limit bounds the stack that a
        // deeply nested text can use. The 200th level is accepted, the 201st fails.
        if (++m_depth > kMaxDepth) fail(QStringLiteral("at most %1 nested groups").arg(kMaxDepth));
        expect(Tok::LParen, "(");
        FilterList list = parseList();
        expect(Tok::RParen, ")");
        --m_depth;
        return list;
    }

    void parseTerm(FilterList& into)
    {
        if (isWord("NOT")) {
            advance();
            FilterList group = parseGroup();
            // parseList sets nothing but And or Or, so these two cases cover each group.
            group.boolOperator = group.boolOperator == FilterBoolOperator::Or ? FilterBoolOperator::NotOr
                                                                              : FilterBoolOperator::NotAnd;
            into.add(group.clone());
        } else if (m_token.kind == Tok::LParen) {
            into.add(parseGroup().clone());
        } else {
            parseItem(into);
        }
    }

    void parseItem(FilterList& into)
    {
        if (m_token.kind != Tok::Field) fail(QStringLiteral("[field]"));
        // Copied before advance, which overwrites the token.
        const QString field = m_token.text;
        advance();
        FilterOperator op = parseOperator();
        QVariantList values;
        if (isRangeOperator(op)) {
            values << parseValue(field);
            // The AND of a range is taken here, so parseList does not see it as a join: "[A]
            // BETWEEN 1 AND 5 AND [B] = 2" is a range and an equality.
            if (!isWord("AND")) fail(QStringLiteral("AND"));
            advance();
            values << parseValue(field);
        } else if (isListOperator(op)) {
            expect(Tok::LParen, "(");
            // The first value is read unconditionally, so "IN ()" is an error.
            values << parseValue(field);
            while (m_token.kind == Tok::Comma) {
                advance();
                values << parseValue(field);
            }
            expect(Tok::RParen, ")");
        } else {
            values << parseValue(field);
        }
        FilterItem& item = into.addItem(field, op, values);
        // Ranges and lists also show their first value alone here.
        item.displayText = values.value(0).toString();
    }

    FilterOperator parseOperator()
    {
        QString text;
        if (m_token.kind == Tok::Compare) {
            text = m_token.text;
            advance();
        } else if (isWord("NOT")) {
            advance();
            if (m_token.kind != Tok::Word) fail(QStringLiteral("operator"));
            // The two words are joined by one space, however they were spaced in the text, to
            // match operator names such as "NOT LIKE".
            text = QLatin1String("NOT ") + m_token.text;
            advance();
        } else if (m_token.kind == Tok::Word) {
            text = m_token.text;
            advance();
        }
        FilterOperator op;
        if (!filterOperatorFromText(text, op)) fail(QStringLiteral("operator"));
        return op;
    }

    // A whole number within 64 bits or a finite floating-point number.
    QVariant numberValue(const QString& field, const QString& text) const
    {
        bool ok = false;
        // The spelling decides the type: "12" becomes a 64-bit integer, "12.0" and "1e3" become
        // doubles. A whole number too large for 64 bits fails and is not rounded to a double.
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
            const qlonglong whole = text.toLongLong(&ok);
            if (!ok) failValue(field, text);
            return whole;
        }
        const std::optional<double> number = text::numberFromText(text);
        if (!number) failValue(field, text);
        return *number;
    }

    QVariant parseValue(const QString& field)
    {
        // The token is copied because advance replaces it before the value is converted.
        const Token t = m_token;
        advance();
        switch (t.kind) {
        case Tok::Text:
            return t.text;
        case Tok::Number:
            return numberValue(field, t.text);
        case Tok::Moment:
            return momentValue(t.text);
        case Tok::Word:
            // An unquoted NULL gives an invalid QVariant, which the evaluator takes as blank; a
            // quoted 'NULL' is returned above as text.
            if (t.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return QVariant();
            if (t.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
            if (t.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
            break;
        default:
            break;
        }
        fail(QStringLiteral("value"));
    }

    QVariant momentValue(const QString& text) const
    {
        // The T is tested before the colon because a date-time holds both. A text with a colon
        // alone is a time, one with neither a date.
        if (text.contains(QLatin1Char('T'))) {
            const QDateTime dt = text::wallClockFromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
            if (dt.isValid()) return dt;
        } else if (text.contains(QLatin1Char(':'))) {
            const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz"));
            if (t.isValid()) return t;
        } else {
            const QDate d = QDate::fromString(text, Qt::ISODate);
            if (d.isValid()) return d;
        }
        fail(QStringLiteral("date"));
    }

    void advance()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        // Set after the spaces are skipped, so error positions point at the token itself.
        m_start = m_pos;
        m_token = Token{};
        if (m_pos >= m_text.size()) return;
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('(')) return single(Tok::LParen);
        if (c == QLatin1Char(')')) return single(Tok::RParen);
        if (c == QLatin1Char(',')) return single(Tok::Comma);
        if (c == QLatin1Char('[')) return delimited(Tok::Field, QLatin1Char(']'));
        if (c == QLatin1Char('#')) return delimited(Tok::Moment, QLatin1Char('#'));
        if (c == QLatin1Char('\'')) return quotedText();
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) return compare();
        if (c.isDigit() || c == QLatin1Char('-')) return number();
        if (c.isLetter()) return word();
        fail(QStringLiteral("token"));
    }

    void single(Tok kind)
    {
        m_token = Token{kind, m_text.mid(m_pos, 1)};
        ++m_pos;
    }

    void delimited(Tok kind, QChar close)
    {
        // There is no escape for the closing character, so a field name ends at its first "]". For
        // "[KODU]" at position 0 the end is 5, and the four characters from 1 are kept.
        const int end = m_text.indexOf(close, m_pos + 1);
        if (end < 0) fail(QString(close));
        m_token = Token{kind, m_text.mid(m_pos + 1, end - m_pos - 1)};
        m_pos = end + 1;
    }

    void quotedText()
    {
        QString out;
        for (int i = m_pos + 1; i < m_text.size(); ++i) {
            if (m_text.at(i) != QLatin1Char('\'')) {
                out += m_text.at(i);
            } else if (i + 1 < m_text.size() && m_text.at(i + 1) == QLatin1Char('\'')) {
                out += QLatin1Char('\'');
                ++i;
            } else {
                m_token = Token{Tok::Text, out};
                m_pos = i + 1;
                return;
            }
        }
        fail(QStringLiteral("closing quote"));
    }

    void compare()
    {
        // Two characters are tried first; otherwise "<=" would be read as "<" followed by a stray
        // "=".
        const QString two = m_text.mid(m_pos, 2);
        const bool pair =
            two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=");
        m_token = Token{Tok::Compare, pair ? two : m_text.mid(m_pos, 1)};
        m_pos += pair ? 2 : 1;
    }

    void number()
    {
        int i = m_pos + 1;
        // Takes characters greedily without checking their order, so "1-2" is one token, and
        // numberValue refuses it.
        while (i < m_text.size() &&
               (m_text.at(i).isDigit() || QStringLiteral(".eE+-").contains(m_text.at(i))))
            ++i;
        m_token = Token{Tok::Number, m_text.mid(m_pos, i - m_pos)};
        m_pos = i;
    }

    void word()
    {
        int i = m_pos;
        while (i < m_text.size() && (m_text.at(i).isLetterOrNumber() || m_text.at(i) == QLatin1Char('_')))
            ++i;
        m_token = Token{Tok::Word, m_text.mid(m_pos, i - m_pos)};
        m_pos = i;
    }

    const QString& m_text;
    int m_pos = 0;
    int m_start = 0;
    int m_depth = 0; // groups being read inside each other
    Token m_token;
};

} // namespace

// The parser lives for this one call, so its reference to the text stays valid. Blank text gives
// an empty list.
FilterList parseFilterText(const QString& text)
{
    return Parser(text).parse();
}

} // namespace grid
