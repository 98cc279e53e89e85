/*
 * Keeps a tab for each window added through AddFormTab and brings that window to the front when
 * its tab is clicked. The bar is a child of the main window, and the free functions look it up
 * there by name on each call instead of holding a pointer. A click selects the tab first and then
 * runs PCFFormShow, which works on the current tab. The close button only asks the window to
 * close; its tab stays until RemoveFormTab or PCFFormShow takes it out.
 */
#include "core/windows/FormTabs.h"

#include "core/messages/MessageDialogs.h"
#include "core/windows/FormClasses.h"
#include "core/windows/RoutedForm.h"
#include "platform/ui/GuardedHandler.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPointer>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolTip>
#include <QWidget>
#include <exception>

namespace {

const QString TabBarName = QStringLiteral("PCForms");
constexpr int TabBarHeight = 25;

// The bar keeps each tab's window; the tab goes when its window does.
class TFormTabBar : public QTabBar
{
public:
    explicit TFormTabBar(QWidget* MainForm) : QTabBar(MainForm)
    {
        setObjectName(TabBarName);
        setTabsClosable(true);
        setExpanding(false);
        setFixedHeight(TabBarHeight);
        // This signal also comes for a click on the tab that is already current, so such a click
        // still raises the window. The index is -1 for a click beside the tabs.
        connect(this, &QTabBar::tabBarClicked, this, [this](int Index) {
            if (Index < 0) return;
            SelectTab(Index);
            PCFFormShow();
        });
        connect(this, &QTabBar::tabCloseRequested, this,
                ui::guarded([this](int Index) { FormTabCanClose(Index); }));
        // The bar is placed by hand, not by a layout, so it watches the main window to follow its
        // size.
        MainForm->installEventFilter(this);
        AlignToBottom();
        setVisible(count() > 0);
    }

    QWidget* FormAt(int Index) const
    {
        return Index >= 0 && Index < FForms.size() ? FForms.at(Index).data() : nullptr;
    }
    int IndexOf(const QWidget* Form) const
    {
        // The test for null matters: entries of deleted windows are null as well, and a null Form
        // would match the first of them.
        for (int i = 0; i < FForms.size(); ++i)
            if (Form && FForms.at(i) == Form) return i;
        return -1;
    }
    void InsertFormTab(QWidget* Form)
    {
        // FForms and the tabs must keep the same order, index for index, so both take the new
        // window at 0. Naming comes last because it looks the window up in the list and needs its
        // tab to exist.
        FForms.insert(0, Form);
        insertTab(0, QString());
        Form->installEventFilter(this);
        NameTabAfterForm(Form);
    }
    void RemoveFormTabAt(int Index)
    {
        // List and bar shrink together. The event filter stays on the window, but its later title
        // changes find no index and are ignored.
        FForms.removeAt(Index);
        removeTab(Index);
    }
    // A bar always has a current tab while it has tabs: "no selection" is
    // the current tab drawn as any other.
    void SelectTab(int Index)
    {
        FShowsCurrent = true;
        setCurrentIndex(Index);
        // Setting an index that is already current changes nothing, so the repaint after
        // ClearSelection has to be asked for here.
        update();
    }
    void ClearSelection()
    {
        FShowsCurrent = false;
        update();
    }
    bool ShowsCurrent() const { return FShowsCurrent && currentIndex() >= 0; }

protected:
    void initStyleOption(QStyleOptionTab* Option, int Index) const override
    {
        QTabBar::initStyleOption(Option, Index);
        // Changes the drawing alone; currentIndex still names the tab.
        if (!FShowsCurrent) Option->state &= ~QStyle::State_Selected;
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == parent() && (Event->type() == QEvent::Resize || Event->type() == QEvent::Show))
            AlignToBottom();
        // Keeps the accessible name in step with the window's title. The visible tab text does not
        // follow here; SetFormTabCaption sets it.
        if (Event->type() == QEvent::WindowTitleChange) NameTabAfterForm(qobject_cast<QWidget*>(Watched));
        return QTabBar::eventFilter(Watched, Event);
    }

    // A bar without tabs is not shown (nor reached by Tab).
    void tabInserted(int Index) override
    {
        QTabBar::tabInserted(Index);
        setVisible(true);
    }
    void tabRemoved(int Index) override
    {
        QTabBar::tabRemoved(Index);
        setVisible(count() > 0);
    }

    // A screen reader announces a tab (and the bar by its current tab) by
    // its window's caption, also while the tab's own text is cut or empty;
    // the tab of a window without a caption by the main window's.
    void NameTabAfterForm(QWidget* Form)
    {
        const int index = IndexOf(Form);
        if (index < 0) return;
        const QString caption = Form->windowTitle();
        setAccessibleTabName(index, caption.isEmpty() ? window()->windowTitle() : caption);
    }

    // The hint of a tab is its window's caption.
    bool event(QEvent* Event) override
    {
        if (Event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(Event);
            if (QWidget* form = FormAt(tabAt(help->pos()))) {
                QToolTip::showText(help->globalPos(), form->windowTitle(), this);
                return true;
            }
        }
        return QTabBar::event(Event);
    }

private:
    void AlignToBottom()
    {
        auto* owner = parentWidget();
        // Covers the full width of the main window at its lower edge; raise keeps the bar above
        // sibling widgets.
        setGeometry(0, owner->height() - TabBarHeight, owner->width(), TabBarHeight);
        raise();
    }

    // The tab itself never goes here: closing the window removes it.
    void FormTabCanClose(int Index)
    {
        if (QWidget* form = FormAt(Index)) form->close();
    }

    // Entry i belongs to tab i. An entry turns null when its window is deleted, but keeps its
    // place, so the positions still match until the tab is removed.
    QList<QPointer<QWidget>> FForms;
    bool FShowsCurrent = true;
};

TFormTabBar* tabBar()
{
    QWidget* main = ApplicationMainForm();
    // TFormTabBar has no Q_OBJECT macro, so the search goes by QTabBar and the name, and
    // dynamic_cast checks the real class.
    return main ? dynamic_cast<TFormTabBar*>(main->findChild<QTabBar*>(TabBarName)) : nullptr;
}

bool isBeingDestroyed(QWidget* Form)
{
    // A window without a TRoutedForm counts as not being destroyed.
    const TRoutedForm* routed = RoutedFormOf(Form);
    return routed && routed->IsBeingDestroyed();
}

} // namespace

QTabBar* EnsureFormTabBar()
{
    if (TFormTabBar* bar = tabBar()) return bar;
    QWidget* main = ApplicationMainForm();
    // The main window becomes the parent and so deletes the bar with itself.
    return main ? new TFormTabBar(main) : nullptr;
}

QTabBar* FormTabBar()
{
    return tabBar();
}

int FormTabIndex(QWidget* Form)
{
    const TFormTabBar* bar = tabBar();
    return bar ? bar->IndexOf(Form) : -1;
}

QString FormTabCaption(const QString& Caption)
{
    const qsizetype dash = Caption.indexOf(u'-');
    if (dash < 0) return Caption;
    // The dash counts among the 20 characters: "Stok - Kart listesi ve hareketleri" becomes "Stok
    // - Kart listesi ve ha". Only the first dash matters.
    return Caption.left(dash) + Caption.mid(dash, 20);
}

void AddFormTab(const QString& Caption, QWidget* Form)
{
    auto* bar = static_cast<TFormTabBar*>(EnsureFormTabBar());
    // A window that already has a tab is left as it is, with its caption and the selection
    // unchanged.
    if (!bar || !Form || bar->IndexOf(Form) >= 0) return;
    bar->InsertFormTab(Form);
    // Finds the tab through the window, so the tab must be inserted first. The new tab is at index
    // 0, which the next line selects.
    SetFormTabCaption(Caption, Form);
    bar->SelectTab(0);
}

void SetFormTabCaption(const QString& Caption, QWidget* Form)
{
    auto* bar = static_cast<TFormTabBar*>(EnsureFormTabBar());
    const int index = bar ? bar->IndexOf(Form) : -1;
    if (index >= 0) bar->setTabText(index, FormTabCaption(Caption));
}

void SelectFormTab(QWidget* Form)
{
    TFormTabBar* bar = tabBar();
    const int index = bar ? bar->IndexOf(Form) : -1;
    if (index >= 0) bar->SelectTab(index);
}

void ClearFormTabSelection()
{
    if (TFormTabBar* bar = tabBar()) bar->ClearSelection();
}

bool FormTabShowsSelection()
{
    const TFormTabBar* bar = tabBar();
    return bar && bar->ShowsCurrent();
}

void RemoveFormTab(QWidget* Form)
{
    // Form must still be a live object here, because its title is read to find a leftover tab. An
    // exception derived from std::exception is shown as a message and does not reach the caller.
    TFormTabBar* bar = tabBar();
    if (!bar || !Form) return;
    try {
        const int index = bar->IndexOf(Form);
        if (index >= 0) bar->RemoveFormTabAt(index);
        // A tab left by a window already gone; a live window keeps its tab
        // even when it has the same caption.
        const QString caption = FormTabCaption(Form->windowTitle());
        // Tabs hold the shortened caption, so the title is shortened before comparing. The loop
        // ends after one removal, so a call clears at most one leftover tab.
        for (int i = 0; i < bar->count(); ++i) {
            if (!caption.isEmpty() && !bar->FormAt(i) && bar->tabText(i) == caption) {
                bar->RemoveFormTabAt(i);
                break;
            }
        }
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()));
    }
}

void PCFFormShow()
{
    TFormTabBar* bar = tabBar();
    if (!bar) return;
    const int index = bar->currentIndex();
    QWidget* form = bar->FormAt(index);
    // Covers a deleted window, one in the middle of its destruction, and a bar without tabs, where
    // the index is -1 and nothing is removed.
    if (!form || isBeingDestroyed(form)) {
        if (index >= 0) bar->RemoveFormTabAt(index);
        return;
    }
    // A plain show would leave a minimised window minimised. The raise below serves both cases.
    if (form->isMinimized())
        form->showNormal();
    else
        form->show();
    form->raise();
}
