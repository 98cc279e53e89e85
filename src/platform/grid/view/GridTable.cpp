#include "platform/grid/view/GridTable_p.h"

#include "platform/grid/view/GridTableView.h"
#include "platform/grid/view/GroupRowPainter.h"

#include <QKeyEvent>
#include <QPainter>

namespace grid {

GridTable::GridTable(GridTableView* owner) : QTableView(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("GridTable"));
}

void GridTable::keyPressEvent(QKeyEvent* event)
{
    if (m_owner->tableKeyPress(event)) return;
    QTableView::keyPressEvent(event);
}

void GridTable::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (m_owner->isGrouped()) {
        QPainter painter(viewport());
        paintGroupRows(painter, *this, *m_owner->grouping(), m_owner->styles());
    }
    if (!model() || model()->rowCount() > 0 || m_owner->noDataText().isEmpty()) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop,
                     m_owner->noDataText());
}

void GridTable::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0) m_owner->layoutHeaderExtras();
}

void GridTable::updateGeometries()
{
    QTableView::updateGeometries();
    m_owner->layoutHeaderExtras();
}

} // namespace grid
