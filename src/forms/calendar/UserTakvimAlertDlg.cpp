/*
 * Shows due reminders in a second list that mirrors the base window's hidden one. Data flows from
 * the base list to the visible one in AssignLists(), and the user's selection flows back in
 * cxListView1SelectItem(), so the base window's own actions work on the rows the user sees. Both
 * directions pair items by row number, which is why the copy has to keep every row in the same
 * order. FFollowing and the signal blockers keep the two directions from setting each other off.
 */
#include "forms/calendar/UserTakvimAlertDlg.h"

#include "platform/scheduler/Reminders.h"
#include "platform/scheduler/SchedulerEvent.h"
#include "platform/scheduler/SchedulerStorage.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/GuardedHandler.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>

namespace {

// Forwards the visible list's keys to the base window's handler of its own list.
class ListKeys : public QObject
{
public:
    // The window is also the QObject parent, so it owns the filter and the pointer stays valid for
    // the filter's life.
    ListKeys(scheduler::ReminderWindow* Window) : QObject(Window), FWindow(Window) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Delete) {
                FWindow->listKeyPressed(key);
                // Returning true stops the tree from handling these keys as well; other keys take
                // their normal way.
                return true;
            }
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    scheduler::ReminderWindow* FWindow;
};

} // namespace

TFUserTakvimAlertDlg::TFUserTakvimAlertDlg(scheduler::Reminders& Reminders, QWidget* Owner)
    : scheduler::ReminderWindow(Reminders, Owner)
{
    setObjectName(QStringLiteral("FUserTakvimAlertDlg"));
    setWindowTitle(QStringLiteral("FUserTakvimAlertDlg"));
    BuildControls();
}

void TFUserTakvimAlertDlg::BuildControls()
{
    lvItems->hide();
    btnTamamlandi = new QPushButton(QStringLiteral("Tamamlandı"), this);
    btnTamamlandi->setObjectName(QStringLiteral("btnTamamlandi"));
    // 98 x 23, wider when its caption needs it.
    btnTamamlandi->setMinimumSize(98, 23);
    btnTamamlandi->setAutoDefault(false);
    // Stays disabled until updateControlsState() finds exactly one selected row.
    btnTamamlandi->setEnabled(false);
    cxListView1 = new QTreeWidget(this);
    cxListView1->setObjectName(QStringLiteral("cxListView1"));
    cxListView1->setRootIsDecorated(false);
    cxListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cxListView1->setSortingEnabled(false);
    cxListView1->header()->setSectionsClickable(false);
    // The selection stays visible while the list has no focus.
    QPalette palette = cxListView1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    cxListView1->setPalette(palette);
    cxListView1->installEventFilter(new ListKeys(this));
    cxListView1->setAccessibleName(lvItems->accessibleName());
    // Each column as wide as what it shows; the spare width to the others.
    ui::keepColumnsFittedToContent(cxListView1);

    // The cast relies on the base window's top layout being a box layout. The button row goes in
    // at 0 and the list at 1, so both stand above what the base window laid out.
    auto* layout = static_cast<QBoxLayout*>(this->layout());
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(btnTamamlandi);
    layout->insertLayout(0, top);
    layout->insertWidget(1, cxListView1, 1);

    connect(cxListView1, &QTreeWidget::itemSelectionChanged, this,
            ui::guarded(this, &TFUserTakvimAlertDlg::cxListView1SelectItem));
    // The current item can move without a change of selection, for instance with Ctrl and an arrow
    // key, so both signals are followed.
    connect(cxListView1, &QTreeWidget::currentItemChanged, this,
            ui::guarded(this, &TFUserTakvimAlertDlg::cxListView1SelectItem));
    connect(cxListView1, &QTreeWidget::itemDoubleClicked, this,
            ui::guarded(this, &scheduler::ReminderWindow::openItem));
    connect(this, &scheduler::ReminderWindow::listChanged, this,
            ui::guarded(this, &TFUserTakvimAlertDlg::lvItemsChange));
    connect(btnTamamlandi, &QPushButton::clicked, this, ui::guarded([this] { btnTamamlandiClick(); }));
}

void TFUserTakvimAlertDlg::showStep()
{
    scheduler::ReminderWindow::showStep();
    btnDismiss->setText(QStringLiteral("Artık Anımsatma"));
    btnDismissAll->setText(QStringLiteral("Hiçbirini Anımsatma"));
    btnOpenItem->setText(QStringLiteral("Öğeyi Aç"));
    btnSnooze->setText(QStringLiteral("Yeniden Anımsat"));
    QStringList headers;
    // The base captions are read again at each step, then the two extra ones are added. With 2
    // base columns, Firma becomes column 2 and Proje column 3, the positions AssignLists() fills.
    for (int i = 0; i < lvItems->columnCount(); ++i)
        headers << lvItems->headerItem()->text(i);
    headers << QStringLiteral("Firma") << QStringLiteral("Proje");
    cxListView1->setHeaderLabels(headers);
    cxListView1->setColumnWidth(0, 150);
    AssignLists();
}

void TFUserTakvimAlertDlg::AssignLists()
{
    // Without the blocker, clear() and the selecting below would run cxListView1SelectItem() on a
    // half-built list and wipe the base selection that is about to be copied.
    const QSignalBlocker blocker(cxListView1);
    cxListView1->clear();
    const int baseColumns = lvItems->columnCount();
    for (int row = 0; row < lvItems->topLevelItemCount(); ++row) {
        // clone() makes a separate item for the visible tree to own. A row without a reminder or
        // event is still added, with its two extra columns blank, so that row numbers keep
        // matching.
        QTreeWidgetItem* item = lvItems->topLevelItem(row)->clone();
        if (const scheduler::Reminder* reminder = reminderAt(row); reminder && reminder->event) {
            item->setText(baseColumns, reminder->event->customField(QStringLiteral("FIRMA")).toString());
            item->setText(baseColumns + 1, reminder->event->customField(QStringLiteral("PROJE")).toString());
        }
        cxListView1->addTopLevelItem(item);
    }
    // The copy keeps the base list's current item and selection.
    if (QTreeWidgetItem* current = lvItems->currentItem())
        cxListView1->setCurrentItem(cxListView1->topLevelItem(lvItems->indexOfTopLevelItem(current)), 0,
                                    QItemSelectionModel::NoUpdate);
    // Selection is copied on its own because the current item was set with NoUpdate, which leaves
    // the selection alone; several rows can be selected while only one is current.
    for (QTreeWidgetItem* selected : lvItems->selectedItems())
        if (QTreeWidgetItem* same = cxListView1->topLevelItem(lvItems->indexOfTopLevelItem(selected)))
            same->setSelected(true);
}

void TFUserTakvimAlertDlg::lvItemsChange()
{
    // While the visible list's selection is being copied to the base list, a rebuild would delete
    // the very items that copy is reading.
    if (!FFollowing) AssignLists();
}

void TFUserTakvimAlertDlg::cxListView1SelectItem()
{
    // The rollback restores the flag however the method is left, even by an exception, so later
    // list changes are followed again.
    const QScopedValueRollback<bool> following(FFollowing, true);
    // The base list stays silent while its selection is cleared and rebuilt row by row. Its
    // signals are therefore missed, and updateControlsState() is called by hand once the selection
    // is complete.
    const QSignalBlocker currentOnly(lvItems);
    lvItems->clearSelection();
    for (QTreeWidgetItem* selected : cxListView1->selectedItems())
        if (QTreeWidgetItem* same = lvItems->topLevelItem(cxListView1->indexOfTopLevelItem(selected)))
            same->setSelected(true);
    if (QTreeWidgetItem* current = cxListView1->currentItem())
        lvItems->setCurrentItem(lvItems->topLevelItem(cxListView1->indexOfTopLevelItem(current)), 0,
                                QItemSelectionModel::NoUpdate);
    updateControlsState();
}

void TFUserTakvimAlertDlg::updateControlsState()
{
    scheduler::ReminderWindow::updateControlsState();
    btnTamamlandi->setEnabled(selectedRows().size() == 1);
}

void TFUserTakvimAlertDlg::btnTamamlandiClick()
{
    const QList<int> rows = selectedRows();
    // The row count is checked here too, so a direct call with no row or several rows changes
    // nothing.
    if (rows.size() != 1) return;
    const scheduler::Reminder* reminder = reminderAt(rows.first());
    if (!reminder || !reminder->event) return;
    scheduler::Event& event = *reminder->event;
    event.taskComplete = 100;
    // The new state is posted through the event's storage; an event without one is changed in
    // memory only.
    if (event.storage) event.storage->postEvent(event);
}
