#pragma once

#include <QString>

class QPainter;
class QStyleOptionViewItem;
class QTableView;

namespace grid {

class GroupingProxy;
struct GridViewStyles;

// Indent of a group row per grouping level, in pixels.
inline constexpr int GroupIndentPerLevel = 16;

// Draws the visible group rows of a table across its whole width: indented
// by level, an expand sign, the row's "caption : value" text, in the group
// style (bold on the button colour when the style sets nothing).
void paintGroupRows(QPainter& painter, const QTableView& table, const GroupingProxy& groups,
                    const GridViewStyles& styles);

// Draws one cell of a group-footer row in the group-footer summary style.
void paintGroupFooterCell(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                          const GridViewStyles& styles);

} // namespace grid
