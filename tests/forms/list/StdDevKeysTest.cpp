/*
 * Sends key events to a list form whose record page has three editors, and checks where the focus
 * and the typed text end up: in the grid's filter row, in its cells or on the record page. Each
 * test opens its form through openKeys(), which makes it the active window, because type() and
 * press() send to whatever control has the focus at that moment. Both drain the event queue
 * afterwards, so that focus changes and queued work are done before the next check. filterTexts()
 * is the shared probe for text that reached the filter row.
 */
#include "RecordActionsFixture.h"

#include "forms/base/RecordPage.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The test list with a record page of real editors.
class TFKeysList : public TFTList
{
public:
    explicit TFKeysList(QWidget* owner = nullptr) : TFTList(owner)
    {
        // The rows are added in the order in which Tab is expected to visit them. The tests find
        // the editors by the names eADI, eTARIH and eTUTAR.
        auto* fields = new QFormLayout(Panel3);
        AddRecordField(fields, view->dataSource(), QStringLiteral("ADI"), QStringLiteral("Adı"));
        AddRecordField(fields, view->dataSource(), QStringLiteral("TARIH"), QStringLiteral("Tarih"));
        AddRecordField(fields, view->dataSource(), QStringLiteral("TUTAR"), QStringLiteral("Tutar"));
    }
};

class StdDevKeysTest : public RecordActionsFixture
{
protected:
    void SetUp() override
    {
        RecordActionsFixture::SetUp();
        // openKeys() opens the form by this name through OpenForm, and its static cast relies on
        // the name standing for exactly this class.
        RegisterWindowClass<TFKeysList>(QStringLiteral("TFKeysList"));
    }
    TFKeysList* openKeys()
    {
        QWidget* form = nullptr;
        OpenForm("TFKeysList", form);
        auto* list = static_cast<TFKeysList*>(form);
        // Qt reports a focus widget only inside the active window, so the form is activated and
        // the events are drained before a test asks for the focus.
        QApplication::setActiveWindow(list);
        QCoreApplication::processEvents();
        return list;
    }
};

// The texts typed into the list grid's filter row.
QStringList filterTexts(grid::GridTableView* View)
{
    QStringList texts;
    // The search covers the whole subtree of the view, and empty editors are left out, so an
    // untouched filter row gives an empty list. Typing "An" into the ADI cell gives the single
    // entry "FilterRowEditor_DBGADI=An".
    for (QLineEdit* editor : View->findChildren<QLineEdit*>())
        if (!editor->text().isEmpty()) texts << editor->objectName() + '=' + editor->text();
    return texts;
}

// The focused control; a test without one fails where it asks.
QWidget* focused()
{
    QWidget* widget = QApplication::focusWidget();
    EXPECT_NE(widget, nullptr) << "no control has the focus";
    // EXPECT_NE records the failure but does not stop the test, so the active window serves as a
    // substitute receiver for the key.
    return widget ? widget : QApplication::activeWindow();
}

// The receiver is looked up once, before the first letter. If the focus moves half-way, the
// remaining letters still go to the control that had it at the start.
void type(const char* Text)
{
    QTest::keyClicks(focused(), QString::fromUtf8(Text));
    QCoreApplication::processEvents();
}

// The receiver is looked up anew on each call, so a run of presses follows the focus from control
// to control.
void press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), Key, Modifiers);
    QCoreApplication::processEvents();
}

// An editor made of several widgets gives the focus to an inner one, so a focused descendant
// counts as well. Without a focus widget the answer is false.
bool focusIsIn(const QWidget* Widget)
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == Widget || Widget->isAncestorOf(focused));
}

} // namespace

TEST_F(StdDevKeysTest, AltWithACaptionLetterRunsItsActionAndNoEmptyMenuBarTakesAlt)
{
    TFKeysList* form = openKeys();
    EXPECT_TRUE(form->StdMenu->isHidden()) << "a menu bar without items is not shown";
    // The mnemonic is the letter behind the ampersand. This precondition ties the Alt+E below to
    // the caption really in use.
    ASSERT_EQ(form->AEkle->text(), "&Ekle ");
    press(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Insert) << "Alt+E adds";
    EXPECT_EQ(filterTexts(form->view), QStringList()) << "nothing is typed into the filter row";
    // Drops the new record, so that the menu bar part starts with a list that is no longer
    // inserting.
    form->tDBG->cancel();

    form->StdMenu->addAction(QStringLiteral("Rapor"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->StdMenu->isHidden()) << "a menu bar with an item shows";
}

// Keys as a Turkish keyboard gives them: the key code is the capital letter.
TEST_F(StdDevKeysTest, AltWithATurkishCaptionLetterRunsItsAction)
{
    TFKeysList* form = openKeys();
    // All five mnemonics lie outside ASCII, and one caption consists of nothing but its letter.
    const char* const captions[] = {"&Öde", "&Şube", "&İptal", "&Ğ", "&Ürün"};
    for (const char* caption : captions) {
        SCOPED_TRACE(caption);
        auto* action = new QAction(QString::fromUtf8(caption), form);
        auto* button = new QToolButton(form->TSG);
        button->setDefaultAction(action);
        form->TSG->layout()->addWidget(button);
        button->show();
        // For a letter the key code in the mnemonic equals its Unicode value, so "&Öde" gives
        // 0xD6. A caption without a mnemonic yields no key and thus a null character, which the
        // assertion below stops at.
        const QChar letter = QKeySequence::mnemonic(action->text())[0].key() > 0
                                 ? QChar(char16_t(QKeySequence::mnemonic(action->text())[0].key()))
                                 : QChar();
        ASSERT_FALSE(letter.isNull());
        QSignalSpy triggered(action, &QAction::triggered);
        // The event is built by hand so that key code and text can differ: for "&Öde" the key is
        // the capital letter and the text the small one.
        QKeyEvent key(QEvent::KeyPress, letter.unicode(), Qt::AltModifier, letter.toLower());
        QApplication::sendEvent(focused(), &key);
        QCoreApplication::processEvents();
        EXPECT_EQ(triggered.count(), 1);
    }
    EXPECT_EQ(filterTexts(form->view), QStringList()) << "nothing is typed into the filter row";
}

TEST_F(StdDevKeysTest, TabGoesFromFilterCellToFilterCellAndLeavesTheGridFromTheLast)
{
    TFKeysList* form = openKeys();
    auto* after = new QLineEdit(form->TSG);
    after->setObjectName(QStringLiteral("AfterGrid"));
    form->TSG->layout()->addWidget(after);
    after->show();
    // The walk has to start in the first column's filter cell, since the expected list below
    // leaves that column out.
    ASSERT_EQ(focused()->objectName(), "FilterRowEditor_DBGTID");
    QStringList visited;
    // The limit of eight steps ends the loop even if Tab never reaches the cells; the comparison
    // with the expected names then fails instead of the test hanging.
    for (int step = 0; step < 8 && focused() != form->view->tableView(); ++step) {
        press(Qt::Key_Tab);
        visited << focused()->objectName();
    }
    QStringList expected;
    const QList<grid::GridColumn*> shown = form->view->columns().visibleColumns();
    // Starts at 1 because the editor of column 0 has the focus before the first Tab. Three visible
    // columns would give two filter editors and then GridTable.
    for (qsizetype i = 1; i < shown.size(); ++i)
        expected << QStringLiteral("FilterRowEditor_") + shown[i]->objectName();
    expected << "GridTable"; // the cells below the filter row
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(form->view->focusedColumn(), shown.last()) << "the focused column followed the filter cell";
}

TEST_F(StdDevKeysTest, TypingWithAGridCellFocusedStaysOutOfTheFilterRow)
{
    TFKeysList* form = openKeys();
    QTableView* table = form->view->tableView();
    form->view->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), table) << "focusing the grid focuses its cells";
    // The model column is worked out from the column's place in the view's list, so the test does
    // not depend on where ADI stands. Row 1 is the second row.
    table->setCurrentIndex(
        table->model()->index(1, form->view->columns().indexOf(form->view->columns().byFieldName("ADI"))));
    type("Zey");
    EXPECT_EQ(filterTexts(form->view), QStringList());
    // An editor opened inside the cell would have taken the focus, so this also shows that the
    // letters opened none.
    EXPECT_EQ(QApplication::focusWidget(), table);
}

TEST_F(StdDevKeysTest, TabAndCtrlTabLeaveTheGridFromAnyCellAndTheArrowsMoveBetweenCells)
{
    TFKeysList* form = openKeys();
    auto* after = new QLineEdit(form->TSG);
    after->setObjectName(QStringLiteral("AfterGrid"));
    form->TSG->layout()->addWidget(after);
    after->show();
    QTableView* table = form->view->tableView();
    const QAbstractItemModel* model = table->model();
    table->setFocus();

    table->setCurrentIndex(model->index(0, 0));
    press(Qt::Key_Right);
    EXPECT_EQ(table->currentIndex().column(), 1) << "the arrows move from cell to cell";
    press(Qt::Key_Tab);
    EXPECT_FALSE(focusIsIn(table)) << "Tab leaves from any cell";

    // The second half starts again from a known cell, as Tab has moved the focus away. The checks
    // differ in width: after Tab only the cell table must be left, after Ctrl+Tab the whole view
    // with its filter row.
    table->setFocus();
    table->setCurrentIndex(model->index(0, 1));
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(focusIsIn(form->view)) << "Ctrl+Tab leaves the grid from any cell";
    EXPECT_EQ(table->currentIndex(), model->index(0, 1)) << "the focused cell stays";
}

TEST_F(StdDevKeysTest, TabOnTheRecordPagePassesADateFieldThatStaysEmptyAndEscFromAFieldCancelsANewRecord)
{
    TFKeysList* form = openKeys();
    form->AEkle->trigger();
    QCoreApplication::processEvents();
    QWidget* name = form->findChild<QWidget*>(QStringLiteral("eADI"));
    QWidget* date = form->findChild<QWidget*>(QStringLiteral("eTARIH"));
    QWidget* amount = form->findChild<QWidget*>(QStringLiteral("eTUTAR"));
    ASSERT_TRUE(name && date && amount);
    ASSERT_TRUE(focusIsIn(name));
    // None of the three editors belongs to TID, so it is set directly. The query after saving
    // looks for this 6.
    form->tDBG->fieldByName("TID").setValue(6);
    type("Zeynep");
    press(Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(date));
    press(Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(amount)) << "Tab does not stick in the date field";
    type("5");
    form->AKaydet->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(count("SELECT COUNT(*) FROM T WHERE TID=6 AND ADI='Zeynep' AND TARIH IS NULL"), 1)
        << "the untouched date stays empty";

    form->AEkle->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(form->tDBG->state(), db::DatasetState::Insert);
    EXPECT_TRUE(focusIsIn(name)) << "the next new record starts at the first field again";
    type("Vazgec");
    // The answer has to be queued before Escape is pressed, because the question comes up while
    // the key is being handled. The typed "Vazgec" is what gives the cancel something to ask
    // about.
    uiDouble.answer(ui::Answer::Yes); // the record page's cancel asks before it drops the typing
    press(Qt::Key_Escape);
    EXPECT_NE(form->tDBG->state(), db::DatasetState::Insert) << "Esc from a field cancels the new record";
    // Six is the count with Zeynep saved, so the cancelled record has left no row behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T"), 6);
}

TEST_F(StdDevKeysTest, DownLeavesTheFilterRowForTheCellsWhereTypingStaysAndUpFromTheFirstRowReturns)
{
    TFKeysList* form = openKeys();
    QTableView* table = form->view->tableView();
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "FilterRowEditor_DBGTID")
        << "the opening page focuses the filter row's first column";
    press(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), table) << "Down goes to the cells";
    type("Zey");
    EXPECT_EQ(filterTexts(form->view), QStringList()) << "typing in a cell stays out of the filter row";

    // Row 0 leaves no row above for Up to go to. ADI is chosen rather than TID, where the focus
    // began, so that returning to the starting editor by mistake would be noticed.
    table->setCurrentIndex(
        table->model()->index(0, form->view->columns().indexOf(form->view->columns().byFieldName("ADI"))));
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "FilterRowEditor_DBGADI")
        << "Up from the first row: the filter editor of the focused cell's column";
    // The counterpart of the typing check above: once the filter editor has the focus, the letters
    // do belong in the filter row.
    type("An");
    EXPECT_EQ(filterTexts(form->view), QStringList{"FilterRowEditor_DBGADI=An"});
}

TEST_F(StdDevKeysTest, TypingInAReadOnlyListWithACellFocusedStaysOutOfTheFilterRow)
{
    TFKeysList* form = openKeys();
    // With editing off a letter cannot start a cell editor, so this covers a different path for
    // the key than the same typing in an editable list.
    form->view->setEditing(false);
    QTableView* table = form->view->tableView();
    form->view->setFocus();
    table->setCurrentIndex(
        table->model()->index(1, form->view->columns().indexOf(form->view->columns().byFieldName("ADI"))));
    type("Zey");
    EXPECT_EQ(filterTexts(form->view), QStringList());
    EXPECT_EQ(QApplication::focusWidget(), table);
}
