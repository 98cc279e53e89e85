/*
 * Colours SQL one line at a time, as QSyntaxHighlighter hands the blocks over. highlightBlock
 * first finishes a block comment carried over from the line above, then highlightFrom scans the
 * rest once from left to right. The block state is all that passes from line to line, and a change
 * in it makes Qt colour the next line again.
 */
#include "platform/ui/SqlHighlighter.h"

#include <QSet>

namespace ui {

namespace {

// Qt gives -1 as the state before the first block; it differs from InBlockComment, so a document
// starts outside a comment.
enum BlockState
{
    Normal = 0,
    InBlockComment = 1
};

const QSet<QString>& keywords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* word :
             {"ADD",     "ALL",     "ALTER", "AND",      "ANY",    "AS",      "ASC",     "AVG",
              "BEGIN",   "BETWEEN", "BY",    "CASE",     "CAST",   "COUNT",   "CREATE",  "CROSS",
              "DECLARE", "DELETE",  "DESC",  "DISTINCT", "DROP",   "ELSE",    "END",     "EXEC",
              "EXISTS",  "FROM",    "FULL",  "GROUP",    "HAVING", "IN",      "INNER",   "INSERT",
              "INTO",    "IS",      "JOIN",  "LEFT",     "LIKE",   "MAX",     "MIN",     "NOLOCK",
              "NOT",     "NULL",    "ON",    "OR",       "ORDER",  "OUTER",   "PERCENT", "RIGHT",
              "SELECT",  "SET",     "SUM",   "TABLE",    "THEN",   "TOP",     "UNION",   "UPDATE",
              "VALUES",  "VIEW",    "WHEN",  "WHERE",    "WITH",   "CONVERT", "ISNULL",  "LIMIT"})
            set.insert(QLatin1String(word));
        return set;
    }();
    return words;
}

bool isWordChar(QChar c)
{
    // With @ and # as word characters, "@count" is looked up whole and does not turn bold as
    // COUNT.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#');
}

} // namespace

SqlHighlighter::SqlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    m_keyword.setFontWeight(QFont::Bold);
    m_string.setForeground(QColor(0, 0, 128));
    m_comment.setForeground(QColor(0, 0, 128));
    m_comment.setFontItalic(true);
}

bool SqlHighlighter::isKeyword(const QString& word)
{
    // The set holds upper case only, so the word is raised first and "select" matches too.
    return keywords().contains(word.toUpper());
}

void SqlHighlighter::highlightBlock(const QString& text)
{
    int start = 0;
    setCurrentBlockState(Normal);
    if (previousBlockState() == InBlockComment) {
        const int close = int(text.indexOf(QLatin1String("*/")));
        if (close < 0) {
            setFormat(0, int(text.size()), m_comment);
            setCurrentBlockState(InBlockComment);
            return;
        }
        setFormat(0, close + 2, m_comment);
        start = close + 2;
    }
    if (highlightFrom(text, start) >= 0) setCurrentBlockState(InBlockComment);
}

int SqlHighlighter::highlightFrom(const QString& text, int start)
{
    const int size = int(text.size());
    int i = start;
    while (i < size) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('-') && i + 1 < size && text.at(i + 1) == QLatin1Char('-')) {
            setFormat(i, size - i, m_comment);
            return -1;
        }
        if (c == QLatin1Char('/') && i + 1 < size && text.at(i + 1) == QLatin1Char('*')) {
            const int close = int(text.indexOf(QLatin1String("*/"), i + 2));
            if (close < 0) {
                setFormat(i, size - i, m_comment);
                return i;
            }
            setFormat(i, close + 2 - i, m_comment);
            i = close + 2;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            int end = i + 1;
            while (end < size) {
                if (text.at(end) == QLatin1Char('\'')) {
                    // A doubled quote is a quote inside the string, not its end: in 'it''s' the
                    // pair at 3 and 4 is skipped and the string closes at 6.
                    if (end + 1 < size && text.at(end + 1) == QLatin1Char('\'')) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // In a string left open end reaches size, and qMin keeps the format within the line.
            const int stop = qMin(end + 1, size);
            setFormat(i, stop - i, m_string);
            i = stop;
            continue;
        }
        if (isWordChar(c)) {
            int end = i;
            while (end < size && isWordChar(text.at(end)))
                ++end;
            if (isKeyword(text.mid(i, end - i))) setFormat(i, end - i, m_keyword);
            i = end;
            continue;
        }
        ++i;
    }
    return -1;
}

} // namespace ui
