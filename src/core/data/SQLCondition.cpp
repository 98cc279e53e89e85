/*
 * Decides whether a text can stand as one condition inside a WHERE by walking its tokens from left
 * to right. Each token must pass on its own, by kind, word list and operator list, and must also
 * fit what came before it: the parenthesis depth, a preceding IN, or a number it is glued to. The
 * walk stops at the first misfit and gives its character position; what can only be judged at the
 * end, such as an open parenthesis, is reported as the text's length.
 */
#include "core/data/SQLCondition.h"

#include "platform/db/sql/SqlTokenizer.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Words that start, join or control statements; none belongs in a condition.
bool isStatementWord(const QString& Word)
{
    // The whole word is compared in upper case, so "drop" is refused while a longer name such as
    // UPDATED passes.
    static const QSet<QString> words = {
        QStringLiteral("ADD"),
        QStringLiteral("ALTER"),
        QStringLiteral("ATTACH"),
        QStringLiteral("BACKUP"),
        QStringLiteral("BEGIN"),
        QStringLiteral("BREAK"),
        QStringLiteral("BULK"),
        QStringLiteral("CHECKPOINT"),
        QStringLiteral("CLOSE"),
        QStringLiteral("COMMIT"),
        QStringLiteral("CONTINUE"),
        QStringLiteral("CREATE"),
        QStringLiteral("DBCC"),
        QStringLiteral("DEALLOCATE"),
        QStringLiteral("DECLARE"),
        QStringLiteral("DELETE"),
        QStringLiteral("DENY"),
        QStringLiteral("DETACH"),
        QStringLiteral("DISABLE"),
        QStringLiteral("DISK"),
        QStringLiteral("DROP"),
        QStringLiteral("DUMP"),
        QStringLiteral("ENABLE"),
        QStringLiteral("EXCEPT"),
        QStringLiteral("EXEC"),
        QStringLiteral("EXECUTE"),
        QStringLiteral("FETCH"),
        QStringLiteral("GET"),
        QStringLiteral("GO"),
        QStringLiteral("GOTO"),
        QStringLiteral("GRANT"),
        QStringLiteral("IF"),
        QStringLiteral("INSERT"),
        QStringLiteral("INTERSECT"),
        QStringLiteral("INTO"),
        QStringLiteral("KILL"),
        QStringLiteral("LOAD"),
        QStringLiteral("MERGE"),
        QStringLiteral("MOVE"),
        QStringLiteral("OPEN"),
        QStringLiteral("OPENDATASOURCE"),
        QStringLiteral("OPENQUERY"),
        QStringLiteral("OPENROWSET"),
        QStringLiteral("OPENXML"),
        QStringLiteral("PRAGMA"),
        QStringLiteral("PRINT"),
        QStringLiteral("RAISERROR"),
        QStringLiteral("READTEXT"),
        QStringLiteral("RECEIVE"),
        QStringLiteral("RECONFIGURE"),
        QStringLiteral("REINDEX"),
        QStringLiteral("RESTORE"),
        QStringLiteral("RETURN"),
        QStringLiteral("REVERT"),
        QStringLiteral("REVOKE"),
        QStringLiteral("ROLLBACK"),
        QStringLiteral("SAVE"),
        QStringLiteral("SELECT"),
        QStringLiteral("SEND"),
        QStringLiteral("SET"),
        QStringLiteral("SETUSER"),
        QStringLiteral("SHUTDOWN"),
        QStringLiteral("THROW"),
        QStringLiteral("TRAN"),
        QStringLiteral("TRANSACTION"),
        QStringLiteral("TRUNCATE"),
        QStringLiteral("UNION"),
        QStringLiteral("UPDATE"),
        QStringLiteral("UPDATETEXT"),
        QStringLiteral("USE"),
        QStringLiteral("VACUUM"),
        QStringLiteral("VALUES"),
        QStringLiteral("WAITFOR"),
        QStringLiteral("WHILE"),
        QStringLiteral("WITH"),
        QStringLiteral("WRITETEXT"),
    };
    return words.contains(Word.toUpper());
}

bool isOperatorSymbol(const QString& Symbol)
{
    // The semicolon is absent from this list, which is what keeps a second statement from
    // following the condition. A symbol token longer than one character is refused too.
    static const QString operators = QStringLiteral("=<>!+-*/%(),.&|^~");
    return Symbol.size() == 1 && operators.contains(Symbol[0]);
}

// True when Token may stand in a condition; Depth follows its parentheses.
bool acceptToken(const db::SqlToken& Token, int& Depth)
{
    if (!Token.closed) return false;
    switch (Token.kind) {
    case db::SqlToken::Comment:
    case db::SqlToken::Variable:
        return false;
    case db::SqlToken::Word:
        return !isStatementWord(Token.text);
    case db::SqlToken::Symbol:
        // Depth is tested after it changes, so a ")" that comes too early is refused at once: in
        // "A) OR (B" it drops to -1 at the first ")", although the counts would balance by the
        // end.
        if (Token.isSymbol(QLatin1Char('('))) ++Depth;
        if (Token.isSymbol(QLatin1Char(')'))) --Depth;
        return Depth >= 0 && isOperatorSymbol(Token.text);
    default:
        return true;
    }
}

// "x IN table" runs as a sub-query on SQLite: IN takes only a list in parentheses.
bool isListAfterIn(const db::SqlToken& Token)
{
    return Token.isSymbol(QLatin1Char('('));
}

// A word glued to a number that is not the number's own hex digits or exponent
// ("1e0DROP", "0x0DROP"): the server reads it as a number and a new word.
bool isWordGluedToNumber(const db::SqlToken& Previous, const db::SqlToken& Token)
{
    // The pattern must cover the whole word: after "1", the word "e0" is an exponent and passes,
    // while "e0DROP" does not match and is refused.
    static const QRegularExpression numberPart(QStringLiteral("^(?:[xX][0-9A-Fa-f]+|[eE][0-9]+)$"));
    return Token.kind == db::SqlToken::Word && Previous.kind == db::SqlToken::Number &&
           !numberPart.match(Token.text).hasMatch();
}

} // namespace

// The position is the sum of the lengths of the tokens already passed, so it relies on the
// tokenizer returning blanks as tokens as well. For "A = 1; B" the five tokens before the
// semicolon are one character each, and the result is 5.
qsizetype SQLConditionFaultPosition(const QString& Text)
{
    int depth = 0;
    bool solid = false;
    bool afterIn = false;
    qsizetype position = 0;
    const QList<db::SqlToken> tokens = db::tokenizeSql(Text);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const db::SqlToken& token = tokens[i];
        if (!acceptToken(token, depth)) return position;
        if (i > 0 && isWordGluedToNumber(tokens[i - 1], token)) return position;
        if (!token.isBlank()) {
            // Blank tokens skip this block, so the memory of IN survives the space after it. "ID
            // IN (1,2)" passes here, while "ID IN T" is refused at T, position 6.
            if (afterIn && !isListAfterIn(token)) return position;
            afterIn = token.isWord(QLatin1String("IN"));
        }
        solid = solid || token.kind != db::SqlToken::Space;
        position += token.text.size();
    }
    // Blank text, an open "(" or a trailing IN has no single token to blame, so the end of the
    // text is reported: "(A = 1" gives 6. Empty text gives 0, which still counts as a fault
    // because only -1 means success.
    return solid && depth == 0 && !afterIn ? -1 : Text.size();
}

bool IsSingleSQLCondition(const QString& Text)
{
    return SQLConditionFaultPosition(Text) < 0;
}
