#pragma once

#include "platform/grid/columns/GridStyle.h"

#include <QRect>
#include <QStyleOptionViewItem>
#include <functional>

class QPainter;

namespace grid {

class GridColumn;

// The styles of a view's parts; a column's own content style wins over them.
struct GridViewStyles
{
    GridStyle content;
    GridStyle even; // rows with an even record number
    GridStyle odd;
    GridStyle header;
    GridStyle footer;
    GridStyle group;
    GridStyle groupFooterSummary;
};

// One cell about to be drawn, handed to a view's cell-draw hook. The hook may
// change option (background through option.backgroundBrush, text colour
// through option.palette) and let the view draw, or draw itself and set
// handled. drawDefault() draws the cell with the current option.
struct GridCellDraw
{
    QPainter* painter = nullptr;
    QStyleOptionViewItem option;
    GridColumn* column = nullptr;
    int row = -1;          // row of the dataset's visible list
    int recordNumber = 0;  // 1-based
    bool selected = false; // the row is in the view's selection
    bool handled = false;
    std::function<void(const QStyleOptionViewItem&)> drawDefault;
};

using CellDrawHook = std::function<void(GridCellDraw& cell)>;

} // namespace grid
