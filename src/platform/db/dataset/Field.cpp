/*
 * Converts values to the type of a dataset column and turns stored values back into plain types
 * and display text; the values themselves stay in the dataset, addressed by column index. The
 * typed setters all end in setValue(), which hands the value to the dataset. converted() is the
 * strict direction: it yields the kind's own type or throws, built on helpers that report failure
 * with an empty result, and defaultValue() shares those helpers but answers null instead of
 * throwing. The as...() readers are lenient and fall back to zero, false or an invalid date. For
 * views, valueAt() resolves a calculation, a lookup or the stored value of a given row, and
 * formatValue() turns it into text.
 */
#include "platform/db/dataset/Field.h"

#include "platform/db/DbError.h"
#include "platform/db/GuidText.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/FieldKindSet.h"
#include "platform/db/dataset/NullValue.h"
#include "platform/db/dataset/ValueComparison.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/NumberText.h"
#include "platform/text/WallClock.h"

#include <cmath>

namespace db {

const QVariant& Field::value() const
{
    return m_dataset->value(m_index);
}

const QVariant& Field::oldValue() const
{
    return m_dataset->oldFieldValue(m_index);
}

void Field::setValue(const QVariant& value)
{
    m_dataset->setFieldValue(m_index, value);
}

void Field::setAsString(const QString& value)
{
    setValue(value);
}

void Field::setAsInteger(qlonglong value)
{
    setValue(value);
}

void Field::setAsFloat(double value)
{
    setValue(value);
}

void Field::setAsBoolean(bool value)
{
    setValue(value);
}

void Field::setAsDateTime(const QDateTime& value)
{
    setValue(value);
}

void Field::clear()
{
    // An invalid QVariant stands for NULL, the same form converted() returns for a null or blank
    // input.
    setValue(QVariant());
}

bool Field::isBlob() const
{
    return m_info.kind == FieldKind::Memo;
}

namespace {

QDateTime dateTimeFromText(const QString& text)
{
    // The first format that fits wins. "2024-03-05" fails the formats with a time part and is
    // taken by "yyyy-MM-dd"; "05.03.2024" is read day first, as 5 March. Text that fits none gives
    // an invalid date-time, which callers must test for.
    for (const char* format :
         {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
          "yyyy-MM-dd", "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy"}) {
        const QDateTime dt = text::wallClockFromString(text, QLatin1String(format));
        if (dt.isValid()) return dt;
    }
    return {};
}

QTime timeFromText(const QString& text)
{
    for (const char* format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid()) return t;
    }
    // A text that carries a date still gives its time: "2024-03-05 14:30" yields 14:30, and a date
    // alone yields midnight. If no format fits, the time of the invalid date-time is itself
    // invalid.
    return dateTimeFromText(text).time();
}

// An empty result means "not a number" and stays distinct from 0, so that converted() can refuse
// the value rather than store a zero.
std::optional<double> numberFrom(const QVariant& value)
{
    if (const std::optional<double> stored = comparison::storedNumber(value)) return stored;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return text::numberFromText(value.toString());
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    }
}

std::optional<bool> booleanFrom(const QVariant& value)
{
    // Numbers and texts follow different rules: the number 2 is true because it is not zero, while
    // the text "2" is neither true nor false and gives no result.
    if (value.metaType().id() != QMetaType::QString) {
        const auto n = numberFrom(value);
        return n ? std::optional<bool>(*n != 0) : std::nullopt;
    }
    const QString s = value.toString().trimmed();
    if (s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (s == QLatin1String("0") || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    return std::nullopt;
}

// Gives an invalid date-time for types that hold no date or time, numbers included. A date gets
// midnight, and a time is placed on Delphi's zero date so that it can travel as a full date-time.
QDateTime dateTimeFrom(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return text::wallClock(value.toDateTime());
    case QMetaType::QDate:
        return text::wallClock(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return text::onDelphiZeroDate(value.toTime());
    case QMetaType::QString:
        return dateTimeFromText(value.toString().trimmed());
    default:
        return {};
    }
}

std::optional<qlonglong> integerFrom(const QVariant& value)
{
    const int type = value.metaType().id();
    // The exact metatype is checked before each raw read, because the cast is only valid for that
    // type. Reading the stored integer directly also avoids a detour through double.
    if (type == QMetaType::LongLong) return *static_cast<const qlonglong*>(value.constData());
    if (type == QMetaType::Int) return *static_cast<const int*>(value.constData());
    if (type == QMetaType::UInt || type == QMetaType::Short || type == QMetaType::UShort ||
        type == QMetaType::UChar)
        return value.toLongLong();
    // Whole-number text is parsed as an integer first, because a double has 53 bits of precision:
    // "9007199254740993" would lose its last digit on the path below.
    if (type == QMetaType::QString) {
        bool ok = false;
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    const auto d = numberFrom(value);
    // The bounds are -2^63 inclusive and 2^63 exclusive, both exact as doubles, whereas the
    // largest qlonglong is not. Writing the test as a negated range also turns away NaN, which
    // fails both comparisons. Without it the rounding below could overflow.
    if (!d || !(*d >= -0x1p63 && *d < 0x1p63)) return std::nullopt;
    // A text with a fraction names no integer; a stored fraction is rounded.
    if (type == QMetaType::QString && std::trunc(*d) != *d) return std::nullopt;
    // A stored 2.5 becomes 3 here; the text "2.5" has already been turned away.
    return qRound64(*d);
}

// An integer in the type of an integer kind; null when the kind cannot hold it.
QVariant integerOfKind(qlonglong n, FieldKind kind)
{
    const IntegerRange range = integerRange(kind);
    if (n < range.low || n > range.high) return {};
    // AutoInc and LargeInt are held as 64-bit values, the other integer kinds as int. The
    // narrowing comes after the range check and depends on it.
    return kind == FieldKind::AutoInc || kind == FieldKind::LargeInt ? QVariant(n) : QVariant(int(n));
}

// The value in the kind's type; null when it does not convert.
QVariant convertedOrNull(const QVariant& value, FieldKind kind)
{
    // Each typed kind returns from inside the switch; only Unknown, String and Memo break out to
    // the text conversion below.
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt: {
        const auto n = integerFrom(value);
        return n ? integerOfKind(*n, kind) : QVariant();
    }
    case FieldKind::Boolean: {
        const auto b = booleanFrom(value);
        return b ? QVariant(*b) : QVariant();
    }
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD: {
        const auto d = numberFrom(value);
        return d ? QVariant(*d) : QVariant();
    }
    case FieldKind::Date: {
        const QDateTime dt = dateTimeFrom(value);
        return dt.isValid() ? QVariant(dt.date()) : QVariant();
    }
    case FieldKind::Time: {
        // Text needs the time parser here, since the date-time formats all begin with a date and
        // "14:30" would match none of them.
        const QTime t = value.metaType().id() == QMetaType::QString ? timeFromText(value.toString().trimmed())
                                                                    : dateTimeFrom(value).time();
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldKind::DateTime: {
        const QDateTime dt = dateTimeFrom(value);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldKind::Unknown:
    case FieldKind::String:
    case FieldKind::Memo:
        break;
    }
    // Dates get a fixed year-first text. For a date-time this text stops at seconds, so
    // milliseconds are dropped.
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value.toString();
    }
}

// "((0))" -> "0", "(getdate())" -> "getdate()".
QString withoutOuterParentheses(QString text)
{
    text = text.trimmed();
    while (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        int depth = 0;
        bool closesAtEnd = true;
        // The last character is left out of the scan, so a depth of 0 inside the loop means the
        // first parenthesis closes early. In "(1)+(2)" that happens at the third character, and
        // the text is kept whole. In "((0))" the depth never gets below 1, so one pair is removed
        // and the loop tries again.
        for (qsizetype i = 0; i < text.size() - 1 && closesAtEnd; ++i) {
            if (text[i] == QLatin1Char('(')) ++depth;
            if (text[i] == QLatin1Char(')') && --depth == 0) closesAtEnd = false;
        }
        if (!closesAtEnd) break;
        text = text.mid(1, text.size() - 2).trimmed();
    }
    return text;
}

// A date-time of a zone (the machine's clock, a local value) is held as the
// wall-clock value it shows.
bool isZonedDateTime(const QVariant& value, int type)
{
    // The type test must come first, because the cast reads the variant's raw storage. A UTC
    // date-time counts as a wall-clock value already and needs no rewriting.
    return type == QMetaType::QDateTime &&
           static_cast<const QDateTime*>(value.constData())->timeSpec() != Qt::UTC;
}

} // namespace

QVariant Field::converted(const QVariant& value) const
{
    // Null is accepted for every kind and stays NULL; this function does not look at whether the
    // field is required.
    if (isNullValue(value)) return {};
    const FieldKind kind = m_info.kind;
    const int type = value.metaType().id();
    // The common cases first: an integer for an integer field, a value of the field's own type.
    if (IntegerKinds.contains(kind)) {
        if (type == QMetaType::Int || type == QMetaType::LongLong) {
            QVariant integer =
                integerOfKind(type == QMetaType::Int ? *static_cast<const int*>(value.constData())
                                                     : *static_cast<const qlonglong*>(value.constData()),
                              kind);
            if (integer.isValid()) return integer; // out of range: refused below
        }
    } else if (kind != FieldKind::Unknown && type == fieldKindMetaType(kind).id() &&
               !isZonedDateTime(value, type)) {
        // A zoned date-time does not get here: it goes on to convertedOrNull(), where a DateTime
        // field receives its wall-clock form.
        return value;
    }
    // Blank text, such as a cleared edit box, means NULL for a number, date or Boolean field. Text
    // kinds are exempt, so an empty string remains different from NULL there.
    if (type == QMetaType::QString && !TextKinds.contains(kind) && value.toString().trimmed().isEmpty())
        return {};
    QVariant result = convertedOrNull(value, kind);
    if (!result.isValid()) // a converted value is never a null of its type
        throw DbError(
            DbErrorKind::Other,
            QStringLiteral("'%1' is not a valid value for field '%2'").arg(value.toString(), m_info.name));
    return result;
}

QVariant Field::defaultValue() const
{
    // Only pairs enclosing the whole expression are removed, so "(getdate())" becomes "getdate()"
    // and keeps its own call parentheses for the comparisons below.
    QString expression = withoutOuterParentheses(m_defaultExpression);
    if (expression.isEmpty() || expression.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    const QString upper = expression.toUpper();
    if (upper == QLatin1String("GETDATE()") || upper == QLatin1String("GETDATE") ||
        upper == QLatin1String("NOW()"))
        return convertedOrNull(text::currentWallClock(), m_info.kind);
    // The GUID is returned as text without being converted to the field's kind.
    if (upper == QLatin1String("NEWID()") || upper == QLatin1String("NEWID")) return newGuidText();
    // Dropping the N lets both literal forms share the unquoting below: N'it''s' becomes 'it''s'
    // and then it's.
    if (expression.startsWith(QLatin1String("N'"), Qt::CaseInsensitive)) expression = expression.mid(1);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    // Quoted text is handled before the test for "(", so a literal that contains a parenthesis is
    // still used as a default.
    if (expression.size() >= 2 && expression.startsWith(QLatin1Char('\'')) &&
        expression.endsWith(QLatin1Char('\'')))
        expression =
            expression.mid(1, expression.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    else if (expression.contains(QLatin1Char('('))) // a function the platform does not evaluate
        return {};
    // Uses the non-throwing conversion, so a default that does not fit the field's kind gives null
    // instead of a DbError.
    return convertedOrNull(expression, m_info.kind);
}

namespace {

// The lenient counterpart of booleanFrom(): unrecognised text reads as false, so a reader gets an
// answer for whatever is stored.
bool booleanOf(const QVariant& v)
{
    if (v.isNull()) return false;
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toBool();
}

// Differs from dateTimeFrom() in how it treats text: stored text is read as ISO only, without
// trying the day-first formats accepted on input.
QDateTime dateTimeOf(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return text::wallClock(v.toDateTime());
    case QMetaType::QDate:
        return text::wallClock(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return text::onDelphiZeroDate(v.toTime());
    case QMetaType::QString:
        return text::wallClockFromIsoText(v.toString());
    default:
        return {};
    }
}

QString displayTextOf(FieldKind kind, const QVariant& v)
{
    if (isNullValue(v)) return {};
    switch (kind) {
    case FieldKind::Date:
        return dateTimeOf(v).date().toString(QStringLiteral("dd.MM.yyyy"));
    case FieldKind::Time:
        return dateTimeOf(v).time().toString(QStringLiteral("HH:mm:ss"));
    case FieldKind::DateTime: {
        const QDateTime dt = dateTimeOf(v);
        // Midnight is taken to mean "no time": 5 March 2024 00:00:00 shows as "05.03.2024", and
        // one second later it shows as "05.03.2024 00:00:01".
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as "0,3". From
        // 1e15 upwards the 'g' format switches to an exponent.
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldKind::Boolean:
        return booleanOf(v) ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

} // namespace

QString Field::asString() const
{
    return displayTextOf(m_info.kind, value());
}

QString Field::oldAsString() const
{
    return displayTextOf(m_info.kind, oldValue());
}

int Field::asInteger() const
{
    const QVariant v = value();
    // The result is narrowed to int, so callers that read AutoInc or LargeInt fields beyond that
    // range need asLargeInt().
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
    return booleanOf(value());
}

QDateTime Field::asDateTime() const
{
    return dateTimeOf(value());
}

QDate Field::asDate() const
{
    return asDateTime().date();
}

QString Field::displayText() const
{
    return displayTextOf(m_info.kind, value());
}

FieldAlignment Field::effectiveAlignment() const
{
    if (m_alignment != FieldAlignment::Default) return m_alignment;
    const FieldKind k = m_info.kind;
    return NumericKinds.contains(k) ? FieldAlignment::Right : FieldAlignment::Left;
}

namespace {

// The row of the lookup dataset whose key fields hold the values; -1 when none.
int lookupRow(const LookupDefinition& lookup, const QVariantList& keys)
{
    // Key names are resolved to column indexes once, before the scan, and a name the lookup
    // dataset does not have ends the search.
    const Dataset& target = *lookup.dataset;
    std::vector<int> columns;
    for (const QString& name : lookup.lookupKeyFields) {
        const Field* f = target.findField(name);
        if (!f) return -1;
        columns.push_back(f->index());
    }
    // A linear scan in row order, so the first of several matching records wins. It runs for each
    // lookup value shown, which makes large lookup datasets costly.
    for (int row = 0; row < target.recordCount(); ++row) {
        bool same = true;
        for (size_t i = 0; i < columns.size() && same; ++i) {
            // Values are compared in the domain of the lookup dataset's field, so the two key
            // columns need not share a type. A null key in the lookup dataset matches nothing.
            const QVariant& v = target.value(row, columns[i]);
            const auto domain = comparison::domainOf(target.field(columns[i]).kind());
            same = !v.isNull() && comparison::compare(v, keys.at(int(i)), domain, true) == 0;
        }
        if (same) return row;
    }
    return -1;
}

} // namespace

QVariant Field::valueAt(int row) const
{
    // A calculation takes precedence over a lookup when both are set.
    if (m_calculation) return m_calculation(*m_dataset, row);
    if (!m_lookup) return m_dataset->value(row, m_index);
    const LookupDefinition& lookup = *m_lookup;
    // The equal-size check is what lets lookupRow() pair the two key lists by position.
    if (!lookup.dataset || !lookup.dataset->isActive() ||
        lookup.keyFields.size() != lookup.lookupKeyFields.size())
        return {};
    QVariantList keys;
    for (const QString& name : lookup.keyFields) {
        const Field* key = m_dataset->findField(name);
        if (!key) return {};
        const QVariant v = m_dataset->value(row, key->index());
        // One null key part is enough to give null, without searching the lookup dataset.
        if (v.isNull()) return {};
        keys << v;
    }
    const int found = lookupRow(lookup, keys);
    const Field* result = lookup.dataset->findField(lookup.resultField);
    if (found < 0 || !result) return {};
    return lookup.dataset->value(found, result->index());
}

QString Field::formatValue(const QVariant& v) const
{
    if (v.isNull()) return {};
    const FieldKind k = m_info.kind;
    // The format applies to numeric, date and time kinds; a field of another kind falls through to
    // the plain display text even when a format is set.
    if (!m_displayFormat.isEmpty()) {
        const auto& fs = text::FormatSettings::turkish();
        if (NumericKinds.contains(k)) return text::formatFloat(m_displayFormat, v.toDouble(), fs);
        if (k == FieldKind::Date || k == FieldKind::DateTime || k == FieldKind::Time)
            return text::formatDateTime(m_displayFormat, dateTimeOf(v), fs);
    }
    return displayTextOf(k, v);
}

QString Field::displayTextAt(int row) const
{
    // The text follows this field's own kind, also for lookup and calculated values, so a date
    // looked up into a String field is not shown in the dd.MM.yyyy form.
    return formatValue(valueAt(row));
}

} // namespace db
