#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace grid {

class GridColumn;
class GridTableView;

// The group-by box above a view's header: the grouped columns in grouping
// order, each with a button that ungroups it, or a hint while nothing is
// grouped. A column header dragged into the box groups by that column at
// the place it is dropped; an item dragged back to the header ungroups it.
class GroupByBox : public QWidget
{
    Q_OBJECT

public:
    // The drag's MIME type; its data is the column's component name.
    static const QString ColumnMimeType;

    explicit GroupByBox(GridTableView* view);

    void setColumns(const QList<GridColumn*>& grouped);
    // The grouping level a drop at the point gives.
    int levelAt(const QPoint& pos) const;
    // Starts dragging the view's column (a model column) towards the box.
    void dragColumn(int modelColumn);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridColumn* droppedColumn(const QDropEvent* event) const;
    void startDrag(GridColumn* column);

    GridTableView* m_view;
    QHBoxLayout* m_layout;
    QLabel* m_hint;
    QList<QWidget*> m_items;
    QList<GridColumn*> m_grouped; // by item
    QPoint m_pressPos;
    int m_pressedItem = -1;
};

} // namespace grid
