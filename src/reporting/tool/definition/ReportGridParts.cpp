/*
 * Builds summary items from their values and keeps one expression per column in a plain list,
 * searched from the front by column pointer. SetDefaultValue replaces an existing entry before it
 * would append one, so a column gets no second entry through it.
 */
#include "reporting/tool/definition/ReportGridParts.h"

TKrvGridSumItem TKrvGridSumItem::CreateItem(const QString& AColumnName, const QString& AFormat, int APosition,
                                            int AKind)
{
    TKrvGridSumItem Item;
    Item.ColumnName = AColumnName;
    Item.Format = AFormat;
    Item.Position = APosition;
    Item.Kind = AKind;
    return Item;
}

QString DefaultValueOf(const TKrvDefaultValues& List, const grid::GridColumn* Column)
{
    for (const TKrvDefaultValue& Entry : List)
        if (Entry.Column == Column) return Entry.Expression;
    return {};
}

void SetDefaultValue(TKrvDefaultValues& List, grid::GridColumn* Column, const QString& Text)
{
    for (TKrvDefaultValue& Entry : List)
        if (Entry.Column == Column) {
            Entry.Expression = Text;
            return;
        }
    List.append(TKrvDefaultValue{Text, Column});
}
