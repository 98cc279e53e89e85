#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Field;
}

namespace grid {

class GridColumn;

// The text a column shows for a value of its field: through the column's
// display format (numbers FormatFloat, dates FormatDateTime), else the
// field's; Booleans through the column's display values ("Evet;Hayır").
QString columnText(const GridColumn& column, const db::Field& field, const QVariant& value);

// A value formatted by a display format for a field kind (summaries use it).
QString formattedValue(const db::Field& field, const QVariant& value, const QString& format);

// Qt alignment of a column's cells: its own alignment, else the field's.
Qt::Alignment columnAlignment(const GridColumn& column, const db::Field* field);

} // namespace grid
