/*
 * Paints the footer texts in one pass, asking the view for each text at paint time and the header
 * for each position. Nothing is cached, so a change in the header's sections needs only a repaint,
 * which the constructor connects.
 */
#include "platform/grid/view/GridFooter.h"

#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/view/GridTableView.h"

#include <QHeaderView>
#include <QPainter>

namespace grid {

GridFooter::GridFooter(GridTableView* view, QHeaderView* header)
    : QWidget(view), m_view(view), m_header(header)
{
    setObjectName(QStringLiteral("Footer"));
    connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
}

QSize GridFooter::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 8);
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const GridStyle& style = m_view->styles().footer;
    painter.fillRect(rect(),
                     style.background.isValid() ? style.background : palette().color(QPalette::Button));
    painter.setPen(style.textColor.isValid() ? style.textColor : palette().color(QPalette::ButtonText));
    if (style.font) painter.setFont(*style.font);
    // Section positions count from the header; this shifts them to the view's coordinates, which
    // match the footer's own only while both share a left edge. With the header at 30, a section
    // at 100 that is 80 wide gets a cell at 132, 76 wide.
    const int offset = m_header->mapTo(m_view, QPoint(0, 0)).x();
    for (int i = 0; i < m_view->columns().count() && i < m_header->count(); ++i) {
        if (m_header->isSectionHidden(i)) continue;
        const QString text = m_view->footerText(m_view->columns().at(i));
        if (text.isEmpty()) continue;
        const QRect cell(offset + m_header->sectionViewportPosition(i) + 2, 0, m_header->sectionSize(i) - 4,
                         height());
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

} // namespace grid
