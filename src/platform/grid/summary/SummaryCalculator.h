#pragma once

#include "platform/grid/columns/Summary.h"

#include <QVariant>
#include <vector>

namespace db {
class Field;
}

namespace grid {

// Computes a summary of one field over a set of rows. Nulls are ignored.
// Currency and BCD sums (and their averages) are exact: each value is taken
// at the field's scale (four decimals for Currency) as a whole number, so
// 0.10 three times is exactly 0.30. Count counts non-null values. The result
// is null when no row has a value (Count gives 0).
QVariant computeSummary(const db::Field& field, SummaryKind kind, const std::vector<int>& rows);

// The summary as its setting shows it: through the setting's format, else
// the field's display.
QString summaryText(const db::Field& field, const SummarySetting& setting, const QVariant& value);

} // namespace grid
