/*
 * Turns the text lines of a remote folder listing into FtpEntry values. parseFtpListing strips the
 * line ends and picks a parser: with mlsd set a line goes to parseMlsd alone, otherwise to
 * parseUnix and, if that finds no match, to parseWindows. A parser answers nullopt for a line that
 * is not of its form, and such lines drop out without an error. Dates are handed to the
 * text::wallClock helpers, and no state is kept from one line to the next.
 */
#include "platform/net/FtpListing.h"

#include "platform/text/WallClock.h"

#include <QRegularExpression>

#include <optional>

namespace net {

namespace {

// The position plus one is the month number, so the order matters: "mar" at index 2 gives 3.
// Entries are lower case because parseUnix lowers the text before the search.
const QStringList MonthNames = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};

// A byte count; -1 for a text that gives none (negative, not a number, too large).
qint64 sizeOf(const QString& text)
{
    bool ok = false;
    const qint64 size = text.toLongLong(&ok);
    return ok && size >= 0 ? size : -1;
}

// The first space ends the facts, so a name may itself hold spaces and semicolons:
// "type=file;size=1; a b" gives the name "a b".
std::optional<FtpEntry> parseMlsd(const QString& line)
{
    const qsizetype space = line.indexOf(u' ');
    if (space < 0) return std::nullopt;
    FtpEntry entry;
    entry.rawLine = line;
    entry.name = line.mid(space + 1);
    // Without this check a line such as "total 4" would become an entry named "4".
    bool anyFact = false;
    for (const QString& fact : line.left(space).split(u';', Qt::SkipEmptyParts)) {
        // Only the first "=" splits, so "type=OS.unix=slink:/x" keeps "OS.unix=slink:/x" as its
        // value and is recognised as a link once lowered.
        const qsizetype eq = fact.indexOf(u'=');
        if (eq < 0) continue;
        anyFact = true;
        const QString key = fact.left(eq).toLower();
        const QString value = fact.mid(eq + 1);
        if (key == u"type") {
            const QString type = value.toLower();
            if (type == u"file")
                entry.kind = FtpEntry::Kind::File;
            else if (type == u"dir" || type == u"cdir" || type == u"pdir")
                entry.kind = FtpEntry::Kind::Folder;
            else if (type.startsWith(u"os.unix=slink"))
                entry.kind = FtpEntry::Kind::Link;
            else
                entry.kind = FtpEntry::Kind::Other;
        } else if (key == u"size" || key == u"sizd") {
            entry.size = sizeOf(value);
        } else if (key == u"modify") {
            // MLSD times are UTC.
            entry.modified = text::wallClockFromString(value.left(14), QStringLiteral("yyyyMMddHHmmss"));
        }
    }
    if (!anyFact) return std::nullopt;
    return entry;
}

// The Unix form also lets b, c, p and s through; they end as Other.
FtpEntry::Kind unixKind(QChar type)
{
    switch (type.unicode()) {
    case u'-':
        return FtpEntry::Kind::File;
    case u'd':
        return FtpEntry::Kind::Folder;
    case u'l':
        return FtpEntry::Kind::Link;
    default:
        return FtpEntry::Kind::Other;
    }
}

std::optional<FtpEntry> parseUnix(const QString& line, const QDateTime& now)
{
    // type+perms, links, owner, group, size, month, day, year or time, name
    static const QRegularExpression form(QStringLiteral(
        R"(^([-dlcbps])[-rwxsStT]{9}[+@.]?\s+\d+\s+\S+\s+(?:\S+\s+)?(\d+)\s+([A-Za-z]{3})\s+(\d{1,2})\s+(\d{4}|\d{1,2}:\d{2}) (.+)$)"));
    const auto m = form.match(line);
    if (!m.hasMatch()) return std::nullopt;
    FtpEntry entry;
    entry.rawLine = line;
    entry.kind = unixKind(m.captured(1).at(0));
    entry.size = sizeOf(m.captured(2));
    // Three letters that name no month give -1 + 1 = 0 and so an invalid QDate; the entry itself
    // is still returned.
    const int month = int(MonthNames.indexOf(m.captured(3).toLower())) + 1;
    const int day = m.captured(4).toInt();
    const QString yearOrTime = m.captured(5);
    QDate date;
    QTime time(0, 0);
    if (yearOrTime.contains(u':')) {
        // Pads a short hour, "9:05" to "09:05", as the format wants two digits.
        time = QTime::fromString(yearOrTime.rightJustified(5, u'0'), QStringLiteral("HH:mm"));
        // Tries the current year first. With now at 2024-01-10, "Dec 30" becomes 2024-12-30, which
        // is more than a day ahead, and so 2023-12-30. The extra day lets a server clock slightly
        // ahead of now keep its year.
        date = QDate(now.date().year(), month, day);
        // A date without a year lies within the last twelve months.
        if (date.isValid() && date > now.date().addDays(1)) date = date.addYears(-1);
    } else {
        date = QDate(yearOrTime.toInt(), month, day);
    }
    entry.modified = text::wallClock(date, time);
    entry.name = m.captured(6);
    // A link is listed as "name -> target"; the name ends at the first arrow, and the target
    // remains in rawLine only.
    if (entry.kind == FtpEntry::Kind::Link) {
        const qsizetype arrow = entry.name.indexOf(QStringLiteral(" -> "));
        if (arrow >= 0) entry.name.truncate(arrow);
    }
    return entry;
}

// The date reads month, day, year: "03-05-24 02:07PM" is 5 March 2024, 14:07.
std::optional<FtpEntry> parseWindows(const QString& line)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{2})-(\d{2})-(\d{2,4})\s+(\d{1,2}):(\d{2})\s*([AaPp][Mm])?\s+(<DIR>|\d+)\s+(.+)$)"));
    const auto m = form.match(line);
    if (!m.hasMatch()) return std::nullopt;
    FtpEntry entry;
    entry.rawLine = line;
    int year = m.captured(3).toInt();
    // Two-digit years split at 70: 69 becomes 2069, 70 becomes 1970.
    if (year < 100) year += year < 70 ? 2000 : 1900;
    int hour = m.captured(4).toInt();
    const QString half = m.captured(6).toUpper();
    // 02 PM becomes 14 and 12 AM becomes 0, while 12 PM stays 12. Without a suffix half is empty
    // and the hour stands as a 24-hour value.
    if (half == u"PM" && hour < 12) hour += 12;
    if (half == u"AM" && hour == 12) hour = 0;
    entry.modified = text::wallClock(QDate(year, m.captured(1).toInt(), m.captured(2).toInt()),
                                     QTime(hour, m.captured(5).toInt()));
    if (m.captured(7) == u"<DIR>") {
        entry.kind = FtpEntry::Kind::Folder;
    } else {
        entry.kind = FtpEntry::Kind::File;
        entry.size = sizeOf(m.captured(7));
    }
    entry.name = m.captured(8);
    return entry;
}

} // namespace

QList<FtpEntry> parseFtpListing(const QStringList& lines, bool mlsd, const QDateTime& now)
{
    QList<FtpEntry> entries;
    for (QString line : lines) {
        // line is a copy, so chopping leaves the caller's list as it was. The loop removes both
        // characters of a "\r\n".
        while (line.endsWith(u'\r') || line.endsWith(u'\n'))
            line.chop(1);
        if (line.isEmpty()) continue;
        std::optional<FtpEntry> entry = mlsd ? parseMlsd(line) : parseUnix(line, now);
        if (!entry && !mlsd) entry = parseWindows(line);
        // MLSD facts followed by a space and nothing else parse well but name nothing, so they are
        // dropped here.
        if (entry && !entry->name.isEmpty()) entries.append(*entry);
    }
    return entries;
}

} // namespace net
