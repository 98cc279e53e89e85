/*
 * Lists a grid's columns with check boxes and carries ticks and entry order over to the view. The
 * constructor fills the list from the header; after that, a changed tick reaches the column
 * through onItemChanged, and a drag, a button or moveEntry reaches the header through applyOrder.
 * m_changing is set while the code itself alters the list, so that the list's signals are not
 * taken for user actions. Changes go one way, from list to grid: the list is filled once and does
 * not follow later changes of the header.
 */
#include "platform/grid/view/ColumnCustomizationPopup.h"

#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/GuardedHandler.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace grid {

namespace {

// Entries remember the column's id rather than a pointer or index, so a column that has been
// deleted is simply not found by entryColumn.
constexpr int ColumnIdRole = Qt::UserRole + 1;

} // namespace

ColumnCustomizationPopup::ColumnCustomizationPopup(GridTableView* view, bool reordering, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_view(view), m_reordering(reordering), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("ColumnCustomizationPopup"));
    // Closing deletes the popup, so holders of a pointer to it must not use it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    m_list->setObjectName(QStringLiteral("ColumnCustomizationList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    layout->addWidget(m_list);
    if (m_reordering) {
        m_list->setDragDropMode(QAbstractItemView::InternalMove);
        m_list->setDefaultDropAction(Qt::MoveAction);
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 0, 0, 0);
        m_up = new QToolButton(this);
        m_up->setObjectName(QStringLiteral("ColumnCustomizationUp"));
        m_up->setArrowType(Qt::UpArrow);
        m_down = new QToolButton(this);
        m_down->setObjectName(QStringLiteral("ColumnCustomizationDown"));
        m_down->setArrowType(Qt::DownArrow);
        buttons->addStretch(1);
        buttons->addWidget(m_up);
        buttons->addWidget(m_down);
        layout->addLayout(buttons);
        connect(m_up, &QToolButton::clicked, this, ui::guarded([this] { moveCurrentBy(-1); }));
        connect(m_down, &QToolButton::clicked, this, ui::guarded([this] { moveCurrentBy(1); }));
        // A drag moves the rows (or inserts the copies and then removes the originals).
        connect(m_list->model(), &QAbstractItemModel::rowsMoved, this,
                ui::guarded(this, &ColumnCustomizationPopup::applyOrder));
        connect(m_list->model(), &QAbstractItemModel::rowsRemoved, this,
                ui::guarded(this, &ColumnCustomizationPopup::applyOrder));
    }
    // Filling comes before itemChanged is connected, and m_changing is set during it as well, so
    // building the entries does not touch the columns' visibility.
    fill();
    connect(m_list, &QListWidget::itemChanged, this,
            ui::guarded(this, &ColumnCustomizationPopup::onItemChanged));
}

// Every column in the header's visual order.
void ColumnCustomizationPopup::fill()
{
    const QScopedValueRollback<bool> changing(m_changing, true);
    const GridColumns& columns = m_view->columns();
    const QHeaderView* header = m_view->header();
    QList<GridColumn*> ordered;
    // Walks the visual positions to get the order on screen. The header may have sections beyond
    // the columns, and those are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && logical < columns.count()) ordered << columns.at(logical);
    }
    // Columns the header has no section for still get an entry, after the others.
    for (GridColumn* column : columns.all())
        if (!ordered.contains(column)) ordered << column;
    const QAbstractItemModel* model = m_view->tableView()->model();
    for (GridColumn* column : ordered) {
        auto* item = new QListWidgetItem(model->headerData(column->index(), Qt::Horizontal).toString());
        // Entries are not drop targets themselves, so a dragged entry lands between others instead
        // of on one.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        if (m_reordering) flags |= Qt::ItemIsDragEnabled;
        item->setFlags(flags);
        item->setCheckState(column->isVisible() ? Qt::Checked : Qt::Unchecked);
        item->setData(ColumnIdRole, column->id());
        m_list->addItem(item);
    }
}

int ColumnCustomizationPopup::entryCount() const
{
    return m_list->count();
}

// Looks the column up again on each call. Gives null for an entry out of range, a view that is
// gone or an id no column has any more.
GridColumn* ColumnCustomizationPopup::entryColumn(int entry) const
{
    const QListWidgetItem* item = m_list->item(entry);
    if (!item || !m_view) return nullptr;
    const int id = item->data(ColumnIdRole).toInt();
    for (GridColumn* column : m_view->columns().all())
        if (column->id() == id) return column;
    return nullptr;
}

QString ColumnCustomizationPopup::entryCaption(int entry) const
{
    const QListWidgetItem* item = m_list->item(entry);
    return item ? item->text() : QString();
}

void ColumnCustomizationPopup::setEntryCaption(int entry, const QString& caption)
{
    QListWidgetItem* item = m_list->item(entry);
    if (!item) return;
    // Changing the text emits itemChanged too; without the guard a new caption would also set the
    // column's visibility from the tick.
    const QScopedValueRollback<bool> changing(m_changing, true);
    item->setText(caption);
}

bool ColumnCustomizationPopup::isEntryChecked(int entry) const
{
    const QListWidgetItem* item = m_list->item(entry);
    return item && item->checkState() == Qt::Checked;
}

// No guard here on purpose of effect: the itemChanged signal runs onItemChanged, which shows or
// hides the column. An entry out of range is ignored.
void ColumnCustomizationPopup::setEntryChecked(int entry, bool checked)
{
    if (QListWidgetItem* item = m_list->item(entry))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ColumnCustomizationPopup::onItemChanged(QListWidgetItem* item)
{
    if (m_changing) return;
    if (GridColumn* column = entryColumn(m_list->row(item)))
        column->setVisible(item->checkState() == Qt::Checked);
}

// The target is the entry's place after the move: with A B C D, moving 0 to 2 takes A out and
// inserts it at 2, giving B C A D.
bool ColumnCustomizationPopup::moveEntry(int from, int to)
{
    if (!m_reordering || from < 0 || to < 0 || from >= m_list->count() || to >= m_list->count()) return false;
    if (from == to) return true;
    {
        // takeItem emits rowsRemoved, which would run applyOrder on a list that lacks the entry.
        // The block ends before the call below because applyOrder returns at once while m_changing
        // is set.
        const QScopedValueRollback<bool> changing(m_changing, true);
        QListWidgetItem* item = m_list->takeItem(from);
        m_list->insertItem(to, item);
        m_list->setCurrentItem(item);
    }
    applyOrder();
    return true;
}

// Stepping past either end does nothing, because moveEntry refuses a place out of range; so does a
// list without a current row.
void ColumnCustomizationPopup::moveCurrentBy(int step)
{
    const int row = m_list->currentRow();
    if (row >= 0) moveEntry(row, row + step);
}

void ColumnCustomizationPopup::applyOrder()
{
    if (m_changing || !m_view) return;
    QHeaderView* header = m_view->header();
    // Settles the visual positions from left to right. For a header A B C and entries C A B, the
    // first pass moves C from 2 to 0, which already gives C A B, and the other passes find their
    // columns in place. The position is asked for anew in each pass because every move shifts the
    // sections in between.
    for (int entry = 0; entry < m_list->count(); ++entry) {
        const GridColumn* column = entryColumn(entry);
        if (!column) continue;
        const int from = header->visualIndex(column->index());
        if (from >= 0 && from != entry && entry < header->count()) header->moveSection(from, entry);
    }
}

} // namespace grid
