#pragma once

#include <QString>

namespace db {
class Dataset;
}

// The extra condition a privileged user types for the older list form goes
// into the list's SQL, so it must be one plain condition on the list's
// fields: comparisons, IS NULL, LIKE, IN with values, BETWEEN, AND, OR, NOT,
// parentheses and literals. Statements, comments, variables and subqueries
// are refused (the one-condition check of core/data/SQLCondition.h, then
// the list's fields). Throws db::DbError whose text names the position of
// the first thing refused (or the unknown field). An empty condition passes.
void CheckExtraFilter(const QString& Condition, const db::Dataset& List);
