/*
 * Brings values of different types to one common form and orders them there. domainOf() picks the
 * domain from the field kind, convert() reads a value in it or answers null, and compare() expects
 * two values that both came out of convert() for the same domain. A null result has to be tested
 * before compare(), which has no answer for unreadable input. Prefix and LIKE matching work on
 * plain texts beside this path.
 */
#include "platform/db/dataset/ValueComparison.h"

#include "platform/db/dataset/FieldKindSet.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/NumberText.h"
#include "platform/text/TurkishText.h"
#include "platform/text/WallClock.h"

#include <array>

namespace db::comparison {

using text::wallClock;
using text::wallClockFromString;

namespace {

bool isIntegral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The words true and false count as 1 and 0 in any letter case, which lets a text be compared with
// a boolean field.
std::optional<double> parseNumber(QString text)
{
    text = text.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return 1;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return 0;
    return text::numberFromText(text);
}

QVariant convertToNumber(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const std::optional<double> number = parseNumber(value.toString());
        if (!number) return {};
        // Whole numbers stay exact as integers ("9007199254740993").
        bool whole = false;
        // "12" becomes the integer 12, while "12.5" and "true" fail here and keep the double found
        // above. A text that parseNumber() rejects never gets this far.
        const qlonglong integer = value.toString().trimmed().toLongLong(&whole);
        return whole ? QVariant(integer) : QVariant(*number);
    }
    if (isIntegral(value)) return QVariant(value.toLongLong());
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? QVariant(number) : QVariant();
}

// Date and time texts the filter and the search boxes accept.
std::optional<QDateTime> parseMoment(const QString& raw)
{
    static const std::array<const char*, 14> dateTimeFormats = {
        "dd.MM.yyyy HH:mm:ss.zzz", "dd.MM.yyyy HH:mm:ss",     "dd.MM.yyyy HH:mm",    "d.M.yyyy H:mm:ss",
        "d.M.yyyy H:mm",           "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
        "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",     "yyyyMMdd HH:mm:ss",   "dd/MM/yyyy HH:mm:ss",
        "dd/MM/yyyy HH:mm",        "yyyy-MM-ddTHH:mm",
    };
    static const std::array<const char*, 6> dateFormats = {"dd.MM.yyyy", "d.M.yyyy",   "yyyy-MM-dd",
                                                           "yyyyMMdd",   "dd/MM/yyyy", "d/M/yyyy"};
    static const std::array<const char*, 4> timeFormats = {"HH:mm:ss.zzz", "HH:mm:ss", "H:mm:ss", "H:mm"};

    // The first format that fits wins, with full date-times tried before bare dates and bare times
    // last. "05/03/2024" is 5 March, as the slash formats put the day first; "9:05" ends at H:mm
    // and lies on the zero date.
    const QString text = raw.trimmed();
    for (const char* format : dateTimeFormats) {
        const QDateTime moment = wallClockFromString(text, QLatin1String(format));
        if (moment.isValid()) return moment;
    }
    for (const char* format : dateFormats) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid()) return wallClock(date, QTime(0, 0));
    }
    for (const char* format : timeFormats) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid()) return wallClock(text::delphiZeroDate(), time);
    }
    return std::nullopt;
}

// Gives dates, times and date-times one type so that they can be compared: a date gets midnight
// and a time gets the zero date. A date-time is rebuilt from its own date and clock time, without
// converting between time zones. Other types, numbers included, give null.
QVariant convertToMoment(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return wallClock(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return wallClock(text::delphiZeroDate(), value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return wallClock(moment.date(), moment.time());
    }
    case QMetaType::QString: {
        const std::optional<QDateTime> moment = parseMoment(value.toString());
        return moment ? QVariant(*moment) : QVariant();
    }
    default:
        return {};
    }
}

template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

QChar fold(QChar c, bool caseInsensitive)
{
    return caseInsensitive ? text::turkishLower(c) : c;
}

} // namespace

Domain domainOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime:
        return Domain::Moment;
    case FieldKind::Boolean:
        // Booleans compare as 1 and 0.
        return Domain::Number;
    default:
        return NumericKinds.contains(kind) ? Domain::Number : Domain::Text;
    }
}

QVariant convert(const QVariant& value, Domain domain)
{
    if (value.isNull()) return {};
    switch (domain) {
    case Domain::Number:
        return convertToNumber(value);
    case Domain::Moment:
        return convertToMoment(value);
    case Domain::Text:
        return value.toString();
    }
    return {};
}

int compare(const QVariant& a, const QVariant& b, Domain domain, bool caseInsensitive)
{
    switch (domain) {
    case Domain::Number:
        // Integers beyond 2^53 would lose digits as doubles, so two integers are compared as such.
        // A mixed pair goes through double: 3 against 3.5 gives -1.
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return threeWay(a.toLongLong(), b.toLongLong());
        return threeWay(a.toDouble(), b.toDouble());
    case Domain::Moment:
        return threeWay(a.toDateTime(), b.toDateTime());
    case Domain::Text:
        return compareTexts(a.toString(), b.toString(), caseInsensitive);
    }
    return 0;
}

int compareTexts(const QString& a, const QString& b, bool caseInsensitive)
{
    // Case matters just as a tie-break: "a" and "A" fold to the same text, then their codes 97 and
    // 65 decide and the result is 1.
    const int folded = text::turkishCompareCaseInsensitive(a, b);
    if (folded != 0 || caseInsensitive) return folded;
    return threeWay(a, b);
}

bool startsWith(const QString& text, const QString& prefix, bool caseInsensitive)
{
    if (prefix.size() > text.size()) return false;
    if (!caseInsensitive) return text.startsWith(prefix);
    return text::turkishCompareCaseInsensitive(text.left(prefix.size()), prefix) == 0;
}

bool likeMatches(const QString& text, const QString& pattern, bool caseInsensitive)
{
    // Greedy matching with a single backtrack point: the last '%' seen.
    qsizetype t = 0, p = 0;
    // -1 means that no '%' has been met yet, so a mismatch is final.
    qsizetype starPattern = -1, starText = 0;
    while (t < text.size()) {
        // Tested before the literal comparison, or a '%' in the text would use up the wildcard as
        // an ordinary character.
        if (p < pattern.size() && pattern[p] == QLatin1Char('%')) {
            starPattern = p++;
            starText = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == QLatin1Char('_') ||
                    fold(pattern[p], caseInsensitive) == fold(text[t], caseInsensitive))) {
            ++p;
            ++t;
        } else if (starPattern >= 0) {
            // The last '%' takes one more character and matching resumes behind it. With "abcbd"
            // and "a%bd" the first b fits but c is not d; the '%' then grows to "bc" and "bd"
            // matches the rest. Earlier '%' need no retry, since the last one can take whatever
            // they would have.
            p = starPattern + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up; a '%' still left stands for an empty run, anything else means no match.
    while (p < pattern.size() && pattern[p] == QLatin1Char('%'))
        ++p;
    return p == pattern.size();
}

} // namespace db::comparison
