/*
 * Cuts pasted text into lines and a line into cells, dropping at most one empty piece at the end.
 */
#include "forms/list/PasteRows.h"

QStringList SplitPasteLines(const QString& Text)
{
    QString text = Text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList SplitPasteLine(const QString& Line)
{
    QStringList cells = Line.split(QLatin1Char('\t'));
    // An empty line stays one empty cell; A followed by two tabs gives A and one empty cell.
    if (cells.size() > 1 && cells.last().isEmpty()) cells.removeLast();
    return cells;
}
