/*
 * Converts between what a user types into a filter cell and a typed condition. One direction picks
 * a converter by field kind and either returns an operator with its value, returns nothing for
 * empty input, or throws with the offending text. The other direction formats a stored value so
 * that common dates, numbers and booleans can be typed back in the same form.
 */
#include "platform/grid/filter/FilterRowInput.h"

#include "platform/db/dataset/FieldKindSet.h"
#include "platform/text/NumberText.h"
#include "platform/text/WallClock.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace grid {

namespace {

QVariant numberOf(const QString& text, db::FieldKind kind)
{
    const auto refuse = [&text] {
        throw FilterInputError(QStringLiteral("'%1' is not a valid number").arg(text).toStdString());
    };
    if (db::isIntegerKind(kind)) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (ok) return n;
        // A whole number beyond 64 bits is no value of the column.
        static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
        // Without this check 99999999999999999999 would go on to the double conversion and be
        // rounded. Input such as "12,5" is not whole, so it passes on and becomes 12.5 even on an
        // integer column.
        if (whole.match(text).hasMatch()) refuse();
    }
    const std::optional<double> d = text::numberFromText(text);
    if (!d) refuse();
    return *d;
}

QVariant momentOf(const QString& text, db::FieldKind kind)
{
    for (const char* f :
         {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime dt = text::wallClockFromString(text, QLatin1String(f));
        // On a date column a typed time is dropped: "15.03.2024 10:30" gives 15.03.2024.
        if (dt.isValid()) return kind == db::FieldKind::Date ? QVariant(dt.date()) : QVariant(dt);
    }
    for (const char* f : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(text, QLatin1String(f));
        // On a date-time column a day alone stands for its midnight.
        if (d.isValid())
            return kind == db::FieldKind::DateTime ? QVariant(text::wallClock(d, QTime(0, 0))) : QVariant(d);
    }
    if (kind == db::FieldKind::Time) {
        for (const char* f : {"HH:mm:ss", "HH:mm"}) {
            const QTime t = QTime::fromString(text, QLatin1String(f));
            if (t.isValid()) return t;
        }
    }
    throw FilterInputError(QStringLiteral("'%1' is not a valid date").arg(text).toStdString());
}

QVariant booleanOf(const QString& text)
{
    const QString t = text.toLower();
    if (t == QLatin1String("1") || t == QLatin1String("true") || t == QStringLiteral("evet")) return true;
    if (t == QLatin1String("0") || t == QLatin1String("false") || t == QStringLiteral("hayır")) return false;
    throw FilterInputError(QStringLiteral("'%1' is not a valid boolean").arg(text).toStdString());
}

} // namespace

std::optional<FilterRowCondition> filterRowCondition(const QString& text, db::FieldKind kind)
{
    if (db::isTextKind(kind) || kind == db::FieldKind::Unknown) {
        if (text.isEmpty()) return std::nullopt;
        // One wildcard is enough: "AB%" and "A_1" become LIKE, "AB" stays an equality. Texts are
        // not trimmed, so spaces count as part of the value.
        const bool pattern = text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_'));
        return FilterRowCondition{pattern ? FilterOperator::Like : FilterOperator::Equal, text};
    }
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (kind == db::FieldKind::Boolean) return FilterRowCondition{FilterOperator::Equal, booleanOf(t)};
    if (db::NumericKinds.contains(kind)) return FilterRowCondition{FilterOperator::Equal, numberOf(t, kind)};
    // Kinds not handled above are read as a date or time.
    return FilterRowCondition{FilterOperator::Equal, momentOf(t, kind)};
}

QString filterRowText(const QVariant& value, db::FieldKind kind)
{
    if (value.isNull()) return {};
    switch (kind) {
    case db::FieldKind::Date:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case db::FieldKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight is shown as the day alone, which momentOf turns back into midnight for this
        // kind.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case db::FieldKind::Boolean:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        // Fifteen significant digits hide binary rounding: 0.30000000000000004 is shown as "0,3".
        if (db::isFloatKind(kind))
            return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        return value.toString();
    }
}

} // namespace grid
