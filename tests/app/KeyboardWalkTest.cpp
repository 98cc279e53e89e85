// Every window class of the program walked by keyboard and screen reader, as
// it opens and on each of its pages: Tab reaches every shown, enabled control
// in the order the eye reads it and Shift+Tab walks back the same way; every
// stop is announced by a name; no text it shows is English; a column is as
// wide as its content before another gets spare width; nothing lies off a
// 1280×800 screen.
#include "WindowCases.h"

#include "forms/base/SIMPLE.h"
#include "platform/ui/ReadingOrder.h"
#include "platform/ui/RibbonBar.h"
#include "support/TabWalk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

const QRect Screen(0, 0, 1280, 800);
// Parts whose heights overlap by less than this do not share a row.
constexpr int RowSlack = 2;
// The width a column's content may ask for at most.
constexpr int ContentWidthLimit = 300;
// A column this much wider than its content has width to spare.
constexpr int SpareWidth = 12;

// Words of English user interfaces that a Turkish window never shows.
const std::set<QString> EnglishWords = {
    "Yes",   "No",     "Cancel", "OK",    "Ok",      "Show",    "Close",  "Apply",   "Save",
    "Open",  "Delete", "Edit",   "Print", "Help",    "File",    "Find",   "Search",  "Filter",
    "Clear", "Browse", "Select", "Add",   "Remove",  "Next",    "Back",   "Finish",  "Exit",
    "Copy",  "Paste",  "Cut",    "Undo",  "Redo",    "Refresh", "Insert", "Options", "Settings",
    "Click", "Here",   "Define", "Page",  "Preview", "Export",  "Import", "Reset",   "Default",
    "Retry", "Abort",  "Ignore", "Tools", "View",    "Window",  "Name",   "Date",    "Type",
};

QString describe(const QWidget* Widget)
{
    return QString::fromLatin1(Widget->metaObject()->className()) + u' ' + Widget->objectName();
}

QString accessibleName(QWidget* Widget)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(Widget);
    return node ? node->text(QAccessible::Name).trimmed() : QString();
}

// The rectangles of A and B as parts of the panel that holds both.
std::pair<QRect, QRect> asPartsOfOnePanel(const QWidget* A, const QWidget* B)
{
    const QWidget* panel = A->parentWidget();
    while (panel && !panel->isAncestorOf(B))
        panel = panel->parentWidget();
    const auto partOf = [panel](const QWidget* W) {
        while (W->parentWidget() != panel)
            W = W->parentWidget();
        return W->geometry();
    };
    return {partOf(A), partOf(B)};
}

// B stands before A for the eye: wholly above it, or on its row (their tops
// level) and wholly left of it. Parts of one control never stand apart.
bool readBefore(const QWidget* B, const QWidget* A)
{
    if (A->isAncestorOf(B) || B->isAncestorOf(A)) return false;
    const auto [a, b] = asPartsOfOnePanel(A, B);
    if (a == b) return false;
    if (b.bottom() <= a.top() + RowSlack) return true;
    const bool level = qAbs(a.top() - b.top()) <= RowSlack * 2;
    return level && b.right() <= a.left() + RowSlack;
}

// The radio buttons of one choice are one stop: Tab reaches the chosen one, the arrows the others.
bool choiceReached(QWidget* Stop, const QList<QWidget*>& Reached)
{
    auto* radio = qobject_cast<QRadioButton*>(Stop);
    if (!radio) return false;
    for (QWidget* w : Reached) {
        auto* other = qobject_cast<QRadioButton*>(w);
        if (other &&
            (radio->group() ? other->group() == radio->group()
                            : radio->autoExclusive() && other->parentWidget() == radio->parentWidget()))
            return true;
    }
    return false;
}

// A control the operator works with: an input, a list or a button.
bool isControl(const QWidget* W)
{
    return qobject_cast<const QAbstractButton*>(W) || qobject_cast<const QLineEdit*>(W) ||
           qobject_cast<const QAbstractSpinBox*>(W) || qobject_cast<const QComboBox*>(W) ||
           qobject_cast<const QAbstractItemView*>(W) || qobject_cast<const QPlainTextEdit*>(W) ||
           qobject_cast<const QTextEdit*>(W);
}

// The dialog base's Kaydet and Vazgeç take no Tab stop: Enter and Escape press them.
bool dialogBaseButton(const QWidget* W)
{
    return qobject_cast<const TFSimple*>(W->window()) &&
           (W->objectName() == QLatin1String("BtnPost") || W->objectName() == QLatin1String("BtnVazgec"));
}

// Shown, enabled controls that Tab never stops at. Parts of a control (a
// combo's editor, a view's header, a bar's overflow button), the ribbon,
// which F10 reaches by its own keys, and speed buttons (tool buttons off a
// bar), which never take the focus, are not looked at.
void checkEveryControlIsAStop(QWidget* Window, const QString& Where, QStringList& Gaps)
{
    for (QWidget* w : Window->findChildren<QWidget*>()) {
        if (!isControl(w) || !w->isVisibleTo(Window) || !w->isEnabled() || w->focusProxy() ||
            (w->focusPolicy() & Qt::TabFocus) || qobject_cast<QHeaderView*>(w))
            continue;
        bool part = false;
        for (const QWidget* up = w->parentWidget(); up && up != Window && !part; up = up->parentWidget())
            part =
                isControl(up) || qobject_cast<const ui::RibbonBar*>(up) || qobject_cast<const QTabBar*>(up);
        if (part || w->objectName().startsWith(QLatin1String("qt_")) || dialogBaseButton(w)) continue;
        if (qobject_cast<QToolButton*>(w) && !qobject_cast<QToolBar*>(w->parentWidget())) continue;
        if (auto* radio = qobject_cast<QRadioButton*>(w); radio && radio->autoExclusive()) continue;
        Gaps << Where + QStringLiteral("no Tab stop: ") + describe(w);
    }
}

// The walk as one cycle of stops, from Start.
QList<QWidget*> cycleOf(const testsupport::TabWalk& Walk, QWidget* Start)
{
    QList<QWidget*> cycle{Start};
    for (QWidget* w : Walk.visited)
        if (w != Start) cycle << w;
    return cycle;
}

void checkTabWalk(QWidget* Window, const QString& Where, QStringList& Gaps)
{
    const QList<QWidget*> stops = testsupport::tabStops(Window);
    if (stops.isEmpty()) return;
    // From the first control the eye meets (a grid's filter cells come and
    // go as it scrolls sideways).
    QWidget* start = ui::tabStopsInReadingOrder(Window).value(0, stops.first());
    QApplication::setActiveWindow(Window);
    start->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != start) {
        Gaps << Where + QStringLiteral("cannot focus ") + describe(start);
        return;
    }
    const int limit = int(stops.size()) * 2 + 4;
    const testsupport::TabWalk forward = testsupport::walkTab(true, limit);
    if (forward.stuckOn && stops.size() > 1)
        Gaps << Where + QStringLiteral("Tab stays on ") + describe(forward.stuckOn);
    const QList<QWidget*> cycle = cycleOf(forward, start);
    for (QWidget* stop : stops)
        if (!cycle.contains(stop) && !choiceReached(stop, cycle))
            Gaps << Where + QStringLiteral("Tab never reaches ") + describe(stop);
    for (QWidget* w : cycle)
        if (!stops.contains(w)) Gaps << Where + QStringLiteral("Tab stops on a hidden part ") + describe(w);
    if (!forward.closed && !forward.stuckOn)
        Gaps << Where + QStringLiteral("Tab does not come back to ") + describe(start);

    // Once round the cycle the eye goes back up once, from the last to the first.
    QStringList backwards;
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        QWidget* from = cycle.at(i);
        QWidget* to = cycle.at((i + 1) % cycle.size());
        if (readBefore(to, from))
            backwards << Where + QStringLiteral("Tab goes back from ") + describe(from) +
                             QStringLiteral(" to ") + describe(to);
    }
    if (backwards.size() > 1) Gaps << backwards;

    if (!forward.closed) return;
    QApplication::setActiveWindow(Window);
    start->setFocus(Qt::OtherFocusReason);
    const testsupport::TabWalk back = testsupport::walkTab(false, limit);
    QList<QWidget*> expected{start};
    for (qsizetype i = cycle.size() - 1; i > 0; --i)
        expected << cycle.at(i);
    if (!back.closed || cycleOf(back, start) != expected)
        Gaps << Where + QStringLiteral("Shift+Tab does not walk back the way Tab came: ") +
                    testsupport::widgetNames(back.visited).join(QStringLiteral(", ")) +
                    QStringLiteral(" (Tab: ") + testsupport::widgetNames(cycle).join(QStringLiteral(", ")) +
                    u')';
}

void checkNames(QWidget* Window, const QString& Where, QStringList& Gaps)
{
    for (QWidget* stop : testsupport::tabStops(Window))
        if (accessibleName(stop).isEmpty()) Gaps << Where + QStringLiteral("unnamed ") + describe(stop);
}

// The standard edit menu of the window's first text input (right-click, Menu key).
QStringList editMenuTexts(QWidget* Window)
{
    QStringList texts;
    for (QLineEdit* edit : Window->findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(Window)) continue;
        const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        for (QAction* item : menu->actions())
            if (item->isVisible()) texts << item->text().section(u'\t', 0, 0);
        break;
    }
    return texts;
}

// The texts the window shows: captions of buttons, labels, boxes, tabs, menus and bars.
QStringList shownTexts(QWidget* Window)
{
    QStringList texts{Window->windowTitle()};
    for (QWidget* w : Window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(Window)) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text() << button->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
        if (auto* box = qobject_cast<QGroupBox*>(w)) texts << box->title();
        if (auto* bar = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < bar->count(); ++i)
                texts << bar->tabText(i);
        if (qobject_cast<QMenuBar*>(w) || qobject_cast<QToolBar*>(w))
            for (QAction* action : w->actions()) {
                if (!action->isVisible()) continue;
                texts << action->text();
                if (QMenu* menu = action->menu())
                    for (QAction* item : menu->actions())
                        if (item->isVisible()) texts << item->text();
            }
    }
    return texts << editMenuTexts(Window);
}

void checkTurkish(QWidget* Window, const QString& Where, const std::set<QString>& Allowed, QStringList& Gaps)
{
    static const QRegularExpression wordBreak(QStringLiteral("[^\\p{L}]+"));
    std::set<QString> reported;
    for (QString text : shownTexts(Window)) {
        text.remove(u'&');
        if (Allowed.count(text.trimmed())) continue;
        // "No" after a word is the Turkish number ("Oda No"); alone it is the English answer.
        const QStringList words = text.split(wordBreak, Qt::SkipEmptyParts);
        for (const QString& word : words)
            if (EnglishWords.count(word) && !(word == QLatin1String("No") && words.size() > 1) &&
                reported.insert(text).second)
                Gaps << Where + QStringLiteral("English: \"") + text.trimmed() + u'"';
    }
}

QHeaderView* columnHeaderOf(QAbstractItemView* View)
{
    if (auto* table = qobject_cast<QTableView*>(View)) return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(View)) return tree->header();
    return nullptr;
}

int contentWidth(QAbstractItemView* View, QHeaderView* Header, int Column)
{
    const int caption = Header->isHidden() ? 0 : Header->sectionSizeHint(Column);
    return qMin(qMax(caption, View->sizeHintForColumn(Column)), ContentWidthLimit);
}

// A column narrower than its content while another one has width to spare.
void checkColumns(QWidget* Window, const QString& Where, QStringList& Gaps)
{
    for (QAbstractItemView* view : Window->findChildren<QAbstractItemView*>()) {
        QHeaderView* header = columnHeaderOf(view);
        if (!header || !view->isVisibleTo(Window) || !view->model() || view->model()->rowCount() == 0)
            continue;
        QList<int> cut;
        bool spare = false;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column)) continue;
            const int need = contentWidth(view, header, column);
            const int width = header->sectionSize(column);
            if (width + 2 < need) cut << column;
            if (width > need + SpareWidth) spare = true;
        }
        if (!spare) continue;
        for (int column : cut)
            Gaps << Where + QStringLiteral("column cut in ") + describe(view) + QStringLiteral(": ") +
                        view->model()->headerData(column, Qt::Horizontal).toString();
    }
}

void checkOnScreen(QWidget* Window, const QString& Where, QStringList& Gaps)
{
    const QRect placed(Window->pos(), Window->frameGeometry().size());
    if (placed.bottom() > Screen.bottom()) Gaps << Where + QStringLiteral("below the screen's bottom");
    if (placed.right() > Screen.right()) Gaps << Where + QStringLiteral("past the screen's right edge");
    if (placed.top() < Screen.top() || placed.left() < Screen.left())
        Gaps << Where + QStringLiteral("above or left of the screen");
    for (QToolBar* bar : Window->findChildren<QToolBar*>()) {
        if (!bar->isVisibleTo(Window)) continue;
        for (QAction* action : bar->actions()) {
            QWidget* shown = bar->widgetForAction(action);
            if (action->isVisible() && !action->isSeparator() && shown && !shown->isVisibleTo(Window))
                Gaps << Where + QStringLiteral("behind the bar's overflow: ") + action->text();
        }
    }
}

void checkWindow(QWidget* Window, const QString& Where, const std::set<QString>& Allowed, QStringList& Gaps)
{
    QApplication::processEvents();
    checkTabWalk(Window, Where, Gaps);
    checkEveryControlIsAStop(Window, Where, Gaps);
    checkNames(Window, Where, Gaps);
    checkTurkish(Window, Where, Allowed, Gaps);
    checkColumns(Window, Where, Gaps);
    checkOnScreen(Window, Where, Gaps);
}

class KeyboardWalkTest : public windowcases::WindowCaseTest
{
};

} // namespace

TEST_P(KeyboardWalkTest, TabReadsEveryControlInOrderEachIsNamedInTurkishAndOnScreen)
{
    const windowcases::WindowCase& windowCase = GetParam();
    windowcases::OpenedWindow form(windowCase);
    ASSERT_TRUE(form.get()) << form.failure();
    QWidget* window = form.get();
    if (!window->isVisible()) window->show();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();

    // The list forms' own English caption.
    std::set<QString> allowed = {QStringLiteral("Listeden Oto Edit")};
    for (const char* text : windowCase.EnglishCaptions)
        allowed.insert(QString::fromUtf8(text));
    QStringList gaps;
    checkWindow(window, QString(), allowed, gaps);
    QList<QPointer<QTabWidget>> pageControls;
    for (QTabWidget* pages : window->findChildren<QTabWidget*>())
        pageControls << pages;
    for (const QPointer<QTabWidget>& pages : pageControls) {
        for (int page = 1; pages && page < pages->count(); ++page) {
            if (!pages->isTabEnabled(page) || !pages->isVisibleTo(window)) continue;
            pages->setCurrentIndex(page);
            checkWindow(window,
                        QStringLiteral("page ") + pages->tabText(page).remove(u'&') + QStringLiteral(": "),
                        allowed, gaps);
        }
        if (pages) pages->setCurrentIndex(0);
    }

    QStringList demanded;
    for (const char* gap : windowCase.KeyboardGaps)
        demanded << QString::fromUtf8(gap);
    EXPECT_EQ(gaps, demanded);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, KeyboardWalkTest, testing::ValuesIn(windowcases::EveryWindow()),
                         windowcases::caseName);
