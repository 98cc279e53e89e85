/*
 * Paints the rows a grouped grid adds to its data rows. One function walks the table's visible
 * rows and paints the group rows among them over the full viewport width, reading level, state and
 * text from the grouping proxy. The other paints a single footer cell from a style option and
 * ready text. Both take font and pen from one helper, where a style's own settings win over the
 * palette.
 */
#include "platform/grid/view/GroupRowPainter.h"

#include "platform/grid/model/GroupingProxy.h"
#include "platform/grid/view/GridViewStyles.h"

#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace grid {

namespace {

void applyTextStyle(QPainter& painter, const GridStyle& style, const QPalette& palette, bool bold)
{
    // A font set in the style is used as it is; the bold flag counts only when the style has none.
    QFont font = style.font ? *style.font : painter.font();
    if (!style.font) font.setBold(bold);
    painter.setFont(font);
    painter.setPen(style.textColor.isValid() ? style.textColor : palette.color(QPalette::ButtonText));
}

void paintExpandSign(QPainter& painter, const QRect& box, bool expanded)
{
    // With a one-pixel pen drawRect() reaches one pixel past the rectangle on the right and below,
    // hence the smaller size.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const int midY = box.center().y(), midX = box.center().x();
    painter.drawLine(box.left() + 2, midY, box.right() - 2, midY);
    // The second stroke turns the minus of an expanded group into the plus of a collapsed one.
    if (!expanded) painter.drawLine(midX, box.top() + 2, midX, box.bottom() - 2);
}

} // namespace

void paintGroupRows(QPainter& painter, const QTableView& table, const GroupingProxy& groups,
                    const GridViewStyles& styles)
{
    if (!groups.isGrouped() || groups.rowCount() == 0) return;
    const int height = table.viewport()->height();
    int first = table.rowAt(0);
    int last = table.rowAt(height - 1);
    if (first < 0) return;
    // rowAt() gives -1 below the last row, so a table shorter than its viewport is painted to its
    // end.
    if (last < 0) last = groups.rowCount() - 1;
    const int width = table.viewport()->width();
    const QPalette& palette = table.palette();
    for (int row = first; row <= last; ++row) {
        if (groups.rowKind(row) != GroupingProxy::GroupRow) continue;
        const QRect rect(0, table.rowViewportPosition(row), width, table.rowHeight(row));
        painter.fillRect(rect, styles.group.background.isValid() ? styles.group.background
                                                                 : palette.color(QPalette::Button));
        applyTextStyle(painter, styles.group, palette, true);
        const int indent = groups.rowLevel(row) * GroupIndentPerLevel + 4;
        // A row 20 high gets a sign of 9, one 10 high a sign of 6. At level 2 the sign starts at 2
        // * 16 + 4 = 36 and the text at 36 + 9 + 6 = 51.
        const int sign = qMin(9, rect.height() - 4);
        paintExpandSign(painter, QRect(indent, rect.center().y() - sign / 2, sign, sign),
                        groups.isExpanded(row));
        painter.drawText(rect.adjusted(indent + sign + 6, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         groups.groupRowText(row));
    }
}

void paintGroupFooterCell(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                          const GridViewStyles& styles)
{
    const GridStyle& style = styles.groupFooterSummary;
    // The view's painter goes on to other cells, so the font and pen set here must not stay.
    painter->save();
    painter->fillRect(option.rect, style.background.isValid()
                                       ? style.background
                                       : option.palette.color(QPalette::AlternateBase));
    applyTextStyle(*painter, style, option.palette, false);
    if (!text.isEmpty())
        painter->drawText(option.rect.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    painter->restore();
}

} // namespace grid
