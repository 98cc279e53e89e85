/*
 * Reads the loosely typed values of a filter into exact C++ types and writes numbers, texts and
 * column names for SQL. A reader looks at the type held by the QVariant, tries the accepted text
 * forms in a fixed order and otherwise ends in refuse, which throws. Whole numbers first pass
 * through wholeNumberOf and are then held against the range of the field's kind. No values are
 * kept between calls.
 */
#include "platform/grid/filter/CriteriaSqlValues_p.h"

#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/filter/CriteriaSql.h"
#include "platform/text/NumberText.h"
#include "platform/text/WallClock.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace grid::criteriasql {

namespace {

// Being noreturn, it can stand as the last statement of a function that has a result. The single
// arg() call fills all places in one pass, so a value containing %3 is shown as it is.
[[noreturn]] void refuse(const QString& column, const QVariant& value, const char* what)
{
    throw CriteriaSqlError(QStringLiteral("Column %1: '%2' is not a valid %3")
                               .arg(column, value.toString(), QLatin1String(what))
                               .toStdString());
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

QDateTime dateTimeOfText(const QString& text)
{
    for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                          "yyyy-MM-ddTHH:mm:ss", "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm"}) {
        const QDateTime dt = text::wallClockFromString(text, QLatin1String(f));
        if (dt.isValid()) return dt;
    }
    return {};
}

} // namespace

double numberValue(const QVariant& value, const QString& column)
{
    if (isText(value)) {
        const std::optional<double> number = text::numberFromText(value.toString());
        if (!number) refuse(column, value, "number");
        return *number;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    // A QVariant holding true converts to 1 without complaint, so booleans are turned away by
    // type. Infinity and NaN have no number text SQL could read.
    if (!ok || !std::isfinite(d) || value.typeId() == QMetaType::Bool) refuse(column, value, "number");
    return d;
}

namespace {

// Gives nullopt for a whole number outside the signed 64-bit range and throws for anything that is
// not a whole number. Integer types and integer texts bypass double, which would turn
// 9007199254740993 into 9007199254740992.
std::optional<qlonglong> wholeNumberOf(const QVariant& value, const QString& column)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::UChar:
        return value.toLongLong();
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qlonglong>::max())) return std::nullopt;
        return value.toLongLong();
    case QMetaType::QString: {
        bool ok = false;
        const qlonglong whole = value.toString().trimmed().toLongLong(&ok);
        if (ok) return whole;
        break;
    }
    default:
        break;
    }
    // A text such as "12,5" gets this far, reads as 12.5 and is refused because truncation gives
    // 12.
    const double number = numberValue(value, column);
    if (number != std::trunc(number)) refuse(column, value, "whole number");
    // Beyond 64 bits (2^63 and more either way).
    if (std::fabs(number) >= 9223372036854775808.0) return std::nullopt;
    // Exact here, since the number is whole and below 2^63 in size; casting a larger one would be
    // undefined.
    return static_cast<qlonglong>(number);
}

} // namespace

qlonglong integerValue(const QVariant& value, const QString& column, db::FieldKind kind)
{
    const std::optional<qlonglong> whole = wholeNumberOf(value, column);
    const db::IntegerRange range = db::integerRange(kind);
    // The empty result is tested before it is dereferenced, so a number beyond 64 bits gets the
    // same message as one outside the kind's range.
    if (!whole || *whole < range.low || *whole > range.high)
        throw CriteriaSqlError(QStringLiteral("Column %1: '%2' does not fit a field of kind %3")
                                   .arg(column, value.toString(), db::fieldKindName(kind))
                                   .toStdString());
    return *whole;
}

QString numberText(double value)
{
    // Gives the shortest digits that read back as the same double: 0.1 stays 0.1, and 1e21 is
    // written as 1 followed by 21 zeros.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

bool booleanValue(const QVariant& value, const QString& column)
{
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    // A number other than 0 is true, so the number 2 passes while the text "2" is refused below.
    if (!isText(value)) return numberValue(value, column) != 0;
    const QString t = value.toString().trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QStringLiteral("evet")) return true;
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QStringLiteral("hayır")) return false;
    refuse(column, value, "boolean");
}

QDate dayValue(const QVariant& value, const QString& column)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        if (value.toDate().isValid()) return value.toDate();
        break;
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid()) return value.toDateTime().date();
        break;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // Day comes before month in the dotted forms: 01.03.2024 is 1 March. Texts with a time of
        // day are tried afterwards and lose the time.
        for (const char* f : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy"}) {
            const QDate d = QDate::fromString(text, QLatin1String(f));
            if (d.isValid()) return d;
        }
        const QDateTime dt = dateTimeOfText(text);
        if (dt.isValid()) return dt.date();
        break;
    }
    default:
        break;
    }
    refuse(column, value, "date");
}

QTime timeValue(const QVariant& value, const QString& column)
{
    switch (value.typeId()) {
    case QMetaType::QTime:
        if (value.toTime().isValid()) return value.toTime();
        break;
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid()) return value.toDateTime().time();
        break;
    case QMetaType::QDate:
        // A date alone counts as midnight.
        if (value.toDate().isValid()) return QTime(0, 0);
        break;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        for (const char* f : {"HH:mm", "HH:mm:ss", "H:mm"}) {
            const QTime t = QTime::fromString(text, QLatin1String(f));
            if (t.isValid()) return t;
        }
        const QDateTime dt = dateTimeOfText(text);
        if (dt.isValid()) return dt.time();
        break;
    }
    default:
        break;
    }
    refuse(column, value, "time");
}

QString plainText(const QVariant& value)
{
    // Doubles go through numberText to avoid an exponent. Unlike the readers above, this refuses
    // nothing, and an empty QVariant gives an empty text.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    default:
        return value.toString();
    }
}

QString columnName(const db::SqlDialect& dialect, const QString& name)
{
    // \p{L} covers letters beyond ASCII, so ŞEHİR stays bare, while SIRA NO is quoted because of
    // its blank.
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    return plain.match(name).hasMatch() ? name : dialect.quotedName(name);
}

} // namespace grid::criteriasql
