/*
 * Exercises the grid view as a user and a program would: keys and clicks go to its Qt widgets,
 * calls go to its own methods or straight to the dataset, and the results are read from the view,
 * the dataset buffer and the database. The view and the dataset share one cursor, so moving either
 * moves the other, and leaving a row posts its edit. Rows have two numberings, the visible one
 * after sorting and filtering and the one in the dataset, with datasetRow and visibleRow
 * converting between them. Queued work needs processEvents before it can be checked.
 */
#include "platform/grid/view/GridTableView.h"
#include "GridFixture.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/view/GridFilterRow.h"
#include "platform/grid/view/GridNavigator.h"
#include "support/QtWarningTrap.h"
#include "support/ScriptedUiServices.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace {

using grid::GridTableView;

class GridTableViewTest : public gridtest::GridFixture
{
protected:
    void SetUp() override
    {
        // The base opens the dataset first; the view then binds to rows and fields that exist. It
        // is shown because cell editors and focus need a visible window.
        GridFixture::SetUp();
        view = std::make_unique<GridTableView>();
        bindView(*view, 400);
        view->show();
        QCoreApplication::processEvents();
    }

    grid::GridColumn* column(const char* field) const { return view->columns().byFieldName(field); }

    // Walks the visible rows in shown order and maps each to its dataset row, which is what
    // cellText expects.
    QStringList shownCodes() const
    {
        QStringList codes;
        for (int v = 0; v < view->visibleRowCount(); ++v)
            codes << view->cellText(view->datasetRow(v), column("KODU"));
        return codes;
    }

    // The model's column is the position in columns(), not the place on screen, which differs once
    // header sections are moved.
    QModelIndex cell(int visibleRow, const char* field) const
    {
        QAbstractItemModel* model = view->tableView()->model();
        return model->index(visibleRow, view->columns().indexOf(column(field)));
    }

    // Types into a cell's editor and confirms with Enter (the delegate commits queued).
    void typeIntoCell(int visibleRow, const char* field, const QString& text, bool replace = true)
    {
        QTableView* table = view->tableView();
        table->setCurrentIndex(cell(visibleRow, field));
        table->edit(cell(visibleRow, field));
        // The open editor is found as the focus widget, since edit() hands it the focus.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // The assertion leaves only this helper; the calling test runs on.
        ASSERT_NE(editor, nullptr);
        if (replace) editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Declared in the derived class, so it is destroyed before the dataset and source of the base.
    std::unique_ptr<GridTableView> view;
};

TEST_F(GridTableViewTest, FilterRowInputsRaiseCriteriaAndFilterLocally)
{
    view->setFilterRowVisible(true);
    QSignalSpy raised(view.get(), &GridTableView::filterAboutToChange);
    QLineEdit* kodu = view->findChild<grid::GridFilterRow*>()->editor(column("KODU"));
    ASSERT_NE(kodu, nullptr);
    EXPECT_TRUE(kodu->isVisible());

    QTest::keyClicks(kodu, "B2%");
    // One signal per keystroke, for B, B2 and B2%; the percent sign makes the last one a LIKE.
    EXPECT_EQ(raised.count(), 3);
    EXPECT_EQ(raised.last().at(1).toString(), "[KODU] LIKE 'B2%'");
    EXPECT_EQ(shownCodes(), (QStringList{"B201", "B202"}));

    view->setFilterRowText(column("ADI"), "Deniz");
    EXPECT_EQ(raised.last().at(1).toString(), "[KODU] LIKE 'B2%' AND [ADI] = 'Deniz'");
    EXPECT_EQ(shownCodes(), (QStringList{"B201"}));

    // Emptied: the item goes.
    kodu->selectAll();
    QTest::keyClick(kodu, Qt::Key_Delete);
    EXPECT_EQ(raised.last().at(1).toString(), "[ADI] = 'Deniz'");

    // A handler may keep the view from filtering itself; the text is still told.
    QObject::connect(view.get(), &GridTableView::filterAboutToChange, view.get(),
                     [](const grid::FilterCriteria&, const QString&, bool* local) { *local = false; });
    // ADI is emptied first so that KAT is the sole condition left.
    view->setFilterRowText(column("ADI"), "");
    view->setFilterRowText(column("KAT"), "3");
    EXPECT_EQ(raised.last().at(1).toString(), "[KAT] = 3");
    // Floor 3 has two rooms, yet ten rows stay because the handler cleared the flag; the criteria
    // were still built.
    EXPECT_EQ(view->visibleRowCount(), 10);
    EXPECT_EQ(dataset.recordCount(), 10);
}

TEST_F(GridTableViewTest, FilterRowAppliesOnEnterAndKeepsTextsThatDoNotConvert)
{
    view->setFilterRowVisible(true);
    view->setFilterRowApply(grid::FilterRowApply::OnEnter);
    QLineEdit* kat = view->findChild<grid::GridFilterRow*>()->editor(column("KAT"));
    QTest::keyClicks(kat, "x");
    // The x is no integer, so Return creates no condition and the grid stays unfiltered.
    QTest::keyClick(kat, Qt::Key_Return);
    EXPECT_TRUE(view->filterCriteria().isEmpty());
    EXPECT_EQ(view->visibleRowCount(), 10);
    kat->clear();
    QTest::keyClicks(kat, "2");
    // In this mode typing alone changes nothing; the filter waits for Return.
    EXPECT_EQ(view->visibleRowCount(), 10);
    QTest::keyClick(kat, Qt::Key_Return);
    EXPECT_EQ(shownCodes(), (QStringList{"B201", "B202"}));
}

// A screen reader announces a filter cell as its column's header reads: a
// column without a caption of its own shows its field's label.
TEST_F(GridTableViewTest, AFilterCellIsNamedAsItsColumnsHeaderReads)
{
    dataset.fieldByName("ADI").setDisplayLabel("Oda Adı");
    column("KODU")->setCaption("Kod");
    view->setFilterRowVisible(true);
    QCoreApplication::processEvents();
    auto* row = view->findChild<grid::GridFilterRow*>();
    QAbstractItemModel* model = view->tableView()->model();
    // ADI takes its name from the field label and KODU from its caption, so both sources are
    // compared with the header.
    for (const char* field : {"ADI", "KODU"}) {
        const int section = view->columns().indexOf(column(field));
        EXPECT_EQ(row->editor(column(field))->accessibleName(),
                  model->headerData(section, Qt::Horizontal).toString());
    }
    EXPECT_EQ(row->editor(column("ADI"))->accessibleName(), "Oda Adı");
}

// Read in a fixed palette at the cells' left and right edges, where no text is drawn.
TEST_F(GridTableViewTest, TheFocusedFilterCellIsFramedInTheHighlightColour)
{
    view->setFilterRowVisible(true);
    auto* row = view->findChild<grid::GridFilterRow*>();
    QLineEdit* kodu = row->editor(column("KODU"));
    QLineEdit* adi = row->editor(column("ADI"));
    // Colours set by the test make the pixel check independent of the desktop theme.
    const QColor highlight(0x12, 0x34, 0x56);
    const QColor base(Qt::white);
    for (QLineEdit* cell : {kodu, adi}) {
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Highlight, highlight);
        palette.setColor(QPalette::Base, base);
        cell->setPalette(palette);
    }
    // Samples the outermost pixel and the next one on the left, the last pixel on the right and
    // the middle of the top edge. A frame colours these four; without it they show the base
    // colour.
    const auto edges = [](QLineEdit* cell) {
        const QImage image = cell->grab().toImage();
        const int middle = image.height() / 2;
        QStringList colours;
        for (const QPoint& at : {QPoint(0, middle), QPoint(1, middle), QPoint(image.width() - 1, middle),
                                 QPoint(image.width() / 2, 0)})
            colours << image.pixelColor(at).name();
        return colours;
    };
    const QStringList framed(4, highlight.name());
    const QStringList plain(4, base.name());
    view->activateWindow();
    // hasFocus is true only in an active window, so the test cannot go on without activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));

    kodu->setFocus();
    ASSERT_TRUE(kodu->hasFocus());
    EXPECT_EQ(edges(kodu), framed);
    EXPECT_EQ(edges(adi), plain) << "a cell without the focus is not framed";

    adi->setFocus();
    ASSERT_TRUE(adi->hasFocus());
    EXPECT_EQ(edges(adi), framed) << "the frame follows the focus";
    EXPECT_EQ(edges(kodu), plain);
}

TEST_F(GridTableViewTest, TabGoesThroughTheFilterRowInColumnOrderOnToTheCellsAndBackOutOfTheGrid)
{
    // Line edits before and after the grid give Tab somewhere to arrive when it leaves the grid.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* grid = new GridTableView(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    bindView(*grid, 300);
    grid->setFilterRowVisible(true);
    window.resize(700, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* row = grid->findChild<grid::GridFilterRow*>();
    const auto editor = [&](const char* field) { return row->editor(grid->columns().byFieldName(field)); };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    };
    // A row other than the first shows later that tabbing through the filter cells does not reset
    // it.
    grid->tableView()->setCurrentIndex(grid->tableView()->model()->index(2, 0));
    // ADI shown last.
    QHeaderView* header = grid->tableView()->horizontalHeader();
    const int adi = grid->columns().indexOf(grid->columns().byFieldName("ADI"));
    // moveSection takes places on screen, not model columns, hence visualIndex. The shown order
    // becomes ID, KODU, FIYAT, KAT, GIRIS, AKTIF, ADI.
    header->moveSection(header->visualIndex(adi), header->count() - 1);
    QCoreApplication::processEvents();

    editor("ID")->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor("KODU"));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor("FIYAT")) << "the order shown, not the order of the fields";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), editor("KODU"));
    EXPECT_EQ(grid->focusedColumn(), grid->columns().byFieldName("KODU")) << "the focused column follows";
    EXPECT_EQ(grid->tableView()->currentIndex().row(), 2) << "the focused row stays";

    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), after) << "Ctrl+Tab leaves from any filter cell";

    // AKTIF is now the last but one, so one Tab reaches ADI and the next leaves the filter row.
    editor("AKTIF")->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor("ADI"));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid->tableView())
        << "from the last filter cell to the cells below";

    editor("ID")->setFocus();
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before) << "Shift+Tab leaves from the first";

    // With both neighbours hidden there is nothing outside the grid to focus, and Tab must still
    // not stick in the filter cell.
    before->hide();
    after->hide();
    editor("ADI")->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid->tableView()) << "alone in its window: on to the cells";
}

TEST_F(GridTableViewTest, CursorFollowsTheDatasetAndTheDatasetFollowsTheFocus)
{
    // Record numbers start at 1 and rows at 0, so record 4 is row 3.
    dataset.setRecNo(4);
    EXPECT_EQ(view->tableView()->currentIndex().row(), 3);
    QSignalSpy focus(view.get(), &GridTableView::focusedRecordChanged);
    view->tableView()->setCurrentIndex(cell(7, "ADI"));
    EXPECT_EQ(dataset.recNo(), 8);
    ASSERT_EQ(focus.count(), 1);
    // The signal carries the old row and then the new one: 3 and 7.
    EXPECT_EQ(focus.at(0).at(0).toInt(), 3);
    EXPECT_EQ(focus.at(0).at(1).toInt(), 7);

    // Sorted descending: the focused row moves with its record.
    view->setSorting({{column("KODU"), grid::SortOrder::Descending}});
    EXPECT_EQ(shownCodes().first(), "E502");
    // Record 8 moved to another visible row, but that row still maps to dataset row 7.
    EXPECT_EQ(view->datasetRow(view->tableView()->currentIndex().row()), 7);
    EXPECT_EQ(dataset.recNo(), 8);
}

TEST_F(GridTableViewTest, EditsGoThroughTheDatasetAndPostOnLeavingTheRow)
{
    QTableView* table = view->tableView();
    typeIntoCell(1, "ADI", "Kuzey");
    EXPECT_EQ(dataset.state(), db::DatasetState::Edit);
    EXPECT_EQ(dataset.fieldByName("ADI").asString(), "Kuzey");
    // Enter put the text into the edited record; the table still has the old name until the row is
    // left.
    EXPECT_EQ(queryColumn("SELECT ADI FROM ODA WHERE ID=2"), QVariantList{"cadde"});

    table->setCurrentIndex(cell(2, "ADI"));
    EXPECT_EQ(dataset.state(), db::DatasetState::Browse);
    EXPECT_EQ(queryColumn("SELECT ADI FROM ODA WHERE ID=2"), QVariantList{"Kuzey"});

    // Escape cancels the record's edit.
    typeIntoCell(2, "ADI", "X", false);
    EXPECT_EQ(dataset.state(), db::DatasetState::Edit);
    // Enter has closed the cell editor, so this Escape reaches the table and cancels the whole
    // record edit.
    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_EQ(dataset.state(), db::DatasetState::Browse);
    EXPECT_EQ(dataset.fieldByName("ADI").asString(), "Deniz");
}

TEST_F(GridTableViewTest, AHandlerSetsUpACellEditorBeforeItShows)
{
    grid::GridColumn* seen = nullptr;
    int seenRow = -1;
    QObject::connect(view.get(), &GridTableView::editorCreated, view.get(),
                     [&](grid::GridColumn* column, int row, QWidget* editor) {
                         seen = column;
                         seenRow = row;
                         editor->setToolTip("ipucu");
                     });
    QTableView* table = view->tableView();
    table->setCurrentIndex(cell(2, "ADI"));
    table->edit(cell(2, "ADI"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toolTip(), "ipucu");
    EXPECT_EQ(seen, column("ADI"));
    // The row handed to the handler is used as a dataset row here, where row 2 holds ID 3.
    EXPECT_EQ(dataset.value(seenRow, dataset.fieldByName("ID").index()).toInt(), 3);
}

TEST_F(GridTableViewTest, AValueThatDoesNotConvertIsReportedAndTheRowStaysInEdit)
{
    QSignalSpy errors(view.get(), &GridTableView::editError);
    typeIntoCell(0, "KAT", "abc");
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.at(0).at(0).toString().contains("KAT")) << errors.at(0).at(0).toString().toStdString();
    // The refused text changes no data: KAT keeps 1 while the record waits in edit for another
    // try.
    EXPECT_EQ(dataset.state(), db::DatasetState::Edit);
    EXPECT_EQ(dataset.fieldByName("KAT").asInteger(), 1);
}

TEST_F(GridTableViewTest, CheckBoxColumnsStoreOneAndZeroAndShowNullUnticked)
{
    grid::EditorSettings check;
    check.kind = grid::EditorKind::CheckBox;
    column("AKTIF")->setEditor(check);
    QAbstractItemModel* model = view->tableView()->model();
    // AKTIF of room 4 is NULL; it reads as unticked and not as the partly ticked third state,
    // which the missing tristate flag below confirms.
    EXPECT_EQ(model->data(cell(3, "AKTIF"), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model->data(cell(0, "AKTIF"), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(model->flags(cell(3, "AKTIF")) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->flags(cell(3, "AKTIF")) & Qt::ItemIsAutoTristate);
    // The cursor starts on record 1, yet the tick reaches room 4, so setting data through the
    // model also moves the edit to that row.
    ASSERT_TRUE(model->setData(cell(3, "AKTIF"), Qt::Checked, Qt::CheckStateRole));
    dataset.post();
    EXPECT_EQ(queryColumn("SELECT AKTIF FROM ODA WHERE ID=4"), QVariantList{1});
}

TEST_F(GridTableViewTest, NavigatorFillsItsInfoPanelAndRunsOrSkipsItsButtons)
{
    view->setNavigatorVisible(true);
    grid::GridNavigator* navigator = view->navigator();
    // Text outside the bracketed names is copied as it is, including the two spaces.
    navigator->setInfoTemplate("[RecordIndex] /  [RecordCount]");
    dataset.setRecNo(3);
    EXPECT_EQ(navigator->infoText(), "3 /  10");

    QTest::mouseClick(navigator->button(int(grid::NavigatorButton::Last)), Qt::LeftButton);
    EXPECT_EQ(dataset.recNo(), 10);
    navigator->setButtonVisible(int(grid::NavigatorButton::Delete), false);
    EXPECT_FALSE(navigator->isButtonVisible(int(grid::NavigatorButton::Delete)));

    // Setting handled stops the built-in action: First then leaves the cursor on 10, while Prior,
    // not handled, goes to 9.
    QObject::connect(view.get(), &GridTableView::navigatorButtonClicked, view.get(),
                     [](int index, bool* handled) { *handled = index == int(grid::NavigatorButton::First); });
    QTest::mouseClick(navigator->button(int(grid::NavigatorButton::First)), Qt::LeftButton);
    EXPECT_EQ(dataset.recNo(), 10);
    QTest::mouseClick(navigator->button(int(grid::NavigatorButton::Prior)), Qt::LeftButton);
    EXPECT_EQ(dataset.recNo(), 9);
    EXPECT_EQ(navigator->infoText(), "9 /  10");

    QTest::mouseClick(navigator->button(int(grid::NavigatorButton::Append)), Qt::LeftButton);
    EXPECT_EQ(dataset.state(), db::DatasetState::Insert);
    // The unposted new record counts already, both in the total and as the current place; Cancel
    // takes it away again.
    EXPECT_EQ(navigator->infoText(), "11 /  11");
    QTest::mouseClick(navigator->button(int(grid::NavigatorButton::Cancel)), Qt::LeftButton);
    EXPECT_EQ(view->visibleRowCount(), 10);
}

// In grid mode the grid loads its rows in blocks as they come into view: the
// navigator still counts the data set's records and places the current one.
TEST_F(GridTableViewTest, TheNavigatorCountsTheRecordsTheGridHasNotLoaded)
{
    // Blocks of three rows, set before grid mode is switched on, keep the ten records from loading
    // at once.
    view->dataModel()->setBlockSize(3);
    view->setGridMode(true);
    view->setNavigatorVisible(true);
    grid::GridNavigator* navigator = view->navigator();
    navigator->setInfoTemplate("[RecordIndex] / [RecordCount]");
    // Guards the test itself: with ten rows loaded the counts below would prove nothing.
    ASSERT_LT(view->dataModel()->rowCount(), 10);
    EXPECT_EQ(navigator->infoText(), "1 / 10");
    QTest::mouseClick(navigator->button(int(grid::NavigatorButton::Last)), Qt::LeftButton);
    EXPECT_EQ(dataset.recNo(), 10);
    EXPECT_EQ(navigator->infoText(), "10 / 10");
    QTest::mouseClick(navigator->button(int(grid::NavigatorButton::Prior)), Qt::LeftButton);
    EXPECT_EQ(navigator->infoText(), "9 / 10");
    QTest::mouseClick(navigator->button(int(grid::NavigatorButton::First)), Qt::LeftButton);
    EXPECT_EQ(navigator->infoText(), "1 / 10");
}

// The enabled buttons of the navigator, as glyphs.
QStringList enabledGlyphs(const grid::GridNavigator& navigator)
{
    // Glyphs come out in button order, which the expected lists must follow.
    QStringList glyphs;
    for (int i = 0; i < grid::NavigatorButtonCount; ++i)
        if (navigator.button(i)->isEnabled()) glyphs << navigator.button(i)->text();
    return glyphs;
}

TEST_F(GridTableViewTest, NavigatorButtonsAreEnabledOnlyWhereTheirActionIsPossible)
{
    view->setNavigatorVisible(true);
    const grid::GridNavigator& navigator = *view->navigator();
    // These stay enabled at the first, a middle and the last record; each of those checks adds the
    // movement glyphs that make sense there.
    const QStringList always = {"+", "++", "-", "^", "~", "*", "F"};
    dataset.first();
    EXPECT_EQ(enabledGlyphs(navigator), QStringList({">", ">>", ">|"}) + always) << "first";
    dataset.setRecNo(5);
    EXPECT_EQ(enabledGlyphs(navigator), QStringList({"|<", "<<", "<", ">", ">>", ">|"}) + always) << "browse";
    dataset.last();
    EXPECT_EQ(enabledGlyphs(navigator), QStringList({"|<", "<<", "<"}) + always) << "last";
    // Going to a bookmark needs a saved one; from here on its glyph ->* belongs to the browse
    // state.
    QTest::mouseClick(navigator.button(int(grid::NavigatorButton::SaveBookmark)), Qt::LeftButton);
    EXPECT_TRUE(navigator.button(int(grid::NavigatorButton::GotoBookmark))->isEnabled());
    dataset.edit();
    // While a record is being edited or inserted, movement and bookmarks are shut off; what
    // remains are ok, x and F.
    EXPECT_EQ(enabledGlyphs(navigator), QStringList({"ok", "x", "F"})) << "edit";
    dataset.cancel();
    dataset.append();
    EXPECT_EQ(enabledGlyphs(navigator), QStringList({"ok", "x", "F"})) << "insert";
    dataset.cancel();
    // Bars inserting, deleting and editing; the glyphs +, ++, - and ^ drop out, while movement and
    // bookmarks remain.
    view->setInserting(false);
    view->setDeleting(false);
    view->setEditing(false);
    EXPECT_EQ(enabledGlyphs(navigator), QStringList({"|<", "<<", "<", "~", "*", "->*", "F"})) << "read-only";

    dataset.close();
    dataset.setSql("SELECT * FROM ODA WHERE ID < 0");
    dataset.open();
    // Inserting alone is allowed again, so an empty dataset offers the two adding glyphs but no
    // movement.
    view->setInserting(true);
    EXPECT_EQ(enabledGlyphs(navigator), QStringList({"+", "++", "~", "F"})) << "empty";
    dataset.close();
    EXPECT_EQ(enabledGlyphs(navigator), QStringList()) << "closed";
}

TEST_F(GridTableViewTest, BooleanFieldsShowCheckBoxesUnlessTheColumnGivesWords)
{
    connection.execute("CREATE TABLE HAK (ID INTEGER PRIMARY KEY, GORUR BIT)");
    connection.execute("INSERT INTO HAK VALUES (1, 1), (2, 0)");
    db::Dataset rights("qHAK");
    rights.setConnection(&connection);
    rights.setSql("SELECT * FROM HAK ORDER BY ID");
    rights.open();
    db::DataSource rightsSource;
    rightsSource.setDataset(&rights);
    // This view is not shown; the checks ask its model directly.
    GridTableView rightsView;
    rightsView.setDataSource(&rightsSource);
    rightsView.createColumnsForFields();
    QAbstractItemModel* model = rightsView.tableView()->model();
    grid::GridColumn* gorur = rightsView.columns().byFieldName("GORUR");
    const auto cell = [&](int row) { return model->index(row, rightsView.columns().indexOf(gorur)); };
    EXPECT_EQ(model->data(cell(0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->data(cell(1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // No display text, so the stored value is not drawn beside the box.
    EXPECT_EQ(model->data(cell(0), Qt::DisplayRole), QVariant());
    EXPECT_TRUE(model->flags(cell(0)) & Qt::ItemIsUserCheckable);

    grid::EditorSettings words;
    // The word for true comes first, then the one for false. With words set, the check state
    // disappears and the text takes its place.
    words.booleanDisplayValues = QStringLiteral("Evet;Hayır");
    gorur->setEditor(words);
    EXPECT_EQ(model->data(cell(0), Qt::DisplayRole).toString(), "Evet");
    EXPECT_EQ(model->data(cell(0), Qt::CheckStateRole), QVariant());
}

TEST_F(GridTableViewTest, AFailingHandlerOfAGridEventEndsThereWithItsMessage)
{
    // The event that ran the handler is delivered to its end: Qt's frames are not unwound.
    testsupport::ScriptedUiServices uiDouble;
    testsupport::QtWarningTrap warnings;
    // Thrown from handlers that run during event delivery; the exception has to be caught on the
    // way and its text shown as a message.
    auto fail = [](const char* text) { throw std::runtime_error(text); };
    QObject::connect(view.get(), &GridTableView::cellClicked, view.get(),
                     [&](int, grid::GridColumn*) { fail("Tıklama reddedildi."); });
    QObject::connect(view.get(), &GridTableView::navigatorButtonClicked, view.get(),
                     [&](int, bool*) { fail("Düğme reddedildi."); });
    QObject::connect(view.get(), &GridTableView::editKeyDown, view.get(),
                     [&](grid::GridColumn*, QKeyEvent* key, bool, grid::EditorKind, bool*) {
                         if (key->key() == Qt::Key_F2) fail("Tuş reddedildi.");
                     });
    dataset.events.beforeInsert = [&](db::Dataset&) { fail("Ekleme reddedildi."); };
    view->setNavigatorVisible(true);
    QCoreApplication::processEvents();
    QTableView* table = view->tableView();

    const QPoint kodu = table->visualRect(cell(1, "KODU")).center();
    // The click also makes row 1 current, which moves the dataset to record 2.
    EXPECT_NO_THROW(QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, kodu));
    EXPECT_NO_THROW(
        QTest::mouseClick(view->navigator()->button(int(grid::NavigatorButton::Last)), Qt::LeftButton));
    // Still 2 and not 10: the handler failed, so the Last button did not run its action.
    EXPECT_EQ(dataset.recNo(), 2);
    EXPECT_NO_THROW(QTest::keyClick(table, Qt::Key_Insert));
    EXPECT_EQ(dataset.state(), db::DatasetState::Browse);
    table->edit(cell(2, "ADI"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_NO_THROW(QTest::keyClick(editor, Qt::Key_F2));
    // One message per failure in the order they were caused, and no Qt warning beside them.
    EXPECT_EQ(uiDouble.messageTexts(), QStringList({"Tıklama reddedildi.", "Düğme reddedildi.",
                                                    "Ekleme reddedildi.", "Tuş reddedildi."}));
    EXPECT_EQ(warnings.warnings(), QStringList());
}

TEST_F(GridTableViewTest, SelectionIsKeptByBookmarkCopiedAndDeleted)
{
    view->setMultiSelect(true);
    // Clears whatever is selected already, so that the count below is exactly the two rows chosen
    // here.
    view->clearSelection();
    // Dataset rows 1 and 4 are A102 and C301; the selection is held by record id and must survive
    // the sort that follows.
    view->selectBookmark(dataset.recordIdAt(1));
    view->selectBookmark(dataset.recordIdAt(4));
    view->setSorting({{column("KODU"), grid::SortOrder::Descending}});
    EXPECT_EQ(view->selectedCount(), 2);
    // Sorted descending, C301 goes from row 4 to row 5, so visibleRow looks it up.
    EXPECT_TRUE(view->tableView()->selectionModel()->isRowSelected(view->visibleRow(4), {}));

    // Copying takes the visible columns, so hiding the rest keeps the expected text to two.
    for (grid::GridColumn* c : view->columns().all())
        c->setVisible(c->fieldName() == "KODU" || c->fieldName() == "FIYAT");
    column("FIYAT")->setCaption("Fiyat");
    // The selected rows follow the sorted order, C301 before A102, under a header line; values use
    // the shown form, 0.10 as 0,1.
    EXPECT_EQ(view->copyText(true), "KODU\tFiyat\r\nC301\t250\r\nA102\t0,1\r\n");
    // With false the ten rows are copied whatever is selected, plus the header: eleven line ends.
    EXPECT_EQ(view->copyText(false).count("\r\n"), 11);

    view->deleteSelection();
    EXPECT_EQ(view->visibleRowCount(), 8);
    EXPECT_EQ(queryColumn("SELECT COUNT(*) FROM ODA WHERE ID IN (2,5)"), QVariantList{0});
    EXPECT_EQ(view->selectedCount(), 0);
}

TEST_F(GridTableViewTest, DatasetClosedReopenedOrDestroyedUnderTheView)
{
    dataset.close();
    EXPECT_EQ(view->visibleRowCount(), 0);
    // Painting with no rows must not reach into the closed dataset.
    view->grab();
    dataset.open();
    EXPECT_EQ(view->visibleRowCount(), 10);

    auto other = std::make_unique<db::Dataset>("qGone");
    other->setConnection(&connection);
    other->setSql("SELECT * FROM ODA");
    other->open();
    db::DataSource otherSource(other.get());
    view->setDataSource(&otherSource);
    EXPECT_EQ(view->visibleRowCount(), 10);
    // The source remains but its dataset is gone; painting and a navigator action on the empty
    // view must both pass without a crash.
    other.reset();
    EXPECT_EQ(view->visibleRowCount(), 0);
    EXPECT_EQ(view->dataset(), nullptr);
    view->grab();
    view->runNavigatorButton(int(grid::NavigatorButton::Next));
}

TEST_F(GridTableViewTest, ColumnWidthsAreWhatTheLayoutSaysDownToZero)
{
    QHeaderView* header = view->tableView()->horizontalHeader();
    const int section = view->columns().indexOf(column("KODU"));
    // Small widths and zero lie below the minimum section size a header normally keeps; 3 after 0
    // shows that a column comes back from zero width.
    for (int width : {7, 10, 0, 3, 64}) {
        column("KODU")->setWidth(width);
        QCoreApplication::processEvents();
        EXPECT_EQ(header->sectionSize(section), width);
        EXPECT_EQ(column("KODU")->width(), width);
    }
    // Resizing through the header stands in for a drag with the mouse.
    header->resizeSection(section, 5);
    EXPECT_EQ(column("KODU")->width(), 5) << "a width the user drags reads back as dragged";
    column("KODU")->setVisible(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(column("KODU")->width(), 5) << "hiding keeps the width";
}

TEST_F(GridTableViewTest, VisibleColumnsAreListedInTheOrderShown)
{
    QHeaderView* header = view->tableView()->horizontalHeader();
    QList<grid::GridColumn*> modelOrder = view->columns().visibleColumns();
    ASSERT_GE(modelOrder.size(), 2);
    EXPECT_EQ(view->visibleColumnsInShownOrder(), modelOrder);
    // Moves the last visible column to the front on screen; the expected list then makes the same
    // move.
    header->moveSection(header->visualIndex(view->columns().indexOf(modelOrder.last())), 0);
    modelOrder.move(modelOrder.size() - 1, 0);
    EXPECT_EQ(view->visibleColumnsInShownOrder(), modelOrder) << "dragged to the front";
}

TEST_F(GridTableViewTest, SortingByTwelveColumnsInTurkishOrder)
{
    connection.execute("CREATE TABLE T12 (C1 INT, C2 INT, C3 INT, C4 INT, C5 INT, C6 INT, C7 INT, C8 INT, "
                       "C9 INT, C10 INT, C11 INT, C12 NVARCHAR(5))");
    std::vector<std::vector<int>> rows;
    // Column c gets bit c % 6 of i, so row 5 starts 1, 0, 1, 0, 0, 0 and columns 6 to 10 repeat
    // the first five. The six bits tell the 64 rows apart, which leaves no ties in the full sort.
    for (int i = 0; i < 64; ++i) {
        std::vector<int> r;
        for (int c = 0; c < 11; ++c)
            r.push_back((i >> (c % 6)) & 1);
        // The number picks a word from the list below: row 9 gives 2, which is Ç.
        r.push_back(i % 7);
        rows.push_back(r);
        QStringList values;
        for (int c = 0; c < 11; ++c)
            values << QString::number(r[size_t(c)]);
        const QStringList words = {"'ç'", "'c'", "'Ç'", "'d'", "'ı'", "'i'", "'İ'"};
        values << words.at(r[11]);
        connection.execute("INSERT INTO T12 VALUES (" + values.join(',') + ")");
    }
    db::Dataset t12("qT12");
    t12.setConnection(&connection);
    t12.setSql("SELECT * FROM T12");
    t12.open();
    db::DataSource t12Source(&t12);
    GridTableView sorted;
    sorted.setDataSource(&t12Source);
    sorted.createColumnsForFields();
    QSignalSpy changed(&sorted, &GridTableView::sortingChanged);

    QList<grid::SortedColumn> order;
    // The key order mixes the columns and the directions alternate: the first key, column 11,
    // ascends and the second, column 3, descends.
    const int sequence[12] = {11, 3, 0, 7, 1, 10, 2, 9, 4, 8, 5, 6};
    for (int i = 0; i < 12; ++i)
        order << grid::SortedColumn{sorted.columns().at(sequence[i]),
                                    i % 2 ? grid::SortOrder::Descending : grid::SortOrder::Ascending};
    sorted.setSorting(order);
    // Twelve keys set together raise one signal that carries the full list.
    ASSERT_EQ(changed.count(), 1);
    const auto reported = changed.at(0).at(0).value<QList<grid::SortedColumn>>();
    ASSERT_EQ(reported.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(reported[i].column, sorted.columns().at(sequence[i]));
        EXPECT_EQ(reported[i].order, order[i].order);
    }

    // Turkish order, case-insensitive: c < ç = Ç < d < ı < i = İ; the words sort ascending first.
    const int rank[7] = {1, 0, 1, 2, 3, 4, 4};
    std::vector<int> expected(rows.size());
    std::iota(expected.begin(), expected.end(), 0);
    // An independent reference sort: the first key that differs decides, and odd positions compare
    // the other way round.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        for (int i = 0; i < 12; ++i) {
            const int c = sequence[i];
            int x = rows[size_t(a)][size_t(c)], y = rows[size_t(b)][size_t(c)];
            // Words compare by rank, so ç and Ç tie and the next key decides.
            if (c == 11) x = rank[x], y = rank[y];
            if (x != y) return i % 2 ? x > y : x < y;
        }
        return false;
    });
    const QStringList words = {"ç", "c", "Ç", "d", "ı", "i", "İ"};
    // Shown row v must hold the same values as row expected[v]. The words are compared by rank,
    // since two spellings can share one.
    for (int v = 0; v < sorted.visibleRowCount(); ++v) {
        const int row = sorted.datasetRow(v);
        for (int c = 0; c < 11; ++c)
            ASSERT_EQ(t12.value(row, c).toInt(), rows[size_t(expected[size_t(v)])][size_t(c)])
                << v << " " << c;
        EXPECT_EQ(rank[words.indexOf(t12.value(row, 11).toString())],
                  rank[rows[size_t(expected[size_t(v)])][11]]);
    }
}

// A lookup list over a table of two columns: the key and the shown text.
class GridLookupColumnTest : public GridTableViewTest
{
protected:
    // Makes the column a lookup into the given table. Key and text are taken from the first and
    // second column, so the table must declare them in that order.
    void lookupOn(const char* field, const char* table)
    {
        list.setConnection(&connection);
        list.setSql(QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(table)));
        list.open();
        listSource.setDataset(&list);
        grid::EditorSettings lookup;
        lookup.kind = grid::EditorKind::LookupCombo;
        lookup.keyFieldNames = list.field(0).name();
        lookup.listFieldNames = list.field(1).name();
        lookup.listSource = &listSource;
        column(field)->setEditor(lookup);
    }

    // Kept in the fixture because the column's settings go on pointing at listSource after
    // lookupOn has returned.
    db::Dataset list{"qList"};
    db::DataSource listSource;
};

TEST_F(GridLookupColumnTest, ItShowsItsEntrysTextAndAKeyTheListLacksAsItIs)
{
    connection.execute("CREATE TABLE KATLAR (NO INT, AD NVARCHAR(20))");
    connection.execute("INSERT INTO KATLAR VALUES (1, 'Zemin'), (2, 'Birinci')");
    lookupOn("KAT", "KATLAR");
    EXPECT_EQ(view->cellText(0, column("KAT")), "Zemin");
    EXPECT_EQ(view->cellText(2, column("KAT")), "Birinci");
    EXPECT_EQ(view->cellText(4, column("KAT")), "3") << "no entry has key 3";
    EXPECT_EQ(cell(0, "KAT").data().toString(), "Zemin") << "the cell shows it too";

    // Case is folded the Turkish way and outer spaces are dropped: both texts find Birinci, whose
    // key 2 selects the two rooms of that floor.
    for (const char* typed : {"birinci", " BİRİNCİ "}) {
        view->setFilterRowText(column("KAT"), QString::fromUtf8(typed));
        EXPECT_EQ(shownCodes(), (QStringList{"B201", "B202"}))
            << "an entry's text filters by its key: " << typed;
    }
}

TEST_F(GridLookupColumnTest, AnEntrysTextComparesItsKeyExactly)
{
    // An underscore in LIKE stands for one character, so the pattern A_1 would also match AB1.
    // These two codes show whether the key is used as a pattern.
    connection.execute("UPDATE ODA SET KODU = 'A_1' WHERE ID = 1");
    connection.execute("UPDATE ODA SET KODU = 'AB1' WHERE ID = 2");
    dataset.close();
    dataset.open();
    connection.execute("CREATE TABLE KODLAR (KOD NVARCHAR(10), AD NVARCHAR(20))");
    connection.execute("INSERT INTO KODLAR VALUES ('A_1', 'Alt çizgili'), ('AB1', 'Harfli')");
    lookupOn("KODU", "KODLAR");
    view->setFilterRowText(column("KODU"), "alt çizgili");
    // The column shows the list's text, so shownCodes returns that and not A_1.
    EXPECT_EQ(shownCodes(), QStringList{"Alt çizgili"}) << "not a LIKE pattern";
}

} // namespace

namespace {

// Adds a cell editor left open with unconfirmed text, the case where view and dataset could
// disagree about which record the text belongs to. The helpers read names either from the table or
// from the dataset's buffer, to tell a posted value from a pending one.
class OneCursorTest : public GridTableViewTest
{
protected:
    // Opens row 2's ADI editor and types into it, leaving it open.
    void typeWithoutConfirming(const QString& text)
    {
        QTableView* table = view->tableView();
        table->setCurrentIndex(cell(1, "ADI"));
        table->edit(cell(1, "ADI"));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        editor->insert(text); // typed: Turkish letters are no test key codes
        // The tests mean something only while the text is still unconfirmed.
        ASSERT_TRUE(editorOpen());
    }

    // Asks for visibility, because a closed editor may stay a child of the viewport until Qt
    // deletes it later.
    bool editorOpen() const
    {
        const QList<QLineEdit*> editors = view->tableView()->viewport()->findChildren<QLineEdit*>();
        return std::any_of(editors.begin(), editors.end(), [](QLineEdit* e) { return e->isVisible(); });
    }

    QString storedName(int id)
    {
        return queryColumn(QString("SELECT ADI FROM ODA WHERE ID=%1").arg(id)).value(0).toString();
    }
    QString bufferedName(int row) const
    {
        return dataset.value(row, dataset.fieldByName("ADI").index()).toString();
    }
    int bufferedId(int row) const { return dataset.value(row, dataset.fieldByName("ID").index()).toInt(); }
};

} // namespace

TEST_F(OneCursorTest, AnOpenEditorIsPostedIntoItsOwnRowBeforeTheDatasetMovesOrAddsARecord)
{
    struct Case
    {
        const char* name;
        std::function<void(db::Dataset&)> change;
        int currentRow; // 0-based, afterwards
        db::DatasetState state;
    };
    const std::vector<Case> cases = {
        {"setRecNo", [](db::Dataset& d) { d.setRecNo(5); }, 4, db::DatasetState::Browse},
        {"insert", [](db::Dataset& d) { d.insert(); }, 1, db::DatasetState::Insert},
        {"append", [](db::Dataset& d) { d.append(); }, 10, db::DatasetState::Insert},
        {"post", [](db::Dataset& d) { d.post(); }, 1, db::DatasetState::Browse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the name written by the previous case; reopening loads it and starts again in
        // browse state.
        connection.execute("UPDATE ODA SET ADI='cadde' WHERE ID=2");
        dataset.close();
        dataset.open();
        typeWithoutConfirming("Yazılan");
        c.change(dataset);
        QCoreApplication::processEvents();

        EXPECT_FALSE(editorOpen());
        EXPECT_EQ(storedName(2), "Yazılan");
        EXPECT_EQ(dataset.recNo() - 1, c.currentRow);
        EXPECT_EQ(dataset.state(), c.state);
        // insert put the new record at row 1 and pushed room 2 down to row 2. append adds at the
        // end and the other calls add nothing, so there it remains at row 1.
        const int row2 = c.currentRow == 1 && c.state == db::DatasetState::Insert ? 2 : 1;
        EXPECT_EQ(bufferedId(row2), 2);
        EXPECT_EQ(bufferedName(row2), "Yazılan");
        EXPECT_EQ(bufferedName(row2 + 1), "Deniz");
        if (c.state == db::DatasetState::Insert) {
            EXPECT_TRUE(dataset.fieldByName("ADI").isNull()) << "the new record stays empty";
            // Moving on leaves the untouched new record behind and writes nothing else.
            dataset.first();
            QCoreApplication::processEvents();
            EXPECT_EQ(dataset.recordCount(), 10);
        }
        // Catches a blank record written by mistake, or a name emptied in its place.
        EXPECT_EQ(queryColumn("SELECT COUNT(*) FROM ODA WHERE ADI IS NULL OR ADI=''").value(0).toInt(), 0);
        EXPECT_EQ(storedName(3), "Deniz");
    }
}

TEST_F(OneCursorTest, CancellingOrClosingDropsTheOpenEditorsText)
{
    for (const char* how : {"cancel", "close"}) {
        SCOPED_TRACE(how);
        dataset.close();
        dataset.open();
        typeWithoutConfirming("Yazılan");
        if (std::string(how) == "cancel") {
            dataset.cancel();
        } else {
            // Closing drops the edit along with the buffer; the reopened dataset starts on stored
            // values.
            dataset.close();
            dataset.open();
        }
        EXPECT_FALSE(editorOpen());
        // Moving to another row and focusing the table would post leftover text now, so the checks
        // below run after that.
        view->setFocusedRow(4);
        view->tableView()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(dataset.recNo(), 5);
        EXPECT_EQ(dataset.state(), db::DatasetState::Browse);
        EXPECT_EQ(storedName(2), "cadde");
        EXPECT_EQ(bufferedName(1), "cadde");
    }
}

// Widths in the known font: a column without a stored width is as wide as
// its header and its widest shown value; the grid's spare width is shared.
TEST_F(GridTableViewTest, ColumnsWithoutStoredWidthsFitTheirContentAndFillTheGrid)
{
    QTableView* table = view->tableView();
    QHeaderView* header = table->horizontalHeader();
    const int kodu = view->columns().indexOf(column("KODU"));
    const int giris = view->columns().indexOf(column("GIRIS"));
    const QFontMetrics values = table->fontMetrics();
    // At least and not exactly, since spare width is shared out on top of the fitted width.
    EXPECT_GE(header->sectionSize(giris), values.horizontalAdvance(view->cellText(0, column("GIRIS"))));
    EXPECT_GE(header->sectionSize(kodu), header->fontMetrics().horizontalAdvance("KODU"));

    // Hidden sections are skipped, as the fill applies to what is shown.
    const auto total = [&] {
        int sum = 0;
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i)) sum += header->sectionSize(i);
        return sum;
    };
    EXPECT_EQ(total(), table->viewport()->width()) << "the columns fill the grid";

    // The first case squeezes the grid to 150 pixels with KODU stored at 40; the second stores 50
    // for the seven columns, 350 in a grid 900 pixels wide.
    struct Case
    {
        const char* name;
        int gridWidth;
        bool storeAll;
    };
    for (const Case& c :
         {Case{"narrow grid", 150, false}, Case{"wide grid, every width stored", 900, true}}) {
        SCOPED_TRACE(c.name);
        column("KODU")->setWidth(40);
        if (c.storeAll)
            for (grid::GridColumn* each : view->columns().all())
                each->setWidth(50);
        view->resize(c.gridWidth, 400);
        QCoreApplication::processEvents();
        // The rightmost place on screen is turned back into a model column.
        const int last = header->logicalIndex(header->count() - 1);
        if (c.storeAll) {
            EXPECT_EQ(header->sectionSize(kodu), 50);
            EXPECT_EQ(total(), table->viewport()->width()) << "the last column takes the rest";
            EXPECT_GT(header->sectionSize(last), 50);
            EXPECT_EQ(view->columns().at(last)->width(), 50) << "its stored width stays";
        } else {
            EXPECT_EQ(header->sectionSize(kodu), 40) << "a stored width is kept";
            EXPECT_GE(header->sectionSize(giris),
                      values.horizontalAdvance(view->cellText(0, column("GIRIS"))))
                << "a narrow grid scrolls instead of squeezing";
            EXPECT_GT(total(), table->viewport()->width());
        }
    }
}
