/*
 * Shows the grouped columns as a row of small items and lets the user group, regroup and ungroup
 * by mouse. A drag carries the column's object name under a private MIME type; droppedColumn turns
 * it back into a column of this view, and a drop calls groupBy with the level under the cursor.
 * The box does not change its own items on a drop: the view regroups and hands the new list to
 * setColumns, which builds the items afresh.
 */
#include "platform/grid/view/GroupByBox.h"

#include "platform/grid/GridTexts.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/view/GridTableView.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

namespace grid {

const QString GroupByBox::ColumnMimeType = QStringLiteral("application/x-korvana-grid-column");

GroupByBox::GroupByBox(GridTableView* view) : QWidget(view), m_view(view), m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("GroupByBox"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);
    m_hint = new QLabel(gridText(GridText::GroupByBox), this);
    m_hint->setObjectName(QStringLiteral("GroupByBoxHint"));
    m_layout->addWidget(m_hint);
    m_layout->addStretch(1);
}

void GroupByBox::setColumns(const QList<GridColumn*>& grouped)
{
    // Deleting an item also deletes its label and button, and takes it out of the layout.
    qDeleteAll(m_items);
    m_items.clear();
    m_grouped = grouped;
    // The index refers to the old items, so a press begun on one of them must not start a drag
    // with the new list.
    m_pressedItem = -1;
    m_hint->setVisible(grouped.isEmpty());
    for (GridColumn* column : grouped) {
        auto* item = new QFrame(this);
        item->setObjectName(QStringLiteral("GroupByBoxItem"));
        item->setFrameShape(QFrame::StyledPanel);
        item->setAutoFillBackground(true);
        item->setBackgroundRole(QPalette::Button);
        auto* layout = new QHBoxLayout(item);
        layout->setContentsMargins(4, 1, 1, 1);
        layout->setSpacing(2);
        const QString caption =
            m_view->dataModel()->headerData(m_view->columns().indexOf(column), Qt::Horizontal).toString();
        layout->addWidget(new QLabel(caption, item));
        auto* ungroup = new QToolButton(item);
        ungroup->setObjectName(QStringLiteral("GroupByBoxUngroup"));
        ungroup->setText(QStringLiteral("x"));
        ungroup->setAutoRaise(true);
        // The view is the connection's context and the pointer is captured by itself, so the
        // handler does not use the box or the item, which ungrouping replaces.
        connect(ungroup, &QToolButton::clicked, m_view, [view = m_view, column] { view->ungroup(column); });
        layout->addWidget(ungroup);
        // The box watches the item's mouse events, since items are plain frames with no drag
        // handling of their own.
        item->installEventFilter(this);
        // Items go in front of the hint and the stretch added in the constructor: the first at 0,
        // the second at 1. The stretch stays last and keeps them to the left.
        m_layout->insertWidget(int(m_items.size()), item);
        m_items << item;
    }
}

int GroupByBox::levelAt(const QPoint& pos) const
{
    int level = 0;
    // The level is the number of items whose middle lies left of the cursor. With middles at 30,
    // 90 and 150, x = 100 gives level 2 and x = 10 gives level 0.
    for (const QWidget* item : m_items)
        if (item->geometry().center().x() < pos.x()) ++level;
    return level;
}

void GroupByBox::dragColumn(int modelColumn)
{
    // A hidden box cannot take a drop, so no drag is started for it; an index outside the columns
    // is ignored as well.
    if (isHidden() || modelColumn < 0 || modelColumn >= m_view->columns().count()) return;
    startDrag(m_view->columns().at(modelColumn));
}

void GroupByBox::startDrag(GridColumn* column)
{
    auto* mime = new QMimeData;
    mime->setData(ColumnMimeType, column->objectName().toUtf8());
    // The view is the drag source, which droppedColumn compares with its own view. It also
    // outlives the items, which a drop may replace while exec is still running.
    auto* drag = new QDrag(m_view);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

// A press and a move on an item start dragging its column.
bool GroupByBox::eventFilter(QObject* watched, QEvent* event)
{
    const int item = int(m_items.indexOf(qobject_cast<QWidget*>(watched)));
    // Only the items count here; a watched object that is not among them gives -1 and goes to the
    // base class.
    if (item < 0) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            m_pressedItem = item;
            // Kept in global coordinates, so the distance is measured the same way wherever the
            // item lies in the box.
            m_pressPos = press->globalPosition().toPoint();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressedItem = -1;
    } else if (event->type() == QEvent::MouseMove && m_pressedItem == item) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Small movements during a click are not a drag. With a start distance of 10, a move of 6
        // across and 5 down adds up to 11 and starts one.
        if ((move->globalPosition().toPoint() - m_pressPos).manhattanLength() >=
            QApplication::startDragDistance()) {
            // Reset before the drag, because exec runs until the drop and the item may not see the
            // button's release.
            m_pressedItem = -1;
            startDrag(m_grouped.at(item)); // the drop may rebuild the items
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

GridColumn* GroupByBox::droppedColumn(const QDropEvent* event) const
{
    // Columns of another view are not taken, even when one has the same name.
    const auto* source = qobject_cast<const QWidget*>(event->source());
    if (!event->mimeData()->hasFormat(ColumnMimeType) ||
        (source && source != m_view && !m_view->isAncestorOf(source)))
        return nullptr;
    // The name is looked up among this view's columns, so the drop works with the live column and
    // not with a pointer carried in the drag data.
    return m_view->columns().byComponentName(QString::fromUtf8(event->mimeData()->data(ColumnMimeType)));
}

void GroupByBox::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without a column of this view is left unaccepted, so the box does not offer itself as
    // a target.
    if (droppedColumn(event)) event->acceptProposedAction();
}

void GroupByBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (droppedColumn(event)) event->acceptProposedAction();
}

void GroupByBox::dropEvent(QDropEvent* event)
{
    GridColumn* column = droppedColumn(event);
    if (!column) return;
    event->acceptProposedAction();
    // Serves both new and already grouped columns, since groupBy takes the column out of the list
    // before inserting it.
    m_view->groupBy(column, levelAt(event->position().toPoint()));
}

} // namespace grid
