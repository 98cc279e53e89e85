#pragma once

#include <functional>

class QAbstractItemView;
class QHeaderView;

namespace ui {

// The widest a column's content makes it.
constexpr int ColumnContentLimit = 300;

// Widths of the header's shown columns: each takes its content's width
// (ContentWidth of its logical index, at most ColumnContentLimit) first; the
// width left over of Available goes to the columns whose content is wider
// than that, or, when none is, to all in proportion.
void fitColumnsToContent(QHeaderView* Header, int Available,
                         const std::function<int(int Logical)>& ContentWidth);

// Fits View's columns (a table's or a tree's) to their captions and the values
// shown, now and whenever its rows or its size change.
void keepColumnsFittedToContent(QAbstractItemView* View);

} // namespace ui
