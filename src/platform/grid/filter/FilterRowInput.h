#pragma once

#include "platform/db/dataset/FieldKind.h"
#include "platform/grid/filter/FilterCriteria.h"

#include <optional>

namespace grid {

// The condition a value typed into the filter row stands for.
struct FilterRowCondition
{
    FilterOperator op = FilterOperator::Equal;
    QVariant value;
};

// A value that does not read as the column's kind.
struct FilterInputError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The condition of a typed filter-row text on a field of the kind: equality
// with the typed value ("ABC" gives "=" "ABC"); a text holding "%" or "_"
// gives LIKE. Numbers take "," or "." as decimal separator, dates
// dd.mm.yyyy (or yyyy-mm-dd), booleans 1/0, True/False or Evet/Hayır.
// Empty (after trimming, for other kinds than texts): none, the item goes.
// Throws FilterInputError when the text does not convert.
std::optional<FilterRowCondition> filterRowCondition(const QString& text, db::FieldKind kind);

// A typed value as the filter row shows it.
QString filterRowText(const QVariant& value, db::FieldKind kind);

} // namespace grid
