/*
 * Extends QTableView with an indicator column, a button in the header corner, painted group rows
 * and a text for an empty grid. Keys go to the owning GridTableView first, and the base class gets
 * those it does not handle. Horizontal scrolling and geometry changes are passed to the owner too,
 * so that what it lays over the header stays above the right columns.
 */
#include "platform/grid/view/GridTable_p.h"

#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/grid/view/GroupRowPainter.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/GuardedHandler.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace grid {

namespace {

constexpr int IndicatorWidth = 16;

// Row header cells that are only filled with the header's background.
class IndicatorHeader : public QHeaderView
{
public:
    explicit IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        setObjectName(QStringLiteral("Indicator"));
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    // Draws the section's background without its label, so no row numbers appear.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    }
};

} // namespace

GridTable::GridTable(GridTableView* owner) : QTableView(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("GridTable"));
    // Must come before the disconnects below: setVerticalHeader is what connects the header to row
    // selection.
    setVerticalHeader(new IndicatorHeader(this));
    // The indicator only shows; a click on it selects nothing.
    disconnect(verticalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    disconnect(verticalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    setCornerButtonEnabled(false);
    // Tab leaves the grid as it leaves any control; the arrows move between cells.
    setTabKeyNavigation(false);
}

void GridTable::setHeaderCornerButton(QWidget* button)
{
    // The old button is hidden, not deleted, and stays a child of the table.
    if (m_cornerButton && m_cornerButton != button) m_cornerButton->hide();
    m_cornerButton = button;
    verticalHeader()->setFixedWidth(IndicatorWidth);
    // Without a button the whole indicator column goes as well.
    verticalHeader()->setVisible(button != nullptr);
    if (button) {
        button->setParent(this);
        button->show();
    }
    updateGeometries();
}

// Over the caption row of the corner left of the column header.
void GridTable::placeHeaderCornerButton()
{
    if (!m_cornerButton) return;
    const QHeaderView* header = horizontalHeader();
    const auto* captions = qobject_cast<const GridHeader*>(header);
    // With the header at 0, a captionTop of 20 and a captionHeight of 24, the button covers 20 to
    // 43 and leaves bands and extra rows free.
    const int top = header->geometry().top() + (captions ? captions->captionTop() : 0);
    const int height = captions ? captions->captionHeight() : header->height();
    const QRect indicator = verticalHeader()->geometry();
    m_cornerButton->setGeometry(indicator.left(), top, indicator.width(), height);
    m_cornerButton->raise();
}

void GridTable::keyPressEvent(QKeyEvent* event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && event->modifiers() & Qt::ControlModifier) {
        // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with Shift counts as backwards
        // too. If no focus target is found, the key goes on to the owner.
        const bool next = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        if (leaveGrid(next)) return;
    }
    // A key whose handler failed is used up.
    bool handled = true;
    ui::runGuarded([&] { handled = m_owner->tableKeyPress(event); });
    if (!handled) QTableView::keyPressEvent(event);
}

bool GridTable::leaveGrid(bool next)
{
    return ui::focusNextOutside(m_owner, next);
}

void GridTable::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // Painted after the cells, so group rows cover them. The block ends this painter before the
    // next one opens, as a widget takes one active painter at a time.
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
    // Vertical scrolling does not move the header's sections, so it needs no new layout.
    if (dx != 0) m_owner->layoutHeaderExtras();
}

void GridTable::updateGeometries()
{
    // The base class places the headers first; the two calls after it read their geometry.
    QTableView::updateGeometries();
    placeHeaderCornerButton();
    m_owner->layoutHeaderExtras();
}

} // namespace grid
