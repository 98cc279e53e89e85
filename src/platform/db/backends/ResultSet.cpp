/*
 * Builds a typed result from loose values in two passes. The first settles each column's kind
 * through kindOfValue. The second copies the rows into the RowStore and converts non-null values
 * to their column's kind, so the kinds must be complete before a row is stored.
 */
#include "platform/db/backends/ResultSet.h"

#include "platform/text/WallClock.h"

#include <QDateTime>

namespace db {

namespace {

FieldKind kindOfValue(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return FieldKind::Boolean;
    case QMetaType::Short:
        return FieldKind::SmallInt;
    case QMetaType::Int:
        return FieldKind::Integer;
    case QMetaType::LongLong:
        return FieldKind::LargeInt;
    case QMetaType::Double:
        return FieldKind::Float;
    case QMetaType::QDate:
        return FieldKind::Date;
    case QMetaType::QTime:
        return FieldKind::Time;
    case QMetaType::QDateTime:
        return FieldKind::DateTime;
    // Other types, such as an unsigned integer or a byte array, count as text.
    default:
        return FieldKind::String;
    }
}

} // namespace

ResultSet ResultSet::fromValues(const QStringList& names, const std::vector<QVariantList>& rows)
{
    ResultSet result;
    for (int c = 0; c < names.size(); ++c) {
        ColumnInfo column;
        column.name = names[c];
        column.kind = FieldKind::String;
        // A column that holds only nulls, or that no row reaches, stays String.
        for (const QVariantList& row : rows)
            if (c < row.size() && !row[c].isNull()) {
                column.kind = kindOfValue(row[c]);
                break;
            }
        result.columns.append(column);
    }
    result.rows.setWidth(int(names.size()));
    for (const QVariantList& values : rows) {
        QVariant* row = result.rows.append();
        // A row may be shorter or longer than names; values past the last name are dropped.
        for (int c = 0; c < names.size() && c < values.size(); ++c) {
            row[c] = values[c];
            if (row[c].isNull()) continue;
            // With the integer 7 first in a column, a later text "8" is stored as a number.
            row[c].convert(fieldKindMetaType(result.columns[c].kind));
            if (result.columns[c].kind == FieldKind::DateTime) row[c] = text::wallClock(row[c].toDateTime());
        }
    }
    return result;
}

} // namespace db
