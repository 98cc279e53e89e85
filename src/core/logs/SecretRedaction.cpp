/*
 * Masks passwords in two stages. A pattern first replaces the password values of connection
 * strings in the raw text; the result is then split into SQL tokens, and Redactor flags those that
 * belong to a secret value. Flagging and output are separate passes, so a token may be flagged
 * twice without harm, and everything unflagged is put out as its token text.
 */
#include "core/logs/SecretRedaction.h"

#include "platform/db/sql/SqlTokenizer.h"

#include <QRegularExpression>

namespace {

using db::SqlToken;

const QString Mask = QStringLiteral("'***'");

QString BareName(const SqlToken& Token)
{
    // Cuts one character at each end, so a quoted name is compared like the bare word.
    if (Token.kind == SqlToken::QuotedName) return Token.text.mid(1, Token.text.size() - 2);
    return Token.text;
}

bool IsSecretToken(const SqlToken& Token)
{
    return (Token.kind == SqlToken::Word || Token.kind == SqlToken::QuotedName) &&
           IsSecretColumnName(BareName(Token));
}

bool EndsValue(const SqlToken& Token)
{
    // Tested only outside nested parentheses: the FROM of a subselect does not end a value, while
    // in SIFRESI = 'a' AND KOD = 1 the AND does.
    static const QLatin1String words[] = {
        QLatin1String("WHERE"), QLatin1String("AND"),   QLatin1String("OR"),   QLatin1String("FROM"),
        QLatin1String("SET"),   QLatin1String("ORDER"), QLatin1String("GROUP")};
    for (const QLatin1String& word : words)
        if (Token.isWord(word)) return true;
    return Token.isSymbol(QLatin1Char(';'));
}

class Redactor
{
public:
    explicit Redactor(const QString& Text) : t(db::tokenizeSql(Text)), masked(t.size(), false) {}

    QString Run()
    {
        for (int i = 0; i < t.size(); ++i) {
            if (IsSecretToken(t[i])) MaskAssignment(i);
            if (t[i].isWord(QLatin1String("INSERT"))) MaskInsert(i);
        }
        QString out;
        bool inMask = false;
        for (int i = 0; i < t.size(); ++i) {
            if (masked[i]) {
                // A run of flagged tokens gives a single mask, so the length and make-up of the
                // value do not show: 'a' + 'b' comes out as one '***'.
                if (!inMask) out += Mask;
                inMask = true;
                continue;
            }
            inMask = false;
            out += t[i].text;
        }
        return out;
    }

private:
    int NextSolid(int i) const
    {
        while (i < t.size() && t[i].isBlank())
            ++i;
        return i;
    }

    // Marks one value expression from Begin: up to a comma or closing
    // parenthesis at its own depth, or a clause word. Returns the end.
    int MarkValue(int Begin)
    {
        int depth = 0;
        int i = NextSolid(Begin);
        const int first = i;
        // Starting before first, so that an empty value flags nothing.
        int last = i - 1;
        for (; i < t.size(); ++i) {
            const SqlToken& token = t[i];
            if (token.isSymbol(QLatin1Char('('))) ++depth;
            // A depth below zero means the parenthesis closes the list around the value, so it
            // stays outside the mask.
            if (token.isSymbol(QLatin1Char(')')) && --depth < 0) break;
            if (depth == 0 && (token.isSymbol(QLatin1Char(',')) || EndsValue(token))) break;
            // Blanks inside the value are flagged with it, but those after its last solid token
            // are kept, so the next word is not glued to the mask.
            if (!token.isBlank()) last = i;
        }
        for (int k = first; k <= last; ++k)
            masked[k] = true;
        return i;
    }

    // <secret> = value
    void MaskAssignment(int Name)
    {
        const int op = NextSolid(Name + 1);
        if (op < t.size() && t[op].isSymbol(QLatin1Char('=')) &&
            !(op + 1 < t.size() && t[op + 1].isSymbol(QLatin1Char('='))))
            MarkValue(op + 1);
    }

    // Items of a parenthesised list starting at Open: their first tokens.
    QList<int> ListItems(int Open, int* Close) const
    {
        // Each entry is the token after the parenthesis or comma, which may be a blank: for "(A,
        // B)" the second entry is the blank before B. Callers skip blanks themselves.
        QList<int> items{Open + 1};
        int depth = 0;
        for (int i = Open; i < t.size(); ++i) {
            if (t[i].isSymbol(QLatin1Char('('))) ++depth;
            if (t[i].isSymbol(QLatin1Char(')')) && --depth == 0) {
                *Close = i;
                return items;
            }
            // Depth is 1 directly inside the list, so the commas of a nested call such as F(1, 2)
            // start no new item.
            if (depth == 1 && t[i].isSymbol(QLatin1Char(','))) items.append(i + 1);
        }
        *Close = int(t.size());
        return items;
    }

    // INSERT INTO T (columns) VALUES (..), (..) | SELECT a, b FROM ...
    void MaskInsert(int Insert)
    {
        int open = Insert + 1;
        while (open < t.size() && !t[open].isSymbol(QLatin1Char('('))) {
            // Returning here keeps the first VALUES tuple, or a parenthesis within the SELECT,
            // from being taken for the column list.
            if (t[open].isWord(QLatin1String("VALUES")) || t[open].isWord(QLatin1String("SELECT"))) return;
            ++open;
        }
        if (open >= t.size()) return;
        int close = 0;
        QList<int> secretPositions;
        const QList<int> columns = ListItems(open, &close);
        for (int p = 0; p < columns.size(); ++p) {
            const int name = NextSolid(columns[p]);
            // Values are matched to columns by position: (KOD, SIFRESI) VALUES (1, 'x') stores
            // position 1, so only the second value of each tuple is masked.
            if (name < t.size() && IsSecretToken(t[name])) secretPositions.append(p);
        }
        if (secretPositions.isEmpty()) return;
        int next = NextSolid(close + 1);
        if (next < t.size() && t[next].isWord(QLatin1String("VALUES"))) {
            // Goes on from tuple to tuple for a multi-row insert and ends at the first solid token
            // that opens no further one.
            for (int i = NextSolid(next + 1); i < t.size() && t[i].isSymbol(QLatin1Char('('));) {
                int tupleClose = 0;
                const QList<int> values = ListItems(i, &tupleClose);
                for (int p : secretPositions)
                    if (p < values.size()) MarkValue(values[p]);
                i = NextSolid(tupleClose + 1);
                if (i < t.size() && t[i].isSymbol(QLatin1Char(','))) i = NextSolid(i + 1);
            }
        } else if (next < t.size() && t[next].isWord(QLatin1String("SELECT"))) {
            int item = next + 1;
            for (int p = 0; item < t.size(); ++p) {
                const bool secret = secretPositions.contains(p);
                // Both walkers return the token that stopped them. A comma leads to the next
                // position; anything else, such as FROM, ends the select list.
                const int end = secret ? MarkValue(item) : SkipValue(item);
                if (end >= t.size() || !t[end].isSymbol(QLatin1Char(','))) break;
                item = end + 1;
            }
        }
    }

    int SkipValue(int Begin) const
    {
        // Has to stop at the same tokens as MarkValue, or the positions counted in MaskInsert
        // would no longer fit the columns.
        int depth = 0;
        int i = Begin;
        for (; i < t.size(); ++i) {
            if (t[i].isSymbol(QLatin1Char('('))) ++depth;
            if (t[i].isSymbol(QLatin1Char(')')) && --depth < 0) break;
            if (depth == 0 && (t[i].isSymbol(QLatin1Char(',')) || EndsValue(t[i]))) break;
        }
        return i;
    }

    // Must stay declared before masked, whose size is taken from it during construction.
    const QList<SqlToken> t;
    QList<bool> masked;
};

// A value as the connection-string parser reads it: in braces (up to the "}"
// before ";" or the end, as the ODBC drivers read it), in double or single
// quotes (a doubled quote inside), or bare after the blanks up to ";", the
// line's end or a single quote that ends the SQL literal holding it. Inside a
// SQL literal the value's single quotes are doubled once more (its double
// quotes are not).
QString RedactConnectionStrings(const QString& Text)
{
    // The doubled single quotes are tried before the plain ones, which would otherwise match the
    // opening '' as an empty value. Group 1 keeps the key and its blanks, so PWD=abc; becomes
    // PWD=***;. The possessive quantifiers avoid long backtracking on an unclosed quote.
    static const QRegularExpression pattern(
        QStringLiteral(R"((\b(?:PWD|Password)\s*=\s*)(\{[^\r\n]*?\}(?=;|$)|"(?:[^"]++|"")*+"|)"
                       R"(''(?:[^']++|'''')*+''|'(?:[^']++|'')*+'|[^\s;'"](?:[^;'\r\n]|'')*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = Text;
    out.replace(pattern, QStringLiteral("\\1***"));
    return out;
}

} // namespace

bool IsSecretColumnName(const QString& Name)
{
    const QString name = Name.trimmed().toUpper();
    return name.endsWith(QLatin1String("SIFRESI")) || name.endsWith(QLatin1String("PAROLA")) ||
           name.endsWith(QLatin1String("PASSWORD"));
}

QString RedactSecrets(const QString& Text)
{
    if (Text.isEmpty()) return Text;
    // The SQL stage also tidies what the first one leaves: PASSWORD = 'x' becomes PASSWORD = ***
    // and then PASSWORD = '***'.
    return Redactor(RedactConnectionStrings(Text)).Run();
}
