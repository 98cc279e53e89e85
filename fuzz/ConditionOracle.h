#pragma once

// A second, independent reading of a text accepted as one SQL condition,
// scanned character by character with T-SQL's quoting rules: outside
// literals and quoted names it holds no ";", no comment and no statement
// word, its parentheses balance, and every literal and quoted name is closed.

#include <QString>

#include <initializer_list>

namespace fuzz {

inline bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

inline bool isStatementWord(const QString& word)
{
    for (const char* statement :
         {"SELECT",  "INSERT",   "UPDATE",   "DELETE", "MERGE",      "DROP",      "CREATE",
          "ALTER",   "TRUNCATE", "GRANT",    "REVOKE", "DENY",       "EXEC",      "EXECUTE",
          "WAITFOR", "SHUTDOWN", "DECLARE",  "SET",    "USE",        "BACKUP",    "RESTORE",
          "KILL",    "DBCC",     "UNION",    "INTO",   "OPENROWSET", "OPENQUERY", "OPENDATASOURCE",
          "BEGIN",   "COMMIT",   "ROLLBACK", "GO"})
        if (word.compare(QLatin1String(statement), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Null when Text is one condition, else what the scan found.
inline const char* conditionFault(const QString& Text)
{
    int depth = 0;
    QChar closing; // inside a literal or quoted name while not null
    qsizetype wordStart = -1;
    for (qsizetype i = 0; i <= Text.size(); ++i) {
        const QChar c = i < Text.size() ? Text[i] : QChar();
        if (!closing.isNull()) {
            if (i == Text.size()) return "unclosed literal or name";
            if (c != closing) continue;
            if (i + 1 < Text.size() && Text[i + 1] == closing) {
                ++i; // doubled: the character itself
                continue;
            }
            closing = QChar();
            continue;
        }
        if (i < Text.size() && isIdentifierChar(c)) {
            if (wordStart < 0) wordStart = i;
            continue;
        }
        if (wordStart >= 0 && isStatementWord(Text.mid(wordStart, i - wordStart))) return "statement word";
        wordStart = -1;
        if (i == Text.size()) break;
        const QChar next = i + 1 < Text.size() ? Text[i + 1] : QChar();
        if (c == u';') return "semicolon";
        if ((c == u'-' && next == u'-') || (c == u'/' && next == u'*')) return "comment";
        if (c == u'\'' || c == u'"') closing = c;
        if (c == u'[') closing = u']';
        if (c == u'(') ++depth;
        if (c == u')' && --depth < 0) return "parenthesis closed before it opened";
    }
    return depth == 0 ? nullptr : "parenthesis left open";
}

} // namespace fuzz
