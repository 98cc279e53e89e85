/*
 * Rewrites T-SQL idioms into SQLite syntax token by token, so words inside string literals are not
 * mistaken for idioms. rewriteTSqlForSqlite first scans for marks and returns the text as it is
 * when there are none. Otherwise the Rewriter constructor pairs the parentheses in one pass, and
 * rewrite() copies the tokens, replacing those that begin an idiom. CHARINDEX arguments go through
 * rewrite() again, and a TOP count waits until its SELECT ends, where it becomes a LIMIT.
 */
#include "platform/db/sql/SqlTokenRewriter.h"

#include "platform/db/DbError.h"
#include "platform/db/sql/SqlTokenizer.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace db {

namespace {

// The table hints that are dropped; they are also marks of the idioms below.
constexpr std::string_view tableHints[] = {"NOLOCK",  "INDEX",   "READUNCOMMITTED",
                                           "ROWLOCK", "UPDLOCK", "HOLDLOCK"};

bool isTableHint(const SqlToken& token)
{
    if (token.kind != SqlToken::Word) return false;
    const QString upper = token.text.toUpper();
    return std::any_of(std::begin(tableHints), std::end(tableHints), [&upper](std::string_view hint) {
        return upper == QLatin1String(hint.data(), qsizetype(hint.size()));
    });
}

bool isName(const SqlToken& token)
{
    return token.kind == SqlToken::Word || token.kind == SqlToken::QuotedName;
}

// Accepts the bare word and [dbo] in any letter case.
bool isDbo(const SqlToken& token)
{
    return token.isWord(QLatin1String("DBO")) ||
           token.text.compare(QLatin1String("[dbo]"), Qt::CaseInsensitive) == 0;
}

// Inserts text before the trailing blanks of out.
void insertBeforeTrailingBlanks(QString& out, const QString& text)
{
    // The blanks stay behind the inserted text and go on separating it from whatever is written
    // next.
    qsizetype at = out.size();
    while (at > 0 && out[at - 1].isSpace())
        --at;
    out.insert(at, text);
}

// Works on half-open index ranges of one token list. The methods that try an idiom at i return
// false with their outputs untouched when it is not there; on success *last is the last token
// consumed, and rewrite() goes on after it.
class Rewriter
{
public:
    explicit Rewriter(const QList<SqlToken>& tokens);

    QString rewrite(int begin, int end) const;
    qsizetype visits() const { return m_visits; }

private:
    // A TOP count waiting for the end of its SELECT. The depth counts parentheses from the start
    // of the current rewrite() call.
    struct PendingLimit
    {
        int depth;
        QString count;
    };
    // What one pass found about the parenthesis that a "(" token opens.
    struct Parenthesis
    {
        int close = -1;      // its ")", -1 when never closed
        int firstComma = -1; // the first "," directly inside it
        int commas = 0;      // how many "," directly inside it
    };

    const SqlToken& at(int i) const
    {
        // An index outside the list yields a blank token, so looking at neighbours needs no bounds
        // checks. Unlike nextSolid(), this ignores the end of the range being rewritten.
        static const SqlToken none{SqlToken::Space, QString(), true};
        return i >= 0 && i < t.size() ? t[i] : none;
    }
    // Returns end when only blanks remain, so callers compare the result with end before using it
    // as an index.
    int nextSolid(int i, int end) const
    {
        while (i < end && t[i].isBlank()) {
            ++m_visits;
            ++i;
        }
        return i;
    }
    int matchingParen(int open, int end) const;
    bool skipTableHint(int i, int end, int* last) const;
    bool rewriteCharIndex(int i, int end, QString& out, int* last) const;
    bool rewriteTop(int i, int end, QString& out, int* last, QString* count) const;
    bool rewriteQualifiedName(int i, QString& out, int* last) const;

    // Only a reference: the token list has to outlive the rewriter.
    const QList<SqlToken>& t;
    QList<Parenthesis> m_parentheses; // by token index, for "(" tokens
    mutable int m_depth = 0;          // CHARINDEX arguments being rewritten inside each other
    // Counts the steps of the constructor, nextSolid() and the main loop; mutable because the
    // const methods add to it.
    mutable qsizetype m_visits = 0;
};

// Counts one level of rewriting inside a CHARINDEX; refuses more than kMaxDepth.
class NestingGuard
{
public:
    static constexpr int kMaxDepth = 200;
    explicit NestingGuard(int& depth) : m_depth(depth)
    {
        if (++m_depth > kMaxDepth) {
            // The destructor does not run when the constructor throws, so the level is taken back
            // here.
            --m_depth;
            throw DbError(DbErrorKind::Other,
                          QStringLiteral("Statement nested deeper than %1 levels").arg(kMaxDepth));
        }
    }
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& m_depth;
};

Rewriter::Rewriter(const QList<SqlToken>& tokens) : t(tokens), m_parentheses(tokens.size())
{
    // A stack of the parentheses still open; its last entry is the innermost one, which owns the
    // next "," or ")".
    QList<int> open;
    for (int i = 0; i < t.size(); ++i) {
        ++m_visits;
        if (t[i].isSymbol(QLatin1Char('('))) {
            open.append(i);
        } else if (open.isEmpty()) {
            // A ")" or "," outside parentheses belongs to none, and the branches below need a
            // non-empty stack.
            continue;
        } else if (t[i].isSymbol(QLatin1Char(')'))) {
            m_parentheses[open.takeLast()].close = i;
        } else if (t[i].isSymbol(QLatin1Char(','))) {
            Parenthesis& inner = m_parentheses[open.last()];
            if (inner.commas++ == 0) inner.firstComma = i;
        }
    }
}

int Rewriter::matchingParen(int open, int end) const
{
    const int close = m_parentheses[open].close;
    // A parenthesis that closes outside the range counts as unclosed, so no idiom reaches past its
    // CHARINDEX argument.
    return close < end ? close : -1;
}

// WITH(NOLOCK ...) or a bare (NOLOCK) at i; *last is the closing parenthesis.
bool Rewriter::skipTableHint(int i, int end, int* last) const
{
    int open = i;
    if (t[i].isWord(QLatin1String("WITH")))
        open = nextSolid(i + 1, end);
    else if (!t[i].isSymbol(QLatin1Char('(')))
        return false;
    // The WITH of a common table expression is followed by a name instead of "(" and is therefore
    // kept.
    if (open >= end || !t[open].isSymbol(QLatin1Char('('))) return false;
    const int first = nextSolid(open + 1, end);
    if (first >= end || !isTableHint(t[first])) return false;
    const int close = matchingParen(open, end);
    if (close < 0) return false;
    // Without WITH, a parenthesis that starts with a hint word may be an ordinary list, such as
    // one with a column named INDEX.
    if (open == i) { // bare form: only (NOLOCK)
        if (!t[first].isWord(QLatin1String("NOLOCK")) || nextSolid(first + 1, end) != close) return false;
    }
    *last = close;
    return true;
}

// INSTR takes its arguments in the opposite order: CHARINDEX('x', ISNULL(a,'')) becomes
// INSTR(IFNULL(a,''),'x'). The comma inside ISNULL belongs to the inner parenthesis, so the call
// still counts one comma.
bool Rewriter::rewriteCharIndex(int i, int end, QString& out, int* last) const
{
    if (!t[i].isWord(QLatin1String("CHARINDEX"))) return false;
    const int open = nextSolid(i + 1, end);
    if (open >= end || !t[open].isSymbol(QLatin1Char('('))) return false;
    const int close = matchingParen(open, end);
    if (close < 0) return false;
    const Parenthesis& call = m_parentheses[open];
    if (call.commas != 1) return false; // a start position has no INSTR form
    // Taken before the arguments are rewritten, since each nested CHARINDEX recurses through
    // rewrite() and uses more stack.
    const NestingGuard guard(m_depth);
    const QString needle = rewrite(open + 1, call.firstComma).trimmed();
    const QString haystack = rewrite(call.firstComma + 1, close).trimmed();
    out += QStringLiteral("INSTR(") + haystack + QLatin1Char(',') + needle + QLatin1Char(')');
    *last = close;
    return true;
}

// SELECT [DISTINCT|ALL] TOP n / TOP (n) [PERCENT]: the TOP part removed.
bool Rewriter::rewriteTop(int i, int end, QString& out, int* last, QString* count) const
{
    if (!t[i].isWord(QLatin1String("SELECT"))) return false;
    int k = nextSolid(i + 1, end);
    int quantifier = -1;
    if (k < end && (t[k].isWord(QLatin1String("DISTINCT")) || t[k].isWord(QLatin1String("ALL")))) {
        quantifier = k;
        k = nextSolid(k + 1, end);
    }
    if (k >= end || !t[k].isWord(QLatin1String("TOP"))) return false;
    int n = nextSolid(k + 1, end);
    int countEnd = n;
    if (n < end && t[n].isSymbol(QLatin1Char('('))) {
        const int inner = nextSolid(n + 1, end);
        // If inner is already at end, this lands beyond end, and the check below refuses it before
        // reading a token.
        const int close = nextSolid(inner + 1, end);
        if (inner >= end || t[inner].kind != SqlToken::Number || close >= end ||
            !t[close].isSymbol(QLatin1Char(')')))
            return false;
        *count = t[inner].text;
        countEnd = close;
    } else if (n < end && t[n].kind == SqlToken::Number) {
        *count = t[n].text;
    } else {
        return false;
    }
    const int percent = nextSolid(countEnd + 1, end);
    if (percent < end && t[percent].isWord(QLatin1String("PERCENT"))) {
        count->clear(); // TOP 100 PERCENT limits nothing
        countEnd = percent;
    }
    // For "SELECT DISTINCT TOP (5) a" this writes "SELECT DISTINCT"; the blank after ")" is copied
    // by the main loop.
    out += t[i].text;
    if (quantifier >= 0) out += QLatin1Char(' ') + t[quantifier].text;
    *last = countEnd;
    return true;
}

// X..T and X.DBO.T become X.T; a leading DBO.T becomes T.
bool Rewriter::rewriteQualifiedName(int i, QString& out, int* last) const
{
    // After a dot, DBO is not the start of the name, and removing it there would break up a longer
    // qualified name.
    const bool dotBefore = at(i - 1).isSymbol(QLatin1Char('.'));
    if (isDbo(t[i]) && !dotBefore && at(i + 1).isSymbol(QLatin1Char('.')) && isName(at(i + 2))) {
        *last = i + 1;
        return true;
    }
    if (!isName(t[i]) || !at(i + 1).isSymbol(QLatin1Char('.'))) return false;
    // "Sales..Orders" writes "Sales." and consumes both dots; "Orders" is copied by the next pass
    // of the loop.
    if (at(i + 2).isSymbol(QLatin1Char('.'))) {
        out += t[i].text + QLatin1Char('.');
        *last = i + 2;
        return true;
    }
    if (isDbo(at(i + 2)) && at(i + 3).isSymbol(QLatin1Char('.'))) {
        out += t[i].text + QLatin1Char('.');
        *last = i + 3;
        return true;
    }
    return false;
}

// The order of the tests matters: a bare (NOLOCK) must be recognized before "(" raises the depth,
// because its ")" is skipped along with it.
QString Rewriter::rewrite(int begin, int end) const
{
    QString out;
    QList<PendingLimit> limits;
    int depth = 0;
    // Writes the waiting limits at fromDepth or deeper, the latest first. In "SELECT TOP 3 a FROM
    // (SELECT TOP 2 b FROM u) x" the inner SELECT is at depth 1, so ")" writes LIMIT 2 before
    // itself, and LIMIT 3 follows at the end.
    auto flushLimits = [&](int fromDepth) {
        while (!limits.isEmpty() && limits.last().depth >= fromDepth) {
            insertBeforeTrailingBlanks(out, QStringLiteral(" LIMIT ") + limits.last().count);
            limits.removeLast();
        }
    };
    for (int i = begin; i < end; ++i) {
        ++m_visits;
        const SqlToken& tok = t[i];
        int last = i;
        QString count;
        if (tok.kind == SqlToken::String) {
            // SQLite has no N prefix for literals, so N'abc' is written as 'abc'.
            out += tok.text.startsWith(QLatin1Char('\'')) ? tok.text : tok.text.mid(1);
        } else if (tok.kind == SqlToken::Variable &&
                   tok.text.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0) {
            out += QStringLiteral("last_insert_rowid()");
        } else if (skipTableHint(i, end, &last)) {
            // Removes the blanks before the hint too: "T WITH(NOLOCK) WHERE" becomes "T WHERE".
            while (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            i = last;
        } else if (tok.isSymbol(QLatin1Char('('))) {
            ++depth;
            out += tok.text;
        } else if (tok.isSymbol(QLatin1Char(')'))) {
            // Has to happen before the depth drops and the ")" is written, or the LIMIT would land
            // outside the subquery.
            flushLimits(depth);
            --depth;
            out += tok.text;
        } else if (tok.isSymbol(QLatin1Char(';'))) {
            // The LIMIT belongs to the statement that ends here, so it goes in before the
            // semicolon.
            flushLimits(depth);
            out += tok.text;
        } else if (tok.isWord(QLatin1String("ISNULL")) &&
                   at(nextSolid(i + 1, end)).isSymbol(QLatin1Char('('))) {
            // Only the name changes; the parenthesis and its arguments pass through the loop as
            // usual, so idioms inside them are rewritten too.
            out += QStringLiteral("IFNULL");
        } else if (rewriteCharIndex(i, end, out, &last) || rewriteQualifiedName(i, out, &last)) {
            i = last;
        } else if (rewriteTop(i, end, out, &last, &count)) {
            if (!count.isEmpty()) limits.append(PendingLimit{depth, count});
            i = last;
        } else {
            out += tok.text;
        }
    }
    // The end of the range also ends its SELECTs; -1 includes those at depth 0.
    flushLimits(-1);
    return out;
}

} // namespace

namespace {

// The ASCII capital a character can equal when case is ignored, 0 for none
// (other ASCII characters stand for themselves; a few other letters fold to
// ASCII ones).
char16_t foldedCapital(char16_t c)
{
    if (c >= u'a' && c <= u'z') return char16_t(c - u'a' + u'A');
    if (c < 0x80) return c;
    switch (c) {
    case 0x0130: // İ
    case 0x0131: // ı
        return u'I';
    case 0x017F: // long s
        return u'S';
    case 0x212A: // Kelvin sign
        return u'K';
    default:
        return 0;
    }
}

// Marks must be written in capitals, since the text is folded to capitals before the comparison.
bool holdsMarkAt(const QString& sql, qsizetype at, std::string_view mark)
{
    if (at + qsizetype(mark.size()) > sql.size()) return false;
    for (std::size_t k = 0; k < mark.size(); ++k)
        if (foldedCapital(sql[at + qsizetype(k)].unicode()) != char16_t(mark[k])) return false;
    return true;
}

// Every idiom begins with a table hint or one of these texts (any letter
// case; CHARINDEX holds "INDEX"); a statement without any comes out as it
// went in, so it is not taken apart at all.
constexpr std::string_view otherIdiomMarks[] = {"TOP", "N'", "ISNULL", "..", "DBO", "@@"};

// Joined at compile time with a size taken from both lists, so a new entry in either one is
// included by itself.
constexpr auto idiomMarks = [] {
    std::array<std::string_view, std::size(tableHints) + std::size(otherIdiomMarks)> marks{};
    std::size_t next = 0;
    for (std::string_view mark : tableHints)
        marks[next++] = mark;
    for (std::string_view mark : otherIdiomMarks)
        marks[next++] = mark;
    return marks;
}();

// Indexed by character, so mayHoldIdiom() can pass over most positions without trying the marks.
constexpr auto idiomMarkStarts = [] {
    std::array<bool, 0x80> starts{};
    for (std::string_view mark : idiomMarks)
        starts[std::size_t(mark[0])] = true;
    return starts;
}();

// A false hit, such as the TOP in "STOP", costs only the tokenizing. A missing mark would leave
// its idiom untranslated, so a new rewrite needs its mark in the lists.
bool mayHoldIdiom(const QString& sql)
{
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const char16_t first = foldedCapital(sql[i].unicode());
        // Tests for 0 and the ASCII range first, because the table has only 0x80 entries.
        if (first == 0 || first >= 0x80 || !idiomMarkStarts[first]) continue;
        for (std::string_view mark : idiomMarks)
            if (first == char16_t(mark[0]) && holdsMarkAt(sql, i, mark)) return true;
    }
    return false;
}

} // namespace

// tokenVisits may be null; it receives 0 when the text is returned without being tokenized.
QString rewriteTSqlForSqlite(const QString& sql, qsizetype* tokenVisits)
{
    if (tokenVisits) *tokenVisits = 0;
    if (!mayHoldIdiom(sql)) return sql;
    const QList<SqlToken> tokens = tokenizeSql(sql);
    Rewriter rewriter(tokens);
    QString out = rewriter.rewrite(0, int(tokens.size()));
    if (tokenVisits) *tokenVisits = rewriter.visits();
    return out;
}

} // namespace db
