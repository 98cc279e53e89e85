/*
 * Joins a list of strings into one delimited line and splits such a line back. The writer quotes
 * an item only where its plain text could be misread, and the reader walks the line with a single
 * position, which the helper for quoted items moves on for it. With the same delimiter, other than
 * the quote itself, splitting gives back the joined items.
 */
#include "forms/components/DelimitedText.h"

namespace {

constexpr QChar Quote = u'"';

bool needsQuotes(const QString& item, QChar delimiter, bool strict)
{
    for (QChar c : item) {
        if (c == Quote || c == delimiter) return true;
        // Codes 1 to 32 force quotes here; a null character does not.
        if (!strict && c.unicode() >= 1 && c.unicode() <= u' ') return true;
    }
    return false;
}

QString quotedItem(const QString& item)
{
    QString doubled = item;
    doubled.replace(Quote, QStringLiteral("\"\""));
    return Quote + doubled + Quote;
}

// Reads a quoted item from Pos (at the opening quote); Pos ends after the closing quote.
QString readQuoted(const QString& text, qsizetype& pos)
{
    QString item;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (c != Quote) {
            item += c;
            continue;
        }
        // Two quotes in a row stand for one; a single one ends the item. If the closing quote is
        // absent, the item runs to the end of the text.
        if (pos < text.size() && text.at(pos) == Quote) {
            item += Quote;
            ++pos;
            continue;
        }
        break;
    }
    return item;
}

} // namespace

QString DelimitedText(const QStringList& Items, QChar Delimiter, bool Strict)
{
    // Without this, one empty item would give an empty text, which splits into no items.
    if (Items.size() == 1 && Items.first().isEmpty()) return QStringLiteral("\"\"");
    QString text;
    for (qsizetype i = 0; i < Items.size(); ++i) {
        if (i > 0) text += Delimiter;
        text += needsQuotes(Items.at(i), Delimiter, Strict) ? quotedItem(Items.at(i)) : Items.at(i);
    }
    return text;
}

QStringList SplitDelimitedText(const QString& Text, QChar Delimiter)
{
    QStringList items;
    qsizetype pos = 0;
    while (pos < Text.size()) {
        if (Text.at(pos) == Quote) {
            items << readQuoted(Text, pos);
        } else {
            const qsizetype start = pos;
            while (pos < Text.size() && Text.at(pos) != Delimiter)
                ++pos;
            items << Text.mid(start, pos - start);
        }
        // Text straight after a closing quote becomes an item of its own: "a"b gives a and b.
        if (pos < Text.size() && Text.at(pos) == Delimiter) {
            ++pos;
            // The loop ends at this position, so the last empty item has to be added here.
            if (pos == Text.size()) items << QString();
        }
    }
    return items;
}
