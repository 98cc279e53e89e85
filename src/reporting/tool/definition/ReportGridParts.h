#pragma once

#include "platform/grid/columns/GridColumn.h"

#include <QList>
#include <QPointer>
#include <QString>

// One summary of the result grid: the column's component name, its display
// format, Kind (0 none, 1 sum, 2 minimum, 3 maximum, 4 count, 5 average) and
// Position (0 footer, 1 group footer, 2 group row).
class TKrvGridSumItem
{
public:
    QString ColumnName;
    QString Format;
    int Kind = 0;
    int Position = 0;

    static TKrvGridSumItem CreateItem(const QString& AColumnName, const QString& AFormat, int APosition,
                                      int AKind);
};

// A filter default-value expression of one grid column.
struct TKrvDefaultValue
{
    QString Expression;
    QPointer<grid::GridColumn> Column;
};
using TKrvDefaultValues = QList<TKrvDefaultValue>;
// The expression List keeps for Column; empty when none.
QString DefaultValueOf(const TKrvDefaultValues& List, const grid::GridColumn* Column);
// Sets Column's expression in List, adding its entry when missing.
void SetDefaultValue(TKrvDefaultValues& List, grid::GridColumn* Column, const QString& Text);

// What a report definition keeps of its result grid beside the columns
// themselves: the two default values of each column and the summaries.
struct TKrvGridDesignParts
{
    TKrvDefaultValues& DefaultValues;
    TKrvDefaultValues& DefaultValues2;
    QList<TKrvGridSumItem>& SummaryItems;
};
