/*
 * Converts the value of one column in the dataset's current record to plain C++ and Qt types and
 * to display text. Each conversion fetches the value anew through Dataset::value(), so a Field
 * follows the cursor and holds no data itself. Dates and times all pass through asDateTime(), and
 * displayText() builds on it.
 */
#include "platform/db/Field.h"

#include "platform/db/Dataset.h"

namespace db {

const QVariant& Field::value() const
{
    return m_dataset->value(m_index);
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull()) return {};
    switch (m_info.kind) {
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
    // These kinds give the grid's text, so a number reads "12,5" with a comma and does not suit
    // SQL text.
    case FieldKind::Boolean:
        return displayText();
    default:
        return v.toString();
    }
}

int Field::asInteger() const
{
    const QVariant v = value();
    // Narrowed from 64 bits; values beyond the int range need asLargeInt().
    return v.isNull() ? 0 : int(v.toLongLong());
}

qlonglong Field::asLargeInt() const
{
    const QVariant v = value();
    return v.isNull() ? 0 : v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    return v.isNull() ? 0.0 : v.toDouble();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull()) return false;
    // QVariant::toBool() would take nearly any text as true, "N" included. Here only "1" and
    // "true" count, in any case and with blanks around them.
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toBool();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A bare time is put on 1899-12-30, day zero of Delphi's TDateTime: 14:30 becomes
        // 1899-12-30 14:30.
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString:
        return QDateTime::fromString(v.toString(), Qt::ISODate);
    default:
        return {};
    }
}

QDate Field::asDate() const
{
    return asDateTime().date();
}

QString Field::displayText() const
{
    const QVariant v = value();
    if (v.isNull()) return {};
    switch (m_info.kind) {
    case FieldKind::Date:
        return asDate().toString(QStringLiteral("dd.MM.yyyy"));
    case FieldKind::Time:
        return asDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    case FieldKind::DateTime: {
        const QDateTime dt = asDateTime();
        // Midnight counts as a date without a time: 2024-03-05 00:00 shows as 05.03.2024, but
        // 08:15 that day as 05.03.2024 08:15:00.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0,3. From 1e15
        // upwards the text turns to exponent form.
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldKind::Boolean:
        return asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

} // namespace db
