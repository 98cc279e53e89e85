/*
 * Turns ":name" parameters into "?" placeholders by walking the tokens of the command text and
 * copying the others through unchanged. "a=:id OR b=:id" gives "a=? OR b=?" with names id, id, so
 * values bind by position.
 */
#include "platform/db/sql/NamedParameters.h"

#include "platform/db/sql/SqlTokenizer.h"

namespace db {

namespace {

bool isParameterName(const SqlToken& token)
{
    // A word that starts with a digit fails here, so its colon stays in the text.
    return token.kind == SqlToken::Word && (token.text[0].isLetter() || token.text[0] == QLatin1Char('_'));
}

} // namespace

NamedParameters NamedParameters::parse(const QString& commandText)
{
    NamedParameters result;
    const QList<SqlToken> tokens = tokenizeSql(commandText);
    result.text.reserve(commandText.size());
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const SqlToken& token = tokens[i];
        const SqlToken* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
        if (token.isSymbol(QLatin1Char(':')) && next && next->isSymbol(QLatin1Char(':'))) {
            // "::" is the server's scope qualifier, never a parameter.
            result.text += QLatin1String("::");
            // Both colons are consumed together; otherwise the second one would turn the word
            // after it into a parameter.
            ++i;
        } else if (token.isSymbol(QLatin1Char(':')) && next && isParameterName(*next)) {
            result.text += QLatin1Char('?');
            result.names.append(next->text);
            ++i;
        } else {
            result.text += token.text;
        }
    }
    return result;
}

} // namespace db
