#pragma once

#include <QString>

namespace db {
class SqlDialect;
}

// How a filter-row text is read for its column's field.
enum class TAdoFilterKind
{
    Integer, // small integer, integer, word, Boolean, floating point, currency
    Date,    // date and date-time
    Text,    // every other kind
};

// One filter-row edit of the older list form.
struct TAdoColumnFilter
{
    QString Field; // the column in SQL, without brackets
    TAdoFilterKind Kind = TAdoFilterKind::Text;
    QString Text;
    // The date-filter field holds a time too: its day is compared.
    bool DayOfDateTime = false;
    // MADI1 searched in both names (MADI1 and MADI2 contain the text).
    bool NameSearch = false;

    // The SQL condition of the text, empty when the text does not fit the
    // field (not an integer, not a date) or is empty. Texts are quoted with
    // their apostrophes doubled; numbers are written as numbers. SQL Server
    // gets the suite's own text; SQLite the same conditions with its
    // date comparisons.
    QString Condition(const db::SqlDialect& Dialect) const;
};
