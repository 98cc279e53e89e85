/*
 * Turns a field's value into the text of a cell and picks the cell's alignment. columnText tries
 * the most specific source first: the lookup list, then the Boolean texts, then formattedValue,
 * which applies a display format by the field's kind or leaves the value to the field. Null gives
 * empty text throughout.
 */
#include "platform/grid/columns/ColumnText.h"

#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/FieldKindSet.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/columns/LookupList.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/WallClock.h"

namespace grid {

QString formattedValue(const db::Field& field, const QVariant& value, const QString& format)
{
    if (value.isNull()) return {};
    const db::FieldKind kind = field.kind();
    if (!format.isEmpty()) {
        const auto& fs = text::FormatSettings::turkish();
        // The value's own type counts as well, so a double worked out over a field that is not
        // numeric still gets the number format.
        if (db::NumericKinds.contains(kind) || value.typeId() == QMetaType::Double)
            return text::formatFloat(format, value.toDouble(), fs);
        if (kind == db::FieldKind::Date || kind == db::FieldKind::DateTime || kind == db::FieldKind::Time) {
            // The next two lines replace this for a bare date, which gets midnight, and for a bare
            // time, which has no date of its own.
            QDateTime dt = text::wallClock(value.toDateTime());
            if (value.typeId() == QMetaType::QDate) dt = text::wallClock(value.toDate(), QTime(0, 0));
            if (value.typeId() == QMetaType::QTime) dt = text::onDelphiZeroDate(value.toTime());
            return text::formatDateTime(format, dt, fs);
        }
    }
    // Reached without a format, and also with one when neither the kind nor the value fits numbers
    // or dates.
    return field.formatValue(value);
}

QString columnText(const GridColumn& column, const db::Field& field, const QVariant& value)
{
    if (value.isNull()) return {};
    if (column.editorKind() == EditorKind::LookupCombo) {
        // The entry's own text; a key the list lacks shows as it is.
        QString text;
        if (LookupList(column.editor()).textOf(value, &text)) return text;
    }
    const QString& booleans = column.editor().booleanDisplayValues;
    // The test for ";" guarantees two parts, so at(1) is valid. With "Evet;Hayır" true shows Evet
    // and false Hayır; without a ";" the field's own text is used.
    if (field.kind() == db::FieldKind::Boolean && booleans.contains(QLatin1Char(';'))) {
        const QStringList parts = booleans.split(QLatin1Char(';'));
        return value.toBool() ? parts.at(0) : parts.at(1);
    }
    return formattedValue(field, value, column.displayFormat());
}

Qt::Alignment columnAlignment(const GridColumn& column, const db::Field* field)
{
    // Each case but Default returns, so the code below runs only for a column that leaves the
    // choice to its field.
    switch (column.alignment()) {
    case ColumnAlignment::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case ColumnAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlignment::Default:
        break;
    }
    // No field to ask, so the text goes left.
    if (!field) return Qt::AlignLeft | Qt::AlignVCenter;
    switch (field->effectiveAlignment()) {
    case db::FieldAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case db::FieldAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace grid
