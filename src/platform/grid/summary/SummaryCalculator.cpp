/*
 * Computes sums, averages, extremes and counts of one field over given dataset rows, and turns a
 * result into text. computeSummary picks the method by kind; Sum and Average share sumAndCount,
 * which chooses scaled whole numbers, integers or doubles by the field's kind. Nothing is kept
 * between calls.
 */
#include "platform/grid/summary/SummaryCalculator.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/ValueComparison.h"
#include "platform/grid/columns/ColumnText.h"
#include "platform/grid/model/LocalRowsProxy.h"

#include <cmath>

namespace grid {

namespace {

// Reads a field's values: a data field's in place, others computed.
class FieldValues
{
public:
    explicit FieldValues(const db::Field& field)
        : m_field(field), m_column(field.isDataField() ? field.index() : -1)
    {
    }

    // For a computed field the reference points at m_computed, which the next call overwrites, so
    // use one value before asking for another.
    const QVariant& at(int row)
    {
        if (m_column >= 0) return m_field.dataset().value(row, m_column);
        m_computed = m_field.valueAt(row);
        return m_computed;
    }

private:
    const db::Field& m_field;
    int m_column;
    QVariant m_computed;
};

bool isNullValue(const QVariant& v)
{
    return db::comparison::storedTypeId(v) == QMetaType::UnknownType;
}

// A stored number without the general conversion.
double numberOf(const QVariant& v)
{
    const std::optional<double> stored = db::comparison::storedNumber(v);
    return stored ? *stored : v.toDouble();
}

bool isExactDecimal(const db::Field& field)
{
    return db::isExactDecimalKind(field.kind());
}

// The number of decimals at which exact values are counted, at most 9. A scale of 2 gives 2, a
// scale of 0 or less gives 4, and a scale of 12 gives 9.
int decimalsOf(const db::Field& field)
{
    if (field.kind() == db::FieldKind::Currency) return 4;
    return std::clamp(field.scale() > 0 ? field.scale() : 4, 0, 9);
}

// Returns the sum and sets count to the number of non-null values, which Average needs as its
// divisor. With no values the sum is null rather than 0.
QVariant sumAndCount(const db::Field& field, const std::vector<int>& rows, qlonglong& count)
{
    count = 0;
    if (isExactDecimal(field)) {
        const double scale = std::pow(10.0, decimalsOf(field));
        qlonglong units = 0;
        FieldValues values(field);
        for (int row : rows) {
            const QVariant& v = values.at(row);
            if (isNullValue(v)) continue;
            // Rounding takes out the binary error of the product: 0.29 * 100 is slightly below 29
            // and plain truncation would give 28. With scale 2, three times 0.10 adds 10 + 10 + 10
            // units, and 30 / 100 gives 0.30.
            units += std::llround(numberOf(v) * scale);
            ++count;
        }
        return count ? QVariant(double(units) / scale) : QVariant();
    }
    if (db::isIntegerKind(field.kind())) {
        qlonglong total = 0;
        FieldValues values(field);
        for (int row : rows) {
            const QVariant& v = values.at(row);
            if (isNullValue(v)) continue;
            total += v.toLongLong();
            ++count;
        }
        return count ? QVariant(total) : QVariant();
    }
    double total = 0;
    FieldValues values(field);
    for (int row : rows) {
        const QVariant& v = values.at(row);
        if (isNullValue(v)) continue;
        total += numberOf(v);
        ++count;
    }
    return count ? QVariant(total) : QVariant();
}

QVariant extreme(const db::Field& field, const std::vector<int>& rows, bool max)
{
    QVariant best;
    for (int row : rows) {
        const QVariant v = field.valueAt(row);
        if (v.isNull()) continue;
        // One test serves both directions: for max a value replaces best when it compares greater,
        // for min when it does not. Among equal values max therefore keeps the first and min the
        // last.
        if (best.isNull() || (compareGridValues(v, best) > 0) == max) best = v;
    }
    return best;
}

} // namespace

QVariant computeSummary(const db::Field& field, SummaryKind kind, const std::vector<int>& rows)
{
    qlonglong count = 0;
    switch (kind) {
    case SummaryKind::None:
        return {};
    case SummaryKind::Sum:
        return sumAndCount(field, rows, count);
    case SummaryKind::Min:
        return extreme(field, rows, false);
    case SummaryKind::Max:
        return extreme(field, rows, true);
    case SummaryKind::Count: {
        FieldValues values(field);
        for (int row : rows)
            count += isNullValue(values.at(row)) ? 0 : 1;
        return count;
    }
    case SummaryKind::Average: {
        const QVariant sum = sumAndCount(field, rows, count);
        // Leaves before the division when every value was null or there were no rows.
        if (!count) return {};
        const double average = sum.toDouble() / double(count);
        if (!isExactDecimal(field)) return average;
        const double scale = std::pow(10.0, decimalsOf(field));
        // An exact field's average is brought back to the field's decimals: with two decimals,
        // 0.10, 0.10 and 0.11 sum to 0.31, and 0.1033 becomes 0.10.
        return std::round(average * scale) / scale;
    }
    }
    return {};
}

QString summaryText(const db::Field& field, const SummarySetting& setting, const QVariant& value)
{
    if (value.isNull()) return {};
    // A count is a number of rows, not a value of the field, so without a format it is written as
    // a plain integer instead of in the field's display.
    if (setting.kind == SummaryKind::Count) {
        return setting.format.isEmpty() ? QString::number(value.toLongLong())
                                        : formattedValue(field, value.toDouble(), setting.format);
    }
    if (!setting.format.isEmpty()) return formattedValue(field, value, setting.format);
    return field.formatValue(value);
}

} // namespace grid
