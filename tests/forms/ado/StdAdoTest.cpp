/*
 * Tests the older list form through its own handlers, checking what reaches the SQL text, the
 * database, the layout file and the screen. The fixture fills table T and registers the form
 * classes by name; a test then opens a form through the router, calls its methods and reads back
 * the result. A form writes its layout file on a first show and reads it on later ones, so tests
 * seed or rewrite that file before opening. Answers to questions and handlers for modal windows
 * are queued before the call that needs them, because that call blocks. Rights, record limit and
 * print outputs are globals shared with the form.
 */
#include "RouterFixture.h"

#include "core/DataModuleCreate.h"
#include "core/data/Config.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/security/Rights.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "forms/ado/StdADO.h"
#include "forms/base/FormFactory.h"
#include "forms/base/ListFormOutput.h"
#include "forms/dialogs/AlanSec.h"
#include "forms/dialogs/LCTuru.h"
#include "forms/dialogs/SifreGir.h"
#include "forms/list/StdDev.h"
#include "forms/rights/YetkiTDev.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/editors/FieldEditor.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ini/IniFile.h"
#include "support/ModalDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <numeric>

using testsupport::flushDeferredDeletes;

namespace {

// The older list form over table T with a record page of one edit and a
// main menu of eleven items.
class TFTestAdo : public TFStdAdo
{
public:
    explicit TFTestAdo(QWidget* Owner = nullptr) : TFStdAdo(Owner)
    {
        setObjectName(QStringLiteral("FTestAdo"));
        setWindowTitle(QStringLiteral("Test Listesi"));
        tDBG->eTableName = QStringLiteral("T");
        // This order is the fallback: the statement ends in ORDER BY TID until a title click puts
        // another column in its place.
        tDBG->eOrder = QStringLiteral("TID");
        (new QLineEdit(Panel3))->setObjectName(QStringLiteral("EADI"));
        // Eleven items reach past the tenth, where the menu rights follow a different rule; the
        // rights tests count on this number.
        for (int i = 0; i < 11; ++i)
            StdMenu->addAction(QStringLiteral("Menu %1").arg(i));
        // Counts the openings of the list, so a test can tell a repeated query from a skipped one
        // even when the rows are the same.
        tDBG->events.afterOpen = [this](db::Dataset&) { ++opens; };
    }
    int opens = 0;
};

// An older list form whose subclass has the record card generated: table K
// with a lookup of its city from SEHIR (listed in key order).
class TFCardAdo : public TFStdAdo
{
public:
    explicit TFCardAdo(QWidget* Owner = nullptr) : TFStdAdo(Owner), sehirler(std::make_unique<TDDSet>())
    {
        setObjectName(QStringLiteral("FCardAdo"));
        setWindowTitle(QStringLiteral("Kart Listesi"));
        sehirler->eTableName = QStringLiteral("SEHIR");
        sehirler->eOrder = QStringLiteral("ID");
        // Opened before the main list, so the cities are there when the main list's afterOpen
        // handler ties the lookup to this dataset.
        sehirler->open();
        tDBG->eTableName = QStringLiteral("K");
        // K has no city name, so the statement adds an empty SEHIRADI column. It gives the result
        // a field that afterOpen can turn into a lookup: SEHIRID is matched with ID in SEHIR and
        // ADI is shown.
        tDBG->eColumns = QStringLiteral("K.*, NULL AS SEHIRADI");
        tDBG->eOrder = QStringLiteral("ID");
        // Set before open() so that it already runs for the first opening. The lookup and the long
        // label of NOTU are then in place when RFOlustur builds the card.
        tDBG->events.afterOpen = [this](db::Dataset& DataSet) {
            DataSet.fieldByName(QStringLiteral("SEHIRADI"))
                .setLookup({{"SEHIRID"}, sehirler.get(), {"ID"}, "ADI"});
            DataSet.fieldByName(QStringLiteral("NOTU"))
                .setDisplayLabel(QStringLiteral("Misafirin Odaya Bıraktığı Uzun Not"));
        };
        tDBG->open();
        // Needs the open dataset, as the card is made from its fields. The controls are found
        // later by field name with a prefix: LADI is the label of ADI and EADI its editor.
        RFOlustur();
    }
    std::unique_ptr<TDDSet> sehirler;
};

// Each test starts from the same five rows in T. What SetUp saves or registers here is shared by
// the tests, and TearDown puts back the print outputs and the log switch so that one test does not
// change the next.
class StdAdoTest : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        // The framework's change log table has to exist before a form saves with logging on, as
        // the edit test does.
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, QStringLiteral("LOG")), FSDM->DB);
        // The columns cover the kinds the form treats differently: numbers, text, a date, and
        // SIFRESI, whose values must stay out of the change log. Apart from the key no column is
        // declared NOT NULL, so tests of required fields make their own table or set the list by
        // hand.
        FSDM->DB->execute("CREATE TABLE T (TID INT PRIMARY KEY, ADI NVARCHAR(20), ADET INT, TARIH DATETIME, "
                          "SIFRESI NVARCHAR(20))");
        // Two names begin with Ank and three with A, which gives the prefix filters different
        // counts. O'Neil carries a quote that has to be doubled inside SQL text.
        const char* names[] = {"Ankara", "Adana", "Bursa", "O'Neil", "Ankaralı"};
        // Row i gets ADET = i * 50, so the values are 50, 100, 150, 200 and 250. The row counts
        // expected by the filter tests come from these.
        for (int i = 1; i <= 5; ++i)
            FSDM->DB->execute("INSERT INTO T VALUES (?, ?, ?, ?, ?)",
                              {i, QString::fromUtf8(names[i - 1]), i * 50,
                               QStringLiteral("2024-03-1%1T10:30:00").arg(i),
                               QStringLiteral("gizli%1").arg(i)});
        LanguageCode = QStringLiteral("tr");
        // OpenForm finds a class by its name, so the test classes must be registered before a test
        // opens one.
        RegisterWindowClass<TFTestAdo>(QStringLiteral("TFTestAdo"));
        RegisterWindowClass<TFCardAdo>(QStringLiteral("TFCardAdo"));
        RegisterWindowClass<TFLCTuru>(QStringLiteral("TFLCTuru"));
        // ListFormOutput() gives access to one shared set of print callbacks. The print tests
        // replace some with lambdas that refer to their local variables, so the old set is kept
        // here and restored in TearDown, before such a lambda could be called after its test.
        savedOutputs = ListFormOutput();
    }
    void TearDown() override
    {
        ListFormOutput() = savedOutputs;
        FSDM->LogAktif = false;
        RouterFixture::TearDown();
    }

    // The card form over K (six fields, one a lookup of SEHIR) with two records.
    TFCardAdo* openCard()
    {
        // Both tables must exist before OpenForm, because the constructor of TFCardAdo opens them
        // at once. The first record points to Van and the second to Kars, so moving between
        // records must change the shown city.
        FSDM->DB->execute("CREATE TABLE SEHIR (ID INT PRIMARY KEY, ADI NVARCHAR(20))");
        FSDM->DB->execute("INSERT INTO SEHIR VALUES (1, 'Van'), (2, 'Adana'), (3, 'Kars'), (4, 'Bursa')");
        FSDM->DB->execute("CREATE TABLE K (ID INT PRIMARY KEY, ADI NVARCHAR(20), ADET INT, SEHIRID INT, "
                          "NOTU NVARCHAR(20))");
        FSDM->DB->execute("INSERT INTO K VALUES (1, 'Bir', 10, 1, ''), (2, 'İki', 20, 3, '')");
        QWidget* opened = nullptr;
        OpenForm(QStringLiteral("TFCardAdo"), opened, 0, nullptr, false);
        return static_cast<TFCardAdo*>(opened);
    }

    // Opens the list through the router, as the program would. The cast relies on the name being
    // registered for TFTestAdo. If no form was made the result is null, which is why several tests
    // assert it first.
    TFTestAdo* open(int mode = 0)
    {
        QWidget* form = nullptr;
        OpenForm(QStringLiteral("TFTestAdo"), form, mode, nullptr, false);
        return static_cast<TFTestAdo*>(form);
    }
    void closeAll()
    {
        // topLevelWidgets() returns a list of its own, so destroying windows does not change the
        // list being walked. Windows that are not list forms are left alone.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (dynamic_cast<TFStdAdo*>(window)) DestroyForm(window);
        // Runs the deletions still waiting in the event queue, so the old form is gone before a
        // test opens the next one and checks what it reads from the layout file.
        flushDeferredDeletes();
    }
    QString tnmPath() const
    {
        // Makes the folder as well, so a test can write a layout file before any form was shown.
        // mkpath succeeds if the folder already exists.
        QDir(folder.path()).mkpath(QStringLiteral("Tnm"));
        return FileInFolder(folder.filePath(QStringLiteral("Tnm")), QStringLiteral("FTestAdo.tnm"));
    }
    // Takes the first cell of the first row, so the statement must return at least one row. SELECT
    // COUNT(*) does, even for an empty table.
    int count(const QString& sql) { return FSDM->DB->query(sql).rows[0][0].toInt(); }
    // Types Text into the filter-row edit of Field and filters.
    void filterBy(TFTestAdo* form, const QString& field, const QString& text)
    {
        QLineEdit* edit = form->FilterEdit(field);
        // A column without a filter edit gives null here. The assertion leaves only this helper,
        // not the calling test, which goes on with the list unfiltered.
        ASSERT_TRUE(edit) << field.toStdString();
        edit->setText(text);
        form->Filitrele();
    }

    TListFormOutput savedOutputs;
};

// ---- layout file --------------------------------------------------------------------------------------

TEST_F(StdAdoTest, TheFirstShowWritesTheLayoutAndTheSecondReadsIt)
{
    TFTestAdo* form = open();
    ASSERT_TRUE(form);
    ASSERT_TRUE(QFileInfo::exists(tnmPath()));
    {
        // The block ends the life of this IniFile before the form is closed and the file is
        // rewritten below.
        ini::IniFile file(tnmPath());
        EXPECT_EQ(file.keys(QStringLiteral("Alanlar")),
                  (QStringList{"TID", "ADI", "ADET", "TARIH", "SIFRESI"}));
        EXPECT_EQ(file.readString(QStringLiteral("Başlık"), QStringLiteral("Liste Başlığı"), {}),
                  QStringLiteral("Test Listesi"));
        EXPECT_EQ(file.readString(QStringLiteral("Genel"), QStringLiteral("Listeden Bilgi Girilemesin"), {}),
                  QStringLiteral("0"));
    }
    EXPECT_EQ(form->DBG->columns().count(), 5);
    EXPECT_EQ(form->tDBG->recordCount(), 5);
    EXPECT_EQ(form->LCount->text(), QStringLiteral("Toplam : 5 Kayıt"));
    closeAll();

    {
        // Replaces the five written columns by two. An entry holds a title and a width parted by a
        // comma; ADET is given without a comma on purpose, to see what the form makes of it.
        ini::IniFile file(tnmPath());
        file.eraseSection(QStringLiteral("Alanlar"));
        file.writeString(QStringLiteral("Alanlar"), QStringLiteral("ADI"), QStringLiteral("Adı Soyadı,120"));
        file.writeString(QStringLiteral("Alanlar"), QStringLiteral("ADET"), QStringLiteral("Adet"));
        file.writeString(QStringLiteral("Başlık"), QStringLiteral("Liste Başlığı"),
                         QStringLiteral("Kişiler"));
    }
    form = open();
    ASSERT_EQ(form->DBG->columns().count(), 2);
    EXPECT_EQ(form->DBG->columns().at(0)->caption(), QStringLiteral("Adı Soyadı"));
    EXPECT_EQ(form->DBG->columns().at(0)->width(), 120);
    // The entry without a comma yields no title and a width of 30; its text is not taken as the
    // title.
    EXPECT_EQ(form->DBG->columns().at(1)->caption(), QString());
    EXPECT_EQ(form->DBG->columns().at(1)->width(), 30);
    EXPECT_EQ(form->CTSG, QStringLiteral("Kişiler"));
    ASSERT_TRUE(form->FilterEdit(QStringLiteral("ADET")));
    // The edits stand above their columns: the second one starts at 13 plus the 120 of the first
    // column plus 1, which is 134.
    EXPECT_EQ(form->FilterEdit(QStringLiteral("ADET"))->x(), 13 + 121);
    EXPECT_FALSE(form->FilterEdit(QStringLiteral("TID"))) << "only the file's columns have filter edits";
    // The search field starts as the first column of the file, not as the first field of the
    // table.
    EXPECT_EQ(form->LBul->text(), QStringLiteral("ADI"));
}

// The list grid's shown widths, in column order.
QList<int> shownWidths(grid::GridTableView* View)
{
    QList<int> widths;
    // Reads the header sections rather than the columns' own widths, since the last section can be
    // stretched beyond its stored width. Column i is taken to be section i.
    for (int i = 0; i < View->columns().count(); ++i)
        widths << View->tableView()->horizontalHeader()->sectionSize(i);
    return widths;
}

int sum(const QList<int>& Widths)
{
    // An empty list gives 0.
    return std::accumulate(Widths.begin(), Widths.end(), 0);
}

TEST_F(StdAdoTest, ColumnsWithoutAStoredWidthTakeTheirContentsAndTheListFillsItsWidth)
{
    // Makes one value clearly longer than the title ADI, so the width by contents and the width by
    // title differ and the test can tell which one was used.
    FSDM->DB->execute("UPDATE T SET ADI = 'Ankaralı Zeynep Hanım ve Ailesi' WHERE TID = 2");
    TFTestAdo* form = open();
    ASSERT_TRUE(form);
    form->resize(1100, 700);
    // Lets the resize reach the grid before anything is measured; the viewport width read below
    // would otherwise be that of the old size.
    QCoreApplication::processEvents();
    grid::GridTableView* view = form->DBG;
    const int viewport = view->tableView()->viewport()->width();
    grid::GridColumn* adi = view->columns().byFieldName(QStringLiteral("ADI"));
    const int adiContent = view->contentWidth(adi);
    EXPECT_GT(adiContent, view->tableView()->horizontalHeader()->sectionSizeHint(adi->index()))
        << "the longest value is wider than the title";
    // Compared with "at least", because filling the grid on the first show may widen the column
    // further than its contents need.
    EXPECT_GE(shownWidths(view).at(adi->index()), adiContent);
    EXPECT_EQ(sum(shownWidths(view)), viewport) << "the first show fills the grid";

    // The layout file keeps the content's widths, not a default.
    QStringList written;
    // Collects the entries as name=value for the failure text as well. For ADI the file must hold
    // the title, a comma and the measured width, not the width after stretching.
    for (grid::GridColumn* column : view->columns().all())
        written << column->fieldName() + QLatin1Char('=') +
                       ini::IniFile(tnmPath()).readString(QStringLiteral("Alanlar"), column->fieldName(), {});
    EXPECT_TRUE(written.contains(QStringLiteral("ADI=ADI,%1").arg(adiContent)))
        << written.join(' ').toStdString();
    closeAll();

    form = open();
    form->resize(1100, 700);
    QCoreApplication::processEvents();
    view = form->DBG;
    adi = view->columns().byFieldName(QStringLiteral("ADI"));
    EXPECT_EQ(adi->width(), adiContent) << "read back as stored";
    // On the second show the column keeps exactly its stored width; filling the grid is left to
    // the last column.
    EXPECT_EQ(shownWidths(view).at(adi->index()), adiContent);
    EXPECT_EQ(sum(shownWidths(view)), view->tableView()->viewport()->width())
        << "the last column takes what the stored widths leave";
}

TEST_F(StdAdoTest, TheFirstLayoutListsTheColumnsTheServerDoesNotFill)
{
    // TID is the rowid and ADET has a default: neither has to be typed.
    FSDM->DB->execute("DROP TABLE T");
    // The table of SetUp has no suitable NOT NULL columns, so it is made anew. ADI and TARIH are
    // NOT NULL without a default and are expected in the list; SIFRESI may be null and stays out.
    FSDM->DB->execute("CREATE TABLE T (TID INTEGER PRIMARY KEY, ADI NVARCHAR(20) NOT NULL, ADET INT NOT NULL "
                      "DEFAULT 1, TARIH DATETIME NOT NULL, SIFRESI NVARCHAR(20))");
    TFTestAdo* form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(ini::IniFile(tnmPath()).keys(QStringLiteral("Zorunlu Alanlar")), (QStringList{"ADI", "TARIH"}));
    // The same list must also be in force in the open form, not just written for the next show.
    EXPECT_EQ(form->ZorunluAlanlar, (QStringList{"ADI", "TARIH"}));
}

TEST_F(StdAdoTest, NumericColumnTitlesAlignRight)
{
    TFTestAdo* form = open();
    const QAbstractItemModel* model = form->DBG->tableView()->model();
    // Goes from field name to column to header index, because the model knows columns by position
    // only.
    const auto titleAlignment = [&](const char* field) {
        return model->headerData(form->DBG->columns().indexOf(form->DBG->columns().byFieldName(field)),
                                 Qt::Horizontal, Qt::TextAlignmentRole);
    };
    for (const char* numeric : {"TID", "ADET"})
        EXPECT_EQ(titleAlignment(numeric).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter)
            << numeric;
    // An invalid value means the model states no alignment and leaves the title to the header's
    // default. The date column counts as non-numeric here.
    for (const char* other : {"ADI", "TARIH"})
        EXPECT_FALSE(titleAlignment(other).isValid()) << other;
}

TEST_F(StdAdoTest, TheGeneratedCardEditsTheListsRecordAndItsLabelsTakeNewNames)
{
    TFCardAdo* form = openCard();
    ASSERT_TRUE(form);
    auto* name = form->findChild<grid::FieldEditor*>(QStringLiteral("EADI"));
    auto* city = form->findChild<grid::FieldEditor*>(QStringLiteral("ESEHIRADI"));
    ASSERT_TRUE(name && city);
    // Runs waiting deletions first: if the form had queued its card page for deletion, the page
    // would be gone by the next check.
    flushDeferredDeletes();
    ASSERT_EQ(form->PC->indexOf(form->TSR), 1); // the card keeps its page
    auto* line = qobject_cast<QLineEdit*>(name->editorWidget());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), QStringLiteral("Bir"));
    // Nothing is told to the card directly; its editors must follow the move of the list's
    // dataset.
    form->tDBG->next();
    EXPECT_EQ(line->text(), QStringLiteral("İki")); // the card follows the list
    EXPECT_EQ(qobject_cast<QComboBox*>(city->editorWidget())->currentText(), QStringLiteral("Kars"));

    // Selecting everything makes the typed text replace the old name. commit() then moves the text
    // from the editor to the field, and post() writes the record, so the query below sees it.
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Uc"));
    ASSERT_TRUE(name->commit());
    form->tDBG->post();
    EXPECT_EQ(FSDM->DB->query("SELECT ADI FROM K WHERE ID=2").rows[0][0].toString(), QStringLiteral("Uc"));

    // The lookup's list is in the order of its shown field when it opens.
    city->dropDownList();
    auto* combo = qobject_cast<QComboBox*>(city->editorWidget());
    combo->hidePopup();
    QStringList cities;
    // Empty entries are skipped, so the comparison is about the cities and their order alone.
    for (int i = 0; i < combo->count(); ++i)
        if (!combo->itemText(i).isEmpty()) cities << combo->itemText(i);
    EXPECT_EQ(cities, (QStringList{"Adana", "Bursa", "Kars", "Van"}));

    auto* label = form->findChild<QLabel*>(QStringLiteral("LADI"));
    ASSERT_TRUE(label);
    // The answer is queued before the click, as the label's click handler asks for the name and
    // waits for it.
    uiDouble.answerText(QStringLiteral("Ürün Adı"));
    // The card's page is brought to the front so that the label can receive the mouse click.
    form->PC->setCurrentWidget(form->TSR);
    QTest::mouseClick(label, Qt::LeftButton);
    // The form adds a blank after the name that was typed.
    EXPECT_EQ(label->text(), QStringLiteral("Ürün Adı "));
    ASSERT_EQ(uiDouble.asked().size(), 1);
    EXPECT_EQ(uiDouble.asked().at(0).caption, QStringLiteral("Label Adı"));
    EXPECT_EQ(uiDouble.asked().at(0).text, QStringLiteral("Adını Giriniz"));
    uiDouble.cancelInput();
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(label->text(), QStringLiteral("Ürün Adı ")); // cancelled: unchanged
}

// Each label of the card is right-aligned, maroon and bold, 110 wide or as
// wide as its caption needs, with its editor beside it; no two controls meet.
TEST_F(StdAdoTest, TheGeneratedCardLinesItsLabelsUpWithTheirEditors)
{
    TFCardAdo* form = openCard();
    ASSERT_TRUE(form);
    form->PC->setCurrentWidget(form->TSR);
    QCoreApplication::processEvents();
    // Holds the rectangles of the fields already checked. Geometry is relative to the parent
    // widget, so comparing these values assumes that the controls share one parent.
    QList<QRect> placed;
    for (const char* name : {"ID", "ADI", "ADET", "SEHIRID", "NOTU", "SEHIRADI"}) {
        SCOPED_TRACE(name);
        auto* label = form->findChild<QLabel*>(QStringLiteral("L") + QLatin1String(name));
        auto* editor = form->findChild<grid::FieldEditor*>(QStringLiteral("E") + QLatin1String(name));
        ASSERT_TRUE(label && editor);
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        // 110 is the least width; a caption that needs more, such as the long one of NOTU, makes
        // its label grow.
        EXPECT_EQ(label->width(), qMax(110, label->sizeHint().width()));
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        EXPECT_EQ(label->y(), editor->y());
        // The distance from the label's right edge to the editor's left edge. A negative value
        // would mean overlap; up to 4 pixels counts as side by side.
        const int gap = editor->x() - (label->x() + label->width());
        EXPECT_TRUE(gap >= 0 && gap <= 4) << gap;
        for (const QRect& other : placed) {
            EXPECT_FALSE(other.intersects(label->geometry()));
            EXPECT_FALSE(other.intersects(editor->geometry()));
        }
        // Added after the checks, so a control is not compared with itself; the label and editor
        // of one field are covered by the gap above.
        placed << label->geometry() << editor->geometry();
    }
    auto* note = form->findChild<QLabel*>(QStringLiteral("LNOTU"));
    EXPECT_GT(note->width(), 110) << "a long caption widens its label";
}

TEST_F(StdAdoTest, ChosenColumnsShareTheGridWidth)
{
    TFTestAdo* form = open();
    // The widths to be written are worked out from the grid's width, so it is fixed before the
    // columns are applied.
    form->DBG->resize(1000, 300);
    QStringList chosen;
    // Five real fields are followed by X5 to X15, names the table does not have. They are written
    // all the same, which allows more columns than T can offer.
    for (int i = 0; i < 16; ++i)
        chosen << (i < 5 ? form->tDBG->field(i).name() : QStringLiteral("X%1").arg(i));
    form->ApplyChosenColumns(chosen);
    ini::IniFile file(tnmPath());
    const QStringList keys = file.keys(QStringLiteral("Alanlar"));
    ASSERT_EQ(keys.size(), 16) << "16 chosen columns are all written";
    // Whole-number division: 961 / 16 gives 60, so ADI is written with 60. The last column takes a
    // remainder instead of a share: 1000 - 15 * 60 - 45 = 55.
    const int share = (1000 - 39) / 16;
    EXPECT_EQ(file.readString(QStringLiteral("Alanlar"), QStringLiteral("ADI"), {}),
              QStringLiteral("ADI,%1").arg(share));
    EXPECT_EQ(file.readString(QStringLiteral("Alanlar"), QStringLiteral("X15"), {}),
              QStringLiteral("X15,%1").arg(1000 - 15 * share - 45));
    // A new choice replaces the whole section; none of the earlier sixteen columns may remain.
    form->ApplyChosenColumns({QStringLiteral("ADI")});
    EXPECT_EQ(ini::IniFile(tnmPath()).keys(QStringLiteral("Alanlar")), QStringList{QStringLiteral("ADI")});
}

TEST_F(StdAdoTest, TheColumnChooserOffersTheOtherFieldsAndWritesTheChosenOnes)
{
    // The column chooser is guarded by this password, so it is stored first and typed into the
    // password window below.
    WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("Gizli"));
    TFTestAdo* form = open();
    const QStringList before{QStringLiteral("ADI"), QStringLiteral("ADET")};
    form->ApplyChosenColumns(before);
    QStringList offered, shown;
    // The password is typed into the password window, whichever test registered it first.
    RegisterWindowClass<TFSifreGir>(QStringLiteral("TFSifreGir"));
    // Acts as the user in the chooser. If another window turns up, it is closed after the failure
    // is noted, since an open modal window would keep the test waiting.
    const auto choose = [&](QWidget* modal) {
        auto* chooser = qobject_cast<TFKolonD*>(modal);
        if (!chooser) {
            ADD_FAILURE() << "no column chooser";
            modal->close();
            return;
        }
        for (int i = 0; i < chooser->SrcList->count(); ++i)
            offered << chooser->SrcList->item(i)->text();
        for (int i = 0; i < chooser->DstList->count(); ++i)
            shown << chooser->DstList->item(i)->text();
        // offered was filled in row order, so the position of TARIH in it is also its row in the
        // source list.
        chooser->SrcList->item(offered.indexOf(QStringLiteral("TARIH")))->setSelected(true);
        chooser->IncludeBtnClick();
        chooser->OkBtn->click();
    };
    // Two windows follow each other: the password window, then the chooser. The second handler is
    // queued from inside the first, after the password was accepted and before the blocking call
    // goes on to open the chooser. The lambdas may refer to local variables because that call
    // returns only after both windows are closed.
    testsupport::onNextModal([&](QWidget* modal) {
        auto* entry = qobject_cast<TFSifreGir*>(modal);
        if (!entry) {
            ADD_FAILURE() << "no password window";
            modal->close();
            return;
        }
        entry->ESifre->setText(QStringLiteral("Gizli"));
        entry->BtnPost->click();
        testsupport::onNextModal(choose);
    });
    form->AlanlarListedenSe1Click();
    EXPECT_EQ(shown, before);
    EXPECT_EQ(offered,
              QStringList({QStringLiteral("TID"), QStringLiteral("TARIH"), QStringLiteral("SIFRESI")}));
    // The added column goes behind the existing ones, whose order is kept.
    EXPECT_EQ(ini::IniFile(tnmPath()).keys(QStringLiteral("Alanlar")),
              before + QStringList{QStringLiteral("TARIH")});
}

// ---- filtering ----------------------------------------------------------------------------------------

TEST_F(StdAdoTest, FilterRowTextsBuildTheStatement)
{
    TFTestAdo* form = open();
    // Without a user condition the statement is limited to 1000 rows. The blanks belong to the
    // expected text, as the comparison is exact.
    EXPECT_EQ(form->tDBG->sql(), QStringLiteral("SELECT TOP 1000  * FROM [T] ORDER BY TID "));
    // Each case gives a field, the typed text, the WHERE part it must become and the rows left.
    // ">=100" keeps 100 to 250, four rows. "10.5" makes no condition on the integer column, so all
    // five stay. Plain text becomes a prefix search, a leading "=" asks for equality, and the
    // quote in O'N is doubled.
    const struct
    {
        const char* field;
        const char* text;
        const char* where;
        int rows;
    } cases[] = {
        {"ADET", ">=100", " WHERE [ADET]  >= 100", 4},   {"ADET", "10.5", "", 5},
        {"ADI", "Ank", " WHERE [ADI]  LIKE 'Ank%'", 2},  {"ADI", "=Ankara", " WHERE [ADI]  = 'Ankara'", 1},
        {"ADI", "O'N", " WHERE [ADI]  LIKE 'O''N%'", 1},
    };
    for (const auto& c : cases) {
        // Clears what the previous case typed; otherwise its condition would be joined to the next
        // one and the WHERE part would not match.
        form->PFilterDblClick();
        filterBy(form, QString::fromUtf8(c.field), QString::fromUtf8(c.text));
        // The row limit goes together with an empty WHERE part: as soon as the user filters, TOP
        // is dropped.
        const QString top = QString::fromUtf8(c.where).isEmpty() ? QStringLiteral("TOP 1000 ") : QString();
        EXPECT_EQ(form->tDBG->sql(), QStringLiteral("SELECT ") + top + QStringLiteral(" * FROM [T]") +
                                         QString::fromUtf8(c.where) + QStringLiteral(" ORDER BY TID "))
            << c.text;
        EXPECT_EQ(form->tDBG->recordCount(), c.rows) << c.text;
    }
}

TEST_F(StdAdoTest, TheSameFilterTwiceRunsOneStatement)
{
    TFTestAdo* form = open();
    filterBy(form, QStringLiteral("ADET"), QStringLiteral(">100"));
    // Taken after the first filter ran, so that just the second call is measured. An unchanged
    // filter must not open the list again.
    const int opens = form->opens;
    form->Filitrele();
    EXPECT_EQ(form->opens, opens);
}

TEST_F(StdAdoTest, TheDesignedFilterJoinsOnlyWhenSet)
{
    TFTestAdo* form = open();
    // With the filter of the filter row this leaves TID 2 and 3, whose ADET values are 100 and
    // 150. Both parts are put in brackets when joined.
    form->tDBG->eFilter = QStringLiteral("TID > 1");
    filterBy(form, QStringLiteral("ADET"), QStringLiteral("<=150"));
    EXPECT_EQ(form->AllFilter, QStringLiteral("(TID > 1) AND ([ADET]  <= 150)"));
    EXPECT_EQ(form->tDBG->recordCount(), 2);
    // With the designed part empty the other condition stands alone, without brackets or a
    // dangling AND.
    form->tDBG->eFilter.clear();
    form->Filitrele();
    EXPECT_EQ(form->AllFilter, QStringLiteral("[ADET]  <= 150"));
}

TEST_F(StdAdoTest, AFullListShowsTheLimitInTheCounter)
{
    // The limit is a global text and must be set before the form opens, as the first statement
    // already uses it.
    StdRecordCount = QStringLiteral("3");
    TFTestAdo* form = open();
    EXPECT_EQ(form->tDBG->recordCount(), 3);
    EXPECT_EQ(form->LCount->text(), QStringLiteral("İlk 3 Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
    // A condition that every row meets still counts as a user condition, so the limit of 3 is
    // lifted and all five rows appear.
    filterBy(form, QStringLiteral("ADET"), QStringLiteral(">0"));
    EXPECT_EQ(form->tDBG->recordCount(), 5) << "a user condition lists every matching row";
}

TEST_F(StdAdoTest, TabsFilterTheirField)
{
    {
        // Written before the first show, so the form builds its tabs from these entries. The keys
        // are 1 and 3 with nothing for 2, and three tabs are expected.
        ini::IniFile file(tnmPath());
        file.writeString(QStringLiteral("Ilk Formdaki Tab Ayarlari"),
                         QStringLiteral("Tab de kullanilacak Alan"), QStringLiteral("ADI"));
        file.writeString(QStringLiteral("Ilk Formdaki Tab Ayarlari"), QStringLiteral("1"),
                         QStringLiteral("Ankara"));
        file.writeString(QStringLiteral("Ilk Formdaki Tab Ayarlari"), QStringLiteral("3"),
                         QStringLiteral("O'Neil"));
    }
    TFTestAdo* form = open();
    ASSERT_EQ(form->TabG->count(), 3);
    EXPECT_EQ(form->TabG->tabText(2), QStringLiteral("&3 O'Neil"));
    form->TabG->setCurrentIndex(2);
    // The tab's value goes into SQL text, so its quote is doubled here as in the filter row.
    EXPECT_EQ(form->TabFilitresi, QStringLiteral("ADI='O''Neil'"));
    EXPECT_EQ(form->tDBG->recordCount(), 1);
    // Choosing the first tab brings back the whole list.
    form->TabG->setCurrentIndex(0);
    EXPECT_EQ(form->tDBG->recordCount(), 5);
}

TEST_F(StdAdoTest, ExtraConditionsTakeOnlySimpleConditionsOnTheListsFields)
{
    TFTestAdo* form = open();
    // ADET > 5 holds for all five rows, so the three come from the names beginning with A. The
    // accepted text enters the WHERE part unchanged.
    form->SetEkFilitre(QStringLiteral("ADET > 5 AND ADI LIKE 'A%'"));
    EXPECT_EQ(form->tDBG->recordCount(), 3);
    EXPECT_TRUE(form->tDBG->sql().contains(QLatin1String(" WHERE ADET > 5 AND ADI LIKE 'A%'")));
    form->SetEkFilitre(QStringLiteral("ADI IN ('Adana','Bursa')"));
    EXPECT_EQ(form->tDBG->recordCount(), 2);
    // Covers a second statement, subqueries in capital and small letters, both kinds of comment,
    // an unknown field, an open quote, trailing words and a quote inside a bracketed name. Each
    // must leave the last accepted condition in place and give exactly one message, naming a
    // position or the unknown field.
    for (const char* refused : {"1=1; DROP TABLE T", "ADI IN (SELECT ADI FROM T)", "ADET = 1 -- x",
                                "ADET = 1 /* x */", "YOK = 1", "ADI = 'A", "ADET = 1 DROP TABLE T",
                                "ADI = [a'b]; DROP TABLE T --'", "ADI IN (select ADI FROM T)"}) {
        // Empties the recorded messages, so the count of one below belongs to this case alone.
        uiDouble.clearRecord();
        form->SetEkFilitre(QString::fromUtf8(refused));
        EXPECT_EQ(form->EkFilitre->text(), QStringLiteral("ADI IN ('Adana','Bursa')")) << refused;
        ASSERT_EQ(uiDouble.messageTexts().size(), 1) << refused;
        EXPECT_TRUE(uiDouble.messageTexts().first().contains(QLatin1String("position")) ||
                    uiDouble.messageTexts().first().contains(QLatin1String("YOK")))
            << uiDouble.messageTexts().first().toStdString();
    }
    // The table still exists with its five rows, so none of the refused texts was run.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T")), 5);
}

TEST_F(StdAdoTest, AnOrOfTheExtraConditionStaysInsideTheListsFilter)
{
    TFTestAdo* form = open();
    form->tDBG->eFilter = QStringLiteral("TID > 1");
    form->SetEkFilitre(QStringLiteral("ADET = 1 OR ADET > 0"));
    // The brackets matter because AND binds tighter than OR. Without them, TID > 1 AND ADET = 1 OR
    // ADET > 0 would list all five rows; with them the first row stays out and four remain.
    EXPECT_EQ(form->AllFilter, QStringLiteral("(TID > 1) AND (ADET = 1 OR ADET > 0)"));
    EXPECT_EQ(form->tDBG->recordCount(), count(QStringLiteral("SELECT COUNT(*) FROM T WHERE TID > 1")));
    // Makes sure the designed filter really removes a row; otherwise the check above could pass
    // without showing anything.
    EXPECT_LT(form->tDBG->recordCount(), count(QStringLiteral("SELECT COUNT(*) FROM T")));
}

TEST_F(StdAdoTest, IncrementalSearchFindsTheFirstMatch)
{
    TFTestAdo* form = open();
    form->LBul->setText(QStringLiteral("ADI"));
    // Setting the text is enough to start the search in the field named by LBul. Small "bur" finds
    // Bursa, so letter case does not matter and a beginning suffices.
    form->EAra->setText(QStringLiteral("bur"));
    EXPECT_EQ(form->tDBG->fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Bursa"));
    EXPECT_TRUE(form->DBG->isSelected(form->tDBG->bookmark()));
    // An emptied search text takes the list back to its first record.
    form->EAra->clear();
    EXPECT_EQ(form->tDBG->recNo(), 1);
}

TEST_F(StdAdoTest, TheSortColumnOrdersTheList)
{
    TFTestAdo* form = open();
    grid::GridColumn* adi = form->DBG->columns().byFieldName(QStringLiteral("ADI"));
    form->DBGTitleClick(adi);
    EXPECT_EQ(form->SortColumn(), adi);
    EXPECT_TRUE(form->tDBG->sql().endsWith(QLatin1String(" ORDER BY ADI ")));
    EXPECT_EQ(form->tDBG->fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Adana"));
    // A second click on the same title ends the sorting: no sort column is left and the statement
    // returns to the form's own order.
    form->DBGTitleClick(adi);
    EXPECT_EQ(form->SortColumn(), nullptr);
    EXPECT_TRUE(form->tDBG->sql().endsWith(QLatin1String(" ORDER BY TID ")));
}

// ---- rights -------------------------------------------------------------------------------------------

TEST_F(StdAdoTest, WithoutARightsRowLevelTwoAddsAndSelectsButNeitherEditsNorDeletes)
{
    // No rights row is stored for group G1, so the user level alone decides. These globals are set
    // before opening, when the form works out its buttons.
    RightsActive = true;
    UserLevel = 2;
    FSDM->UserG = QStringLiteral("G1");
    TFTestAdo* form = open();
    EXPECT_TRUE(form->NewRec->isEnabled());
    EXPECT_TRUE(form->SelectRec->isEnabled());
    EXPECT_TRUE(form->CloneRec->isEnabled());
    EXPECT_FALSE(form->EditRec->isEnabled());
    EXPECT_FALSE(form->DeleteRec->isEnabled());
    EXPECT_FALSE(form->DBG->editing()) << "the list is read-only without the edit right";
    const QList<QAction*> items = form->StdMenu->actions();
    EXPECT_TRUE(items.first()->isEnabled() && items.last()->isEnabled()) << "menus above level 1";
}

TEST_F(StdAdoTest, MenuItemsFromTheTenthFollowTheReportRight)
{
    // Rights come from two rows: one named by the caption for the buttons and one with MENU added
    // for the menu. The menu row is the one that decides the result here.
    logInWithRights(QStringLiteral("G1"), QStringLiteral("Test Listesi"), QStringLiteral("LISTE"));
    logInWithRights(QStringLiteral("G1"), QStringLiteral("TEST LISTESI MENU"), QStringLiteral("EKLE,RAPOR"));
    TFTestAdo* form = open();
    ASSERT_TRUE(form);
    const QList<QAction*> items = form->StdMenu->actions();
    ASSERT_EQ(items.size(), 11);
    QString enabled;
    for (QAction* item : items)
        enabled += item->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    // Counted from 0, the two granted rights switch on items 1 and 7. Items 9 and 10, the tenth
    // and eleventh, follow RAPOR as well, while item 8 stays off.
    EXPECT_EQ(enabled, QStringLiteral("01000001011"));
}

TEST_F(StdAdoTest, TheButtonsFollowTheRowOfTheCaptionsKeyForm)
{
    struct Case
    {
        const char* name;
        int level;
        const char* granted;
        const char* enabled; // NewRec EditRec DeleteRec SelectRec CloneRec PrintRec Report BtnDetay
    };
    // The enabled text is read by the button order above: EKLE, SIL and YAZDIR give the first,
    // third and sixth, so "10100100". YENILE and DETAY give the second and eighth. Level 0 and
    // level 9 show that a stored row outweighs the level.
    const Case cases[] = {
        {"grants at level 0", 0, "EKLE,SIL,YAZDIR", "10100100"},
        {"restrictions at level 9", 9, "YENILE,DETAY", "01000001"},
    };
    TFTestAdo* form = open();
    ASSERT_TRUE(form);
    // Has letters that its key form lacks. The rows are stored under CAY OCAGI, so they are found
    // only if the caption is converted before the search.
    const QString caption = QStringLiteral("Çay Ocağı");
    for (const Case& c : cases) {
        // Removes the rows of the case before; its rights would otherwise still apply.
        FSDM->DB->execute("DELETE FROM USERD");
        logInWithRights(QStringLiteral("G1"), QStringLiteral("CAY OCAGI"), QLatin1String(c.granted));
        logInWithRights(QStringLiteral("G1"), QStringLiteral("CAY OCAGI MENU"), QStringLiteral("LISTE"));
        UserLevel = c.level;
        // Called directly with another caption, so one open form serves all cases and every call
        // must set the buttons anew, switching off what the previous case had switched on.
        form->Yetkilendirme(FSDM->UserG, caption, form->StdMenu);
        QString enabled;
        for (QPushButton* button : {form->NewRec, form->EditRec, form->DeleteRec, form->SelectRec,
                                    form->CloneRec, form->PrintRec, form->Report, form->BtnDetay})
            enabled += button->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(enabled, QLatin1String(c.enabled)) << c.name;
        const QList<QAction*> items = form->StdMenu->actions();
        EXPECT_TRUE(items.first()->isEnabled()) << c.name;
        EXPECT_FALSE(items.at(1)->isEnabled()) << c.name << ": the menu row, not the level";
    }
}

TEST_F(StdAdoTest, ItsRightsEditorEditsTheRowsOfTheCaptionsKeyForm)
{
    RegisterWindowClass<TFYetkiTDev>(QStringLiteral("TFYetkiTDev"));
    RegisterWindowClass<TFSifreGir>(QStringLiteral("TFSifreGir"));
    // The first two rows belong to this list, its own and its menu row. The third belongs to
    // another caption and must not show up in the editor.
    for (const char* row : {"TEST LISTESI", "TEST LISTESI Menu", "Başka Liste"})
        FSDM->DB->execute("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('G1',?,1)", {QString::fromUtf8(row)});
    TFTestAdo* form = open();
    ASSERT_TRUE(form);
    QStringList listed;
    testsupport::onNextModal([&listed](QWidget* password) {
        // Queued before the password window is answered, since the rights editor opens as soon as
        // that window is done.
        testsupport::onNextModal([&listed](QWidget* modal) {
            auto* editor = qobject_cast<TFYetkiTDev*>(modal);
            ASSERT_NE(editor, nullptr);
            TDDSet& rows = *editor->tDBG;
            for (rows.first(); !rows.eof(); rows.next())
                listed << rows.fieldByName("FORM").asString();
            editor->close();
        });
        password->findChild<QAbstractButton*>("BtnPost")->click();
    });
    form->YetkiTanmlar1Click();
    EXPECT_EQ(RightsFormCaption, QStringLiteral("TEST LISTESI")) << "new rows get the key form";
    // Sorted so that the test does not depend on the order in which the editor lists its rows.
    listed.sort();
    EXPECT_EQ(listed, QStringList({"TEST LISTESI", "TEST LISTESI Menu"}));
}

// ---- record actions and change log --------------------------------------------------------------------

TEST_F(StdAdoTest, AnEditWritesOneLogRowWithoutThePassword)
{
    // Logging is switched on for this test; TearDown switches it off again.
    FSDM->LogAktif = true;
    FSDM->User = QStringLiteral("S");
    TFTestAdo* form = open();
    form->EditRecClick();
    ASSERT_EQ(form->IslemMode, QStringLiteral("YENILE"));
    EXPECT_EQ(form->PC->currentWidget(), form->TSR);
    form->tDBG->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("B"));
    form->BtnKaydetClick();
    // Saving and this direct call together must leave a single log row for the one edit.
    form->LogTut();
    EXPECT_EQ(form->PC->currentWidget(), form->TSG);
    const auto rows =
        FSDM->DB->query(QStringLiteral("SELECT [USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1 FROM LOG"))
            .rows;
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("S"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("YENILE"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("T"));
    EXPECT_EQ(rows[0][3].toString(), QStringLiteral("1"));
    // The short form holds just the changed value, old to new, followed by a blank.
    EXPECT_EQ(rows[0][4].toString(), QStringLiteral("Ankara->B "));
    const QString content = rows[0][5].toString();
    // The long form lists fields with the name padded to 12 characters. A changed field shows both
    // values, an unchanged one such as ADET its single value.
    EXPECT_TRUE(content.contains(QStringLiteral("ADI         \t: \"Ankara\"\t-->\t \"B\"")))
        << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("ADET        \t: \"50\""))) << content.toStdString();
    // Neither the name nor the value of the password field may be logged, although the record
    // contains both.
    EXPECT_FALSE(content.contains(QLatin1String("SIFRESI")));
    EXPECT_FALSE(content.contains(QLatin1String("gizli")));
}

TEST_F(StdAdoTest, ARequiredFieldStopsTheSave)
{
    TFTestAdo* form = open();
    // Set by hand, because T declares no such column. TID is filled in below, so ADI is the only
    // required field left empty.
    form->ZorunluAlanlar = {QStringLiteral("ADI")};
    form->NewRecClick();
    form->tDBG->fieldByName(QStringLiteral("TID")).setValue(9);
    EXPECT_THROW(form->BtnKaydetClick(), std::runtime_error);
    // The failed save keeps the dataset in insert state, so what was typed is still there to be
    // completed, and the table has gained no row.
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Insert);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T")), 5);
}

TEST_F(StdAdoTest, DeletingAsksForTheSelectedAndTheFocusedRows)
{
    TFTestAdo* form = open();
    form->DBG->selectBookmark(form->tDBG->recordIdAt(0), true);
    form->DBG->selectBookmark(form->tDBG->recordIdAt(1), true);
    // The first two rows are selected and the third merely has the focus. Together they make the 3
    // that the question begins with.
    form->tDBG->setRecNo(3);
    uiDouble.answerNo();
    form->KayitSil();
    // No answer left over proves that the question was really asked; five rows remain because it
    // was answered with no.
    EXPECT_EQ(uiDouble.pendingAnswers(), 0);
    EXPECT_TRUE(uiDouble.asked().last().text.startsWith(QLatin1String("3 ")))
        << uiDouble.asked().last().text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T")), 5);
    uiDouble.answerYes();
    form->KayitSil();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T")), 2);
    EXPECT_EQ(form->LCount->text(), QStringLiteral("Toplam : 2 Kayıt"));
}

TEST_F(StdAdoTest, SelectionModeHandsBackTheFirstField)
{
    QWidget* form = nullptr;
    // ShowSelectForm returns only when the window closes, so the choice must be queued first. The
    // fourth record has TID 4, and its first field comes back as text in SelectedRecordKey.
    testsupport::onNextModal([](QWidget* modal) {
        auto* list = static_cast<TFTestAdo*>(modal);
        list->tDBG->setRecNo(4);
        list->SelectRecClick();
    });
    EXPECT_EQ(ShowSelectForm(QStringLiteral("TFTestAdo"), form), 99);
    EXPECT_EQ(SelectedRecordKey, QStringLiteral("4"));
}

// ---- printing -----------------------------------------------------------------------------------------

struct RecordedPrint
{
    QString layout;
    // Both datasets are plain pointers that are not owned here; the record print test compares
    // them with the form's dataset.
    db::Dataset* header;
    db::Dataset* detail;
};

TEST_F(StdAdoTest, TheRecordPrintUsesTheFormsLayoutAndWritesTheDefaultEntry)
{
    QList<RecordedPrint> prints;
    // Records the call instead of printing and reports success. The lambda refers to the local
    // list, which is allowed because TearDown restores the former outputs.
    ListFormOutput().PrintTextReport = [&prints](const QString& Layout, db::Dataset* Header,
                                                 db::Dataset* Detail, const QString&) {
        prints.append({Layout, Header, Detail});
        return true;
    };
    QStringList designs;
    ListFormOutput().RunFR3Report = [&designs](const QString& Design, const QList<db::Dataset*>&, bool,
                                               bool) { designs << Design; };
    TFTestAdo* form = open();
    form->PrintRecClick();
    // The router names the window after its class.
    ASSERT_EQ(form->objectName(), QStringLiteral("FTESTADO"));
    EXPECT_EQ(designs, QStringList{QStringLiteral("FTESTADO.FR3")}) << "report designs by default";
    {
        // The first print has added its default entries: a report named after the window and the
        // switch for report designs set to 1. Writing 0 sends the next print to the text report
        // instead, with the ending Rpf in place of FR3.
        ini::IniFile file(tnmPath());
        EXPECT_EQ(file.readString(QStringLiteral("Raporlar"), QStringLiteral("FTESTADO Formu"), {}),
                  QStringLiteral("FTESTADO"));
        EXPECT_EQ(file.readString(QStringLiteral("Yazdır"), QStringLiteral("FRF Dizaynı Kullan"), {}),
                  QStringLiteral("1"));
        file.writeString(QStringLiteral("Yazdır"), QStringLiteral("FRF Dizaynı Kullan"), QStringLiteral("0"));
    }
    form->PrintRecClick();
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints[0].layout, QStringLiteral("FTESTADO.Rpf"));
    EXPECT_EQ(prints[0].header, form->tDBG.get());
    EXPECT_EQ(prints[0].detail, form->tDBG.get()) << "without line and detail grids the list itself";
    // Printing must leave the list's controls connected, or the grid would stop following the
    // dataset.
    EXPECT_FALSE(form->tDBG->controlsDisabled());
}

TEST_F(StdAdoTest, TheListPrintWritesItsLayoutOnceAndPrintsTheGridsFields)
{
    QList<RecordedPrint> prints;
    QStringList visible;
    ListFormOutput().PrintTextReport = [&](const QString& Layout, db::Dataset* Header, db::Dataset* Detail,
                                           const QString&) {
        prints.append({Layout, Header, Detail});
        // Visibility is noted during the call, because the form hides the fields that are not in
        // the grid just while it prints.
        for (int i = 0; i < Header->fieldCount(); ++i)
            if (Header->field(i).isVisible()) visible << Header->field(i).name();
        return true;
    };
    {
        // Leaves just two of the five fields in the grid, so the hidden ones can be told apart in
        // the print.
        ini::IniFile file(tnmPath());
        file.writeString(QStringLiteral("Alanlar"), QStringLiteral("ADI"), QStringLiteral("Adı,80"));
        file.writeString(QStringLiteral("Alanlar"), QStringLiteral("ADET"), QStringLiteral("Adet,24"));
    }
    TFTestAdo* form = open();
    // ReportClick first shows a window, where this button is pressed, and then needs the yes
    // queued below.
    testsupport::clickOnNextModal(QStringLiteral("BtnRaporla"));
    uiDouble.answerYes();
    form->ReportClick();
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints[0].layout, QStringLiteral("FTESTADO.Lst"));
    EXPECT_EQ(visible, (QStringList{"ADI", "ADET"}));
    EXPECT_EQ(ReportTitleText, QStringLiteral("Test Listesi"));
    // Field 0 is TID, which was not in the grid and so was hidden for the print.
    EXPECT_TRUE(form->tDBG->field(0).isVisible()) << "every field is visible again";
    QStringList lines;
    ASSERT_TRUE(LoadTextLines(QDir(TSRFolder()).filePath(QStringLiteral("FTESTADO.Lst")), lines));
    // The last line holds one placeholder per grid column. ADI, 80 wide, is padded with blanks;
    // ADET, 24 wide, is not, and as a number it carries a ">".
    EXPECT_EQ(lines.last(), QStringLiteral("{[ADI     ] [>ADET]}"));
    // Stands for a layout changed by the user. RaporOlustur writes a layout when there is none and
    // must not overwrite this one.
    SaveTextLines(QDir(TSRFolder()).filePath(QStringLiteral("FTESTADO.Lst")), {QStringLiteral("edited")});
    form->RaporOlustur(form->DBG);
    ASSERT_TRUE(LoadTextLines(QDir(TSRFolder()).filePath(QStringLiteral("FTESTADO.Lst")), lines));
    EXPECT_EQ(lines, QStringList{QStringLiteral("edited")}) << "an existing layout stays";
}

TEST_F(StdAdoTest, AMissingOutputSaysSo)
{
    // Report designs are the default, so an empty callback is met on the first print. The form
    // must answer with a message naming it rather than call it.
    ListFormOutput().RunFR3Report = nullptr;
    TFTestAdo* form = open();
    form->PrintRecClick();
    ASSERT_FALSE(uiDouble.messageTexts().isEmpty());
    EXPECT_TRUE(uiDouble.messageTexts().last().contains(QLatin1String("RunFR3Report")));
}

TEST_F(StdAdoTest, WindowsOfLaterIssuesNameTheirMissingClass)
{
    TFTestAdo* form = open();
    try {
        // TFRaporTas is not registered in this fixture, so opening it must raise an error that
        // names the class. Reaching the line after the call is a failure.
        form->RaporTasarm1Click();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& Error) {
        EXPECT_TRUE(QString::fromUtf8(Error.what()).contains(QLatin1String("TFRaporTas"))) << Error.what();
    }
}

// A handler a subclass hangs on the list's data source, with the window as its
// context, does not run once the subclass part of the window is gone.
TEST_F(StdAdoTest, TheListsDataSourceCallsNoHandlerOfAHalfDestroyedWindow)
{
    struct TFWatchingAdo : TFTestAdo
    {
        TFWatchingAdo(bool& Gone, int& CallsAfter) : FGone(Gone)
        {
            // Qt drops connections of a context object in ~QObject, which runs after the other
            // parts of the window are destroyed. The base form must therefore cut them earlier, or
            // a signal sent while it closes its list would still arrive here.
            connect(dsDBG, &db::DataSource::activeChanged, this, [&Gone, &CallsAfter] {
                if (Gone) ++CallsAfter;
            });
        }
        // A subclass destructor body runs before those of its bases, so the flag marks the moment
        // from which a call would be too late. Flag and counter live outside the object and can be
        // read after it is gone.
        ~TFWatchingAdo() override { FGone = true; }
        bool& FGone;
    };
    bool gone = false;
    int callsAfter = 0;
    // Created and deleted directly, without the router, so that nothing but the destructors runs
    // between the two steps.
    delete new TFWatchingAdo(gone, callsAfter);
    EXPECT_TRUE(gone);
    EXPECT_EQ(callsAfter, 0);
}

} // namespace
