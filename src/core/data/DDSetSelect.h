#pragma once

#include <QFlags>
#include <QString>

namespace db {
class SqlDialect;
}

enum TFilterOption
{
    foNotUseFilter = 0x1,
    foNotUseUserFilter = 0x2,
    foNotUseSubeFilter = 0x4,
};
Q_DECLARE_FLAGS(TFilterOptions, TFilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilterOptions)

// The properties from which the suite's dataset builds its SELECT.
struct TDDSetSelectProps
{
    QString eTableName; // a table, or a table expression when longer than 30 characters
    QString eColumns;   // empty: all columns
    QString eTop;       // row limit text
    bool eDistinct = false;
    QString eFilter;
    QString eFilterUser;
    QString eFilterSube;
    QString eMasterDetayFilter; // "<detail field> = :<master field>"
    TFilterOptions eFilterOptions;
    QString eOrder;
    QString eForceIndexName;
    bool eNotUseWithNoLock = false;
};

// The SELECT of the properties in the given dialect: SQL Server gets the
// suite's own text with its table hints; SQLite the same query with LIMIT and
// INDEXED BY. Throws db::DbError when eTop is no row count on SQLite.
QString DDSetSelectText(const TDDSetSelectProps& Props, const db::SqlDialect& Dialect);
