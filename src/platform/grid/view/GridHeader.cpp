/*
 * Stacks a band row, a caption row and a free area inside one QHeaderView, and turns mouse actions
 * on the captions into signals instead of changing the columns itself. captionTop() and
 * captionHeight() fix where the rows lie, and painting, hit tests and the extra area build on
 * them. A press in the caption row sets m_pressed; the release may make it a sort request, or a
 * move above the top edge a group drag, and both put it back to -1. A section's logical index is
 * also its index in m_columns.
 */
#include "platform/grid/view/GridHeader.h"

#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/view/GroupByBox.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionHeader>

namespace grid {

namespace {

constexpr int FilterButtonWidth = 14;

} // namespace

GridHeader::GridHeader(const GridColumns* columns, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_columns(columns), m_extraArea(new QWidget(this))
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    // The built-in indicator marks a single section, so paintSection() draws the glyphs for all
    // sorted columns.
    setSortIndicatorShown(false);
    // Widths are what the layout says, down to 0.
    setMinimumSectionSize(0);
    m_extraArea->setObjectName(QStringLiteral("HeaderExtraArea"));
    m_extraArea->setAutoFillBackground(true);
    m_extraArea->hide();
    setAcceptDrops(true);
    // A scroll area gets its drag events through the viewport, so that must accept drops as well.
    viewport()->setAcceptDrops(true);
}

void GridHeader::setBandCaptions(const QStringList& captions)
{
    m_bandCaptions = captions;
    viewport()->update();
}

void GridHeader::setBandsVisible(bool visible)
{
    if (m_bandsVisible == visible) return;
    m_bandsVisible = visible;
    // The band row is part of sizeHint(), so the layout must ask again, and the extra area below
    // it has to move.
    updateGeometry();
    layoutExtraArea();
    viewport()->update();
}

void GridHeader::setExtraHeight(int height)
{
    if (m_extraHeight == height) return;
    m_extraHeight = height;
    m_extraArea->setVisible(height > 0);
    updateGeometry();
    layoutExtraArea();
}

int GridHeader::bandHeight() const
{
    return m_bandsVisible ? fontMetrics().height() + 6 : 0;
}

int GridHeader::captionTop() const
{
    return bandHeight();
}

int GridHeader::captionHeight() const
{
    // The base class is named on purpose: this class's sizeHint() also counts the band row and the
    // extra area.
    return QHeaderView::sizeHint().height();
}

QSize GridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // With a caption of 20, bands of 18 and an extra height of 24 the header is 62 high, and the
    // extra area starts at 38.
    s.setHeight(s.height() + bandHeight() + m_extraHeight);
    return s;
}

void GridHeader::resizeEvent(QResizeEvent* event)
{
    QHeaderView::resizeEvent(event);
    layoutExtraArea();
}

void GridHeader::layoutExtraArea()
{
    m_extraArea->setGeometry(0, captionTop() + captionHeight(), width(), m_extraHeight);
}

bool GridHeader::inCaptionRow(const QPoint& pos) const
{
    return pos.y() >= captionTop() && pos.y() < captionTop() + captionHeight();
}

int GridHeader::bandAt(const QPoint& pos) const
{
    if (!m_bandsVisible || pos.y() >= bandHeight()) return -1;
    const int logical = logicalIndexAt(pos.x());
    // Right of the last section logicalIndexAt() gives -1, and so does this method.
    return logical >= 0 && logical < m_columns->count() ? m_columns->at(logical)->band() : -1;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The base class gets only the caption row's part of the section, which leaves the band row
    // and the extra area unpainted by it.
    const QRect caption(rect.left(), captionTop(), rect.width(), captionHeight());
    QHeaderView::paintSection(painter, caption, logicalIndex);
    if (logicalIndex < 0 || logicalIndex >= m_columns->count()) return;
    if (m_filterButtons) paintFilterButton(painter, caption, logicalIndex);
    const GridColumn* column = m_columns->at(logicalIndex);
    if (column->sortOrder() == SortOrder::None) return;
    painter->save();
    const int size = 4;
    // The glyph moves left by the button's width when filter buttons are on, so the two do not
    // overlap.
    const int right = caption.right() - (m_filterButtons ? FilterButtonWidth : 0);
    const QPoint c(right - 8, caption.center().y());
    QPolygon glyph;
    // y grows downwards: ascending puts the base at y + 2 and the tip at y - 2, so the triangle
    // points up, and -1 turns it over.
    const int up = column->sortOrder() == SortOrder::Ascending ? 1 : -1;
    glyph << QPoint(c.x() - size, c.y() + up * size / 2) << QPoint(c.x() + size, c.y() + up * size / 2)
          << QPoint(c.x(), c.y() - up * size / 2);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->setPen(Qt::NoPen);
    painter->drawPolygon(glyph);
    if (m_columns->sortedColumns().size() > 1) {
        painter->setPen(palette().color(QPalette::ButtonText));
        QFont small = painter->font();
        small.setPointSizeF(small.pointSizeF() * 0.7);
        painter->setFont(small);
        // The number takes right - 24 to right - 12, just left of the glyph, which takes right -
        // 12 to right - 4. sortIndex() counts from 0, the number shown from 1.
        painter->drawText(QRect(right - 24, caption.top(), 12, caption.height()), Qt::AlignCenter,
                          QString::number(column->sortIndex() + 1));
    }
    painter->restore();
}

void GridHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    if (!m_bandsVisible) return;
    QPainter painter(viewport());
    paintBands(painter);
}

// Each band spans its visible columns that stand next to each other.
void GridHeader::paintBands(QPainter& painter) const
{
    const int h = bandHeight();
    int start = -1, band = -1, left = 0;
    // Draws the band collected so far, from left up to the given x. Columns with a negative band
    // leave a gap, and the first call, made before any band is known, draws nothing.
    auto flush = [&](int right) {
        if (band < 0) return;
        QStyleOptionHeader opt;
        opt.initFrom(this);
        opt.rect = QRect(left, 0, right - left, h);
        opt.text = m_bandCaptions.value(band);
        opt.textAlignment = Qt::AlignCenter;
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    };
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical) || logical >= m_columns->count()) continue;
        const int b = m_columns->at(logical)->band();
        const int x = sectionViewportPosition(logical);
        // A change of band closes the run. Widths 50, 60 and 40 under bands 0, 0 and 1 draw band 0
        // from 0 to 110 and band 1 from 110 to 150; bands 0, 1, 0 draw band 0 twice.
        if (b != band || start < 0) {
            flush(x);
            band = b;
            start = visual;
            left = x;
        }
    }
    if (start >= 0) {
        const int lastLogical = logicalIndex(count() - 1);
        // No change of band follows the last run, so it is closed here at the end of the last
        // section.
        flush(sectionViewportPosition(lastLogical) + sectionSize(lastLogical));
    }
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!inCaptionRow(pos)) {
        event->ignore();
        return;
    }
    const int logical = logicalIndexAt(pos);
    // The button answers to the press and returns before m_pressed is set, so the release that
    // follows does not also ask to sort.
    if (event->button() == Qt::LeftButton && filterButtonRect(logical).contains(pos)) {
        emit filterButtonClicked(logical);
        return;
    }
    m_pressed = logicalIndexAt(pos);
    m_pressPos = pos;
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event)
{
    // Without a button down the base class is not asked outside the caption row, as it could show
    // the resize cursor where a press is ignored.
    if (m_pressed < 0 && !inCaptionRow(event->position().toPoint()) && event->buttons() == Qt::NoButton) {
        unsetCursor();
        return;
    }
    // The split cursor means a section is being resized, and leaving the header at the top must
    // not turn that into a group drag.
    if (m_pressed >= 0 && (event->buttons() & Qt::LeftButton) && event->position().y() < 0 &&
        cursor().shape() != Qt::SplitHCursor) {
        // End the header's own section move before the drag takes over.
        const int dragged = std::exchange(m_pressed, -1);
        QMouseEvent release(QEvent::MouseButtonRelease, m_pressPos, mapToGlobal(m_pressPos), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // Called on the base class directly, so the click test in this class's own release handler
        // does not run.
        QHeaderView::mouseReleaseEvent(&release);
        emit groupDragRequested(dragged);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

GridColumn* GridHeader::droppedGroupedColumn(const QDropEvent* event) const
{
    // Only the group-by box of this header's own view drags grouped columns here.
    const auto* source = qobject_cast<const QWidget*>(event->source());
    // The source widget must contain this header. The data holds a component name, which is then
    // looked up among this header's own columns.
    if (!event->mimeData()->hasFormat(GroupByBox::ColumnMimeType) || (source && !source->isAncestorOf(this)))
        return nullptr;
    GridColumn* column =
        m_columns->byComponentName(QString::fromUtf8(event->mimeData()->data(GroupByBox::ColumnMimeType)));
    return column && column->groupIndex() >= 0 ? column : nullptr;
}

void GridHeader::dragEnterEvent(QDragEnterEvent* event)
{
    // Enter, move and drop all use the same test, so a drag is not shown as accepted and then
    // refused for another reason.
    if (droppedGroupedColumn(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridHeader::dragMoveEvent(QDragMoveEvent* event)
{
    if (droppedGroupedColumn(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridHeader::dropEvent(QDropEvent* event)
{
    GridColumn* column = droppedGroupedColumn(event);
    if (!column) return event->ignore();
    event->acceptProposedAction();
    const int visual = visualIndexAt(event->position().toPoint().x());
    emit groupedColumnDropped(column, visual < 0 ? count() : visual);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int released = logicalIndexAt(pos);
    // Decided before the base class handles the release, which can move sections and change what
    // lies under the pointer. A shift of 2 across and 1 down still counts as a click, 2 and 2 does
    // not.
    const bool click = event->button() == Qt::LeftButton && m_pressed >= 0 && released == m_pressed &&
                       (pos - m_pressPos).manhattanLength() < 4 && cursor().shape() != Qt::SplitHCursor;
    QHeaderView::mouseReleaseEvent(event);
    // Sent after the base class has ended its own press state, so a handler may change the
    // columns.
    if (click) emit sortRequested(released, event->modifiers());
    m_pressed = -1;
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!inCaptionRow(event->position().toPoint())) {
        event->ignore();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void GridHeader::setFilterButtons(bool on)
{
    m_filterButtons = on;
    viewport()->update();
}

void GridHeader::setFilteredSections(const QList<int>& logicalIndexes)
{
    m_filteredSections = logicalIndexes;
    viewport()->update();
}

QRect GridHeader::filterButtonRect(int logicalIndex) const
{
    if (!m_filterButtons || logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex))
        return {};
    const int right = sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex);
    // Must match the button drawn by paintFilterButton(). For a section at 100 that is 80 wide
    // both start at 165: here 180 - 14 - 1, there the caption's right() of 179 less 14.
    return QRect(right - FilterButtonWidth - 1, captionTop(), FilterButtonWidth, captionHeight());
}

void GridHeader::paintFilterButton(QPainter* painter, const QRect& caption, int logicalIndex) const
{
    const QRect button(caption.right() - FilterButtonWidth, caption.top(), FilterButtonWidth,
                       caption.height());
    const bool filtered = m_filteredSections.contains(logicalIndex);
    const QPoint c = button.center();
    QPolygon arrow;
    arrow << QPoint(c.x() - 3, c.y() - 2) << QPoint(c.x() + 3, c.y() - 2) << QPoint(c.x(), c.y() + 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->setBrush(filtered ? palette().color(QPalette::Highlight)
                               : palette().color(QPalette::ButtonText));
    painter->drawPolygon(arrow);
    painter->restore();
}

} // namespace grid
