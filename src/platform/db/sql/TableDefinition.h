#pragma once

#include <QList>
#include <QString>

namespace db {

// Column classes of a table definition, as the schema routines turn them into
// SQL types (text of a size, memo, blob, identity, ...).
enum class ColumnType
{
    Guid,
    String,
    Memo,
    Blob,
    AutoInc,
    SmallInt,
    Integer,
    LargeInt,
    Float,
    DateTime,
    Boolean,
    Decimal
};

// One column of a table definition. defaultValue is a T-SQL default
// expression ("newid()", "getdate()", "0") or empty for none.
struct ColumnDefinition
{
    QString name;
    ColumnType type = ColumnType::String;
    int size = 0; // characters of a String; 0 gives the default size
    bool nullable = true;
    QString defaultValue;
    bool key = false;

    // Text columns without a size are 20 characters wide.
    static constexpr int defaultStringSize = 20;
    int effectiveSize() const { return size > 0 ? size : defaultStringSize; }
};

// A table as the program defines it: the first column is the key.
struct TableDefinition
{
    QString name;
    QList<ColumnDefinition> columns;

    const ColumnDefinition& keyColumn() const { return columns.first(); }
    // Case-insensitive; null when the table has no such column.
    const ColumnDefinition* findColumn(const QString& column) const
    {
        for (const ColumnDefinition& c : columns)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }
};

} // namespace db
