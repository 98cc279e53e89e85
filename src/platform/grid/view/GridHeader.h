#pragma once

#include <QHeaderView>
#include <QStringList>

namespace grid {

class GridColumn;
class GridColumns;

// The header of a grid view, from top to bottom: the band captions (when
// shown), the column captions with a sort glyph on every sorted column (and
// its place when more than one is sorted), and an area for the rows that sit
// between the header and the data (filter row, new-item row), given by
// setExtraHeight() and filled by the view through extraArea().
//
// A click on a caption asks to sort: plain replaces the sorting, Shift adds
// the column or turns its direction, Ctrl removes it. With filter buttons on,
// each caption has a drop-down button at its right edge (filled while its
// column is filtered) whose click asks for the column's filter list.
class GridHeader : public QHeaderView
{
    Q_OBJECT

public:
    GridHeader(const GridColumns* columns, QWidget* parent = nullptr);

    // Captions of the bands by band index; columns say which band they sit under.
    const QStringList& bandCaptions() const { return m_bandCaptions; }
    void setBandCaptions(const QStringList& captions);
    bool bandsVisible() const { return m_bandsVisible; }
    void setBandsVisible(bool visible);

    QWidget* extraArea() const { return m_extraArea; }
    void setExtraHeight(int height);
    // Top of the caption row and its height.
    int captionTop() const;
    int captionHeight() const;
    // The band of a point in the band row, -1 outside it.
    int bandAt(const QPoint& pos) const;

    bool filterButtons() const { return m_filterButtons; }
    void setFilterButtons(bool on);
    void setFilteredSections(const QList<int>& logicalIndexes);
    // The filter button of a section in viewport coordinates; empty when off or hidden.
    QRect filterButtonRect(int logicalIndex) const;

    QSize sizeHint() const override;

signals:
    void sortRequested(int logicalIndex, Qt::KeyboardModifiers modifiers);
    void filterButtonClicked(int logicalIndex);
    // A caption was dragged up out of the header (towards the group-by box).
    void groupDragRequested(int logicalIndex);
    // A grouped column was dropped at the visual position (the column count past the last one).
    void groupedColumnDropped(grid::GridColumn* column, int visualIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int bandHeight() const;
    bool inCaptionRow(const QPoint& pos) const;
    void paintBands(QPainter& painter) const;
    void layoutExtraArea();
    void paintFilterButton(QPainter* painter, const QRect& caption, int logicalIndex) const;
    GridColumn* droppedGroupedColumn(const QDropEvent* event) const;

    const GridColumns* m_columns;
    QStringList m_bandCaptions;
    bool m_bandsVisible = false;
    QWidget* m_extraArea;
    int m_extraHeight = 0;
    int m_pressed = -1;
    QPoint m_pressPos;
    bool m_filterButtons = false;
    QList<int> m_filteredSections;
};

} // namespace grid
