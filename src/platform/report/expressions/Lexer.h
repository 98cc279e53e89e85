#pragma once

#include <QList>
#include <QString>

namespace report {

enum class TokenKind
{
    Number, // text holds the literal
    String, // 'text' (quotes removed, '' undoubled)
    Quoted, // "text": a field name after DS.
    Identifier,
    Reference, // <Name>, <DS."F">: text is Name or DS, field the quoted part
    Symbol,    // + - * / = <> < > <= >= ( ) , .
    End,
};

struct Token
{
    TokenKind kind = TokenKind::End;
    QString text;
    QString field;
    bool hasField = false;
    int position = 0;
};

// Splits an expression into tokens; throws ExpressionError on a character
// that starts no token or an unterminated string.
QList<Token> tokenize(const QString& expression);

} // namespace report
