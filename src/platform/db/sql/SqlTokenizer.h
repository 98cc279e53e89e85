#pragma once

#include <QList>
#include <QString>

namespace db {

// One lexical piece of a T-SQL or SQLite statement.
struct SqlToken
{
    enum Kind
    {
        Word,       // keyword or bare identifier
        Number,     // 12, 1.5
        String,     // 'a''b', N'x'
        QuotedName, // [LOG], "USER"
        Variable,   // @x, @@IDENTITY
        Comment,    // -- line, /* block */
        Space,      // blanks and line breaks
        Symbol,     // any other single character
    };
    Kind kind;
    QString text;
    bool closed = true; // false: a literal, quoted name or block comment the text ends inside

    bool isWord(QLatin1String word) const
    {
        return kind == Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QChar c) const { return kind == Symbol && text.size() == 1 && text[0] == c; }
    bool isBlank() const { return kind == Space || kind == Comment; }
};

// Splits a statement into tokens; concatenating every token's text gives the
// input back. An unterminated literal, quoted name or block comment runs to
// the end and is not closed.
QList<SqlToken> tokenizeSql(const QString& sql);

} // namespace db
