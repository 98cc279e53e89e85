/*
 * Drives the common list form against the tables KISI and KISIHAR, from opening and closing
 * through rights, pages, size and keys to editing in the grid. Many tests open it through the
 * router with open(); others use CreateForm to look at it before it is shown. Lasting settings
 * come from the form's row in FORMLAR, so a test that needs one stores the row before the form is
 * created. Message boxes take their answers from uiDouble and modal windows are handled by
 * onNextModal; both must be prepared before the step that brings them up.
 */
#include "RouterFixture.h"

#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/messages/SystemLanguage.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormTabs.h"
#include "forms/base/FormFactory.h"
#include "forms/dialogs/SifreGir.h"
#include "forms/list/ListFormRights.h"
#include "forms/list/StdDev.h"
#include "forms/rights/YetkiTDev.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/editors/FieldEditor.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/GridFilterRow.h"
#include "platform/grid/view/GridTableView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

using testsupport::flushDeferredDeletes;

namespace {

// A list of the table KISI with a record page of two labelled edits.
class TFKisiler : public TFStdDev
{
public:
    // The labels carry object names because the form row refers to them by name, as in
    // "lblAd=Adı".
    explicit TFKisiler(QWidget* owner = nullptr) : TFStdDev(owner)
    {
        setObjectName(QStringLiteral("FKisiler"));
        setWindowTitle(QStringLiteral("Kişiler"));
        tDBG->eTableName = QStringLiteral("KISI");
        tDBG->eOrder = QStringLiteral("KISIID");
        lblAd = new QLabel(QStringLiteral("Ad"), Panel3);
        lblAd->setObjectName(QStringLiteral("lblAd"));
        lblSoyad = new QLabel(QStringLiteral("Soyad"), Panel3);
        lblSoyad->setObjectName(QStringLiteral("lblSoyad"));
    }
    // Both labels are children of Panel3 and are deleted with it. A form without a stored row
    // loses its record page at the first show, so these pointers hold only before that or while
    // the page is kept.
    QLabel* lblAd;
    QLabel* lblSoyad;
};

// KISI with its movements as record lines and as the detail table of its FORMLAR row.
class TFKisiHareket : public TFStdDev
{
public:
    explicit TFKisiHareket(QWidget* owner = nullptr) : TFStdDev(owner), tHareket(QStringLiteral("tHareket"))
    {
        setObjectName(QStringLiteral("FKisiHareket"));
        setWindowTitle(QStringLiteral("Kişi Hareketleri"));
        tDBG->eTableName = QStringLiteral("KISI");
        tDBG->eOrder = QStringLiteral("KISIID");
        tHareket.eTableName = QStringLiteral("KISIHAR");
        // Counts the calls of the line table's own handler, so that a test can see whether the
        // form still runs it.
        tHareket.events.beforeInsert = [this](db::Dataset&) { ++ownBeforeInserts; };
        dsHareket.setDataset(&tHareket);
        // Connecting the record line view to this source is what makes tHareket the form's record
        // table, as tRec() returns it.
        RDBD->setDataSource(&dsHareket);
    }
    // Declared before dsHareket, so that on destruction the data source goes first and does not
    // outlive its data set.
    TDDSet tHareket;
    db::DataSource dsHareket;
    int ownBeforeInserts = 0;
};

class StdDevTest : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        // A main window with a child named SB and a label in it. The form's status texts are read
        // from this label, which belongs to the bar.
        mainWindow->setObjectName(QStringLiteral("FMain"));
        auto* bar = new QWidget(mainWindow.get());
        bar->setObjectName(QStringLiteral("SB"));
        statusPanel = new QLabel(bar);
        CacheConfigValue("Sistem", "Standart Ekran Boyutu %70 den kucukse buyut", "0");
        FSDM->DB->execute("CREATE TABLE KISI (KISIID INT PRIMARY KEY, ADI NVARCHAR(20), SOYADI NVARCHAR(20), "
                          "DOGUM DATE)");
        // Ten people. The day is padded to two digits, so the dates run from 1990-01-01 to
        // 1990-01-10.
        for (int i = 1; i <= 10; ++i)
            FSDM->DB->execute("INSERT INTO KISI VALUES (?, ?, ?, ?)",
                              {i, QStringLiteral("Ad%1").arg(i), QStringLiteral("Soyad%1").arg(i),
                               QStringLiteral("1990-01-%1").arg(i, 2, 10, QChar('0'))});
        FSDM->DB->execute(
            "CREATE TABLE KISIHAR (HARID INT PRIMARY KEY, KISIID INT, TARIH DATE, TUTAR FLOAT)");
        // Movements 1 to 3 belong to person 1 and movement 4 to person 2, which gives the detail
        // counts 3 and 1 used below. The SQL joins the day to the date text, from 2026-12-01 to
        // 2026-12-04.
        for (int i = 1; i <= 4; ++i)
            FSDM->DB->execute("INSERT INTO KISIHAR VALUES (?, ?, '2026-12-0' || ?, ?)",
                              {i, i <= 3 ? 1 : 2, i, i * 10.0});
        RegisterWindowClass<TFKisiler>(QStringLiteral("TFKisiler"));
        RegisterWindowClass<TFKisiHareket>(QStringLiteral("TFKisiHareket"));
    }

    // Returns null when the opening is refused or finds nothing, and the same window again when
    // the form is already open.
    TFKisiler* open(int mode = 0, const QString& filter = {})
    {
        QWidget* form = nullptr;
        OpenForm("TFKisiler", form, mode, nullptr, false, filter);
        return static_cast<TFKisiler*>(form);
    }
    int formRows() { return FSDM->DB->query("SELECT COUNT(*) FROM FORMLAR").rows[0][0].toInt(); }
    // Columns and values go into the statement as text, so the caller quotes strings himself. To
    // take effect at creation the row must be there before the form, and its key is the form's
    // object name in capitals.
    void storeFormRow(const QString& columns, const QString& values)
    {
        FSDM->DB->execute("INSERT INTO FORMLAR (FORMADI, LBASLIK, MAXKAYIT, " + columns +
                          ") VALUES ('FKISILER', 'Kişiler', 1000, " + values + ")");
    }

    QLabel* statusPanel = nullptr;
};

TEST_F(StdDevTest, OpenedThroughTheRouterItListsItsTableAndKeepsItsFormRow)
{
    TFKisiler* form = open();
    ASSERT_NE(form, nullptr);
    // The constructor says "FKisiler"; once open, the form carries the name in capitals, and its
    // FORMLAR row has the same spelling.
    EXPECT_EQ(form->objectName(), "FKISILER");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(tabTexts(), QStringList({"Kişiler"}));
    EXPECT_EQ(form->tDBG->recordCount(), 10);
    EXPECT_EQ(form->tDBG->eTop, "1000");
    EXPECT_EQ(form->mnuRecInfo->text(), "1 / 10");
    EXPECT_EQ(form->mnuFormCaption->text(), "Kişiler");
    EXPECT_FALSE(form->PC->tabBar()->isVisible());
    // The bare record page and the detail page are gone.
    EXPECT_EQ(form->PC->count(), 1);
    // The detail page has been removed, so asking for it must leave the list page current.
    form->ADetayExecute();
    EXPECT_EQ(form->PC->currentIndex(), 0);

    const db::ResultSet row = FSDM->DB->query(
        "SELECT FORMADI, TASARIMAKTIF, CAPTION, MAXKAYIT, LBASLIK, KBASLIK, ETABLENAME, EORDER, TARIHARALIGI "
        "FROM FORMLAR");
    ASSERT_EQ(row.rows.size(), 1u);
    QStringList values;
    for (int column = 0; column < row.columns.size(); ++column)
        values << row.rows[0][column].toString();
    EXPECT_EQ(values,
              QStringList({"FKISILER", "1", "Kişiler", "1000", "Kişiler", "Kişiler", "KISI", "KISIID", "1"}));
    // Exactly one entry for each step: a second one would mean that the form was created or shown
    // twice.
    for (const char* line :
         {"FormCreate_1 ", "FormCreate_8 ", "FormShow_1  ", "FormShow_9  ", "FormShow_10  "})
        EXPECT_EQ(monitorLines(QLatin1String(line)), 1) << line;

    DestroyForm(form);
    flushDeferredDeletes();
    EXPECT_EQ(tabTexts(), QStringList());
    TFKisiler* again = open();
    // The second open must find the row written by the first and not add another.
    EXPECT_EQ(formRows(), 1);
    EXPECT_EQ(again->tDBG->recordCount(), 10);
}

// The first open reads the list a chunk at a time: the window is there with
// the first rows and the counter grows while the rest come; a new filter
// opens the list at once.
TEST_F(StdDevTest, TheFirstOpenFillsTheListInChunksAndTheCounterFollows)
{
    constexpr int Rows = 20000;
    // The limit is raised above the 20000 rows; with the 1000 that an open normally uses, the list
    // would be cut off.
    StdRecordCount = QStringLiteral("50000");
    // The numbers start at 11, as the fixture has already inserted 1 to 10, and end at 20000.
    // There are no gaps, so the last KISIID equals the record count.
    FSDM->DB->execute(
        QStringLiteral("INSERT INTO KISI WITH RECURSIVE N(I) AS (SELECT 11 UNION ALL SELECT I + 1 "
                       "FROM N WHERE I < %1) SELECT I, 'Ad' || I, 'Soyad', '1990-01-01' FROM N")
            .arg(Rows));
    TFKisiler* form = open();
    ASSERT_NE(form, nullptr);
    TDDSet& list = *form->tDBG;
    EXPECT_TRUE(list.isFetching());
    EXPECT_EQ(list.recordCount(), db::Dataset::defaultFetchChunk);
    EXPECT_EQ(form->mnuRecInfo->text(), "1 / 1000");
    // Each round lets queued fetch work run. The limit keeps a fetch that never ends from hanging
    // the test; the check below fails instead.
    for (int i = 0; i < 1000 && list.isFetching(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(list.isFetching());
    EXPECT_EQ(list.recordCount(), Rows);
    EXPECT_EQ(form->mnuRecInfo->text(), QStringLiteral("1 / %1").arg(Rows));
    list.last();
    EXPECT_EQ(list.fieldByName("KISIID").asInteger(), Rows);

    // The window is reused, so the reference to its data set remains valid and the returned
    // pointer is not needed.
    open(0, "KISIID<=5");
    EXPECT_FALSE(list.isFetching());
    EXPECT_EQ(list.recordCount(), 5);
}

TEST_F(StdDevTest, StatusTextsAndTheRecordCounterFollowTheList)
{
    TFKisiler* form = open();
    TDDSet& list = *form->tDBG;
    EXPECT_EQ(statusPanel->text(), "");
    list.edit();
    EXPECT_EQ(statusPanel->text(), "Düzelt");
    list.cancel();
    EXPECT_EQ(statusPanel->text(), "");

    // The counter follows the position. A new record is then counted behind the ten existing ones,
    // hence "11 / 11" although it was started at record 3.
    list.setRecNo(3);
    EXPECT_EQ(form->mnuRecInfo->text(), "3 / 10");
    list.insert();
    EXPECT_EQ(statusPanel->text(), "Yeni Kayıt");
    form->RecordNoShow();
    EXPECT_EQ(form->mnuRecInfo->text(), "11 / 11");
    list.cancel();

    // The actions that would lead past an end are disabled there: AOnceki at the first record,
    // ASonKayit at the last.
    form->AIlkKayit->trigger();
    EXPECT_EQ(form->mnuRecInfo->text(), "1 / 10");
    EXPECT_FALSE(form->AOnceki->isEnabled());
    EXPECT_TRUE(form->ASonraki->isEnabled());
    form->ASonraki->trigger();
    EXPECT_EQ(form->mnuRecInfo->text(), "2 / 10");
    form->ASonKayit->trigger();
    EXPECT_EQ(form->mnuRecInfo->text(), "10 / 10");
    EXPECT_FALSE(form->ASonKayit->isEnabled());
    form->AOnceki->trigger();
    EXPECT_EQ(form->mnuRecInfo->text(), "9 / 10");

    list.close();
    EXPECT_EQ(statusPanel->text(), "Aktif Değil");
}

TEST_F(StdDevTest, ASecondOpenWithAnotherFilterReusesTheWindow)
{
    TFKisiler* form = open();
    TFKisiler* again = open(0, "KISIID<=5");
    // The new filter is applied to the existing form, so the pointer is the same and there is
    // still one tab.
    EXPECT_EQ(again, form);
    EXPECT_EQ(form->tDBG->eFilter, "KISIID<=5");
    EXPECT_EQ(form->tDBG->recordCount(), 5);
    EXPECT_EQ(tabs()->count(), 1);
}

TEST_F(StdDevTest, LeftByTheFocusItsFormTabNoLongerLooksCurrentUntilATabIsChosen)
{
    TFKisiler* form = open();
    ASSERT_EQ(tabs()->count(), 1);
    EXPECT_TRUE(FormTabShowsSelection());
    // A picture of the tabs in their current state. Selecting the tab again must give the very
    // same pixels.
    const QImage current = tabs()->grab().toImage();

    form->FormDeactivate();
    EXPECT_FALSE(FormTabShowsSelection());
    EXPECT_NE(tabs()->grab().toImage(), current) << "the tab is drawn as one not chosen";

    SelectFormTab(form);
    EXPECT_TRUE(FormTabShowsSelection());
    EXPECT_EQ(tabs()->grab().toImage(), current);
}

TEST_F(StdDevTest, OnTheRecordPageClosingAsksFirst)
{
    // Keeps the record page; without this setting it would be removed at the first show.
    storeFormRow("KAYITSAYFASIAKTIF", "1");
    // Mode 1 opens straight on the record page, editing the one record that the filter finds.
    TFKisiler* form = open(1, "KISIID=3");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PC->currentWidget(), form->TSR.data());
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Edit);
    EXPECT_EQ(form->tDBG->recordCount(), 1);

    // With No the form stays open and visible; with Yes it closes. Each attempt uses up one
    // answer.
    uiDouble.answerNo();
    form->close();
    EXPECT_TRUE(form->isVisible());
    uiDouble.answerYes();
    // Turns null when the form is deleted, which shows that closing destroys the window and does
    // not merely hide it.
    QPointer<TFKisiler> alive(form);
    form->close();
    flushDeferredDeletes();
    EXPECT_TRUE(alive.isNull());
    int asked = 0;
    for (const auto& interaction : uiDouble.asked())
        if (interaction.text == "Kaydetmeden kapatıyorsunuz. Emin misiniz?") ++asked;
    EXPECT_EQ(asked, 2);
}

TEST_F(StdDevTest, ModeOneWithoutAMatchShowsTheStatementAndLeavesNoWindow)
{
    // Mode 1 needs a record to show. Without one the user gets a message with the statement, and
    // the form is given up before it leaves a window or a tab.
    EXPECT_EQ(open(1, "KISIID=99"), nullptr);
    flushDeferredDeletes();
    ASSERT_EQ(uiDouble.messageTexts().size(), 1);
    EXPECT_TRUE(uiDouble.messageTexts()[0].startsWith("Aradığınız kayıt bulunmadı ! ("));
    EXPECT_TRUE(uiDouble.messageTexts()[0].contains("KISIID=99"));
    EXPECT_EQ(FindApplicationWindow("FKISILER"), nullptr);
    EXPECT_EQ(tabs()->count(), 0);
    // The next open makes a new window and shows it.
    TFKisiler* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->tDBG->recordCount(), 10);
}

TEST_F(StdDevTest, ModeMinusOneOpensAnEmptyListInserting)
{
    TFKisiler* form = open(-1);
    // The filter matches no row, so the record being inserted is the only one and the counter
    // reads "1 / 1".
    EXPECT_EQ(form->tDBG->eFilter, "1=0");
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Insert);
    EXPECT_EQ(form->mnuRecInfo->text(), "1 / 1");
}

TEST_F(StdDevTest, RightsDisableTheActionsOfMissingDigits)
{
    // Printing and detail are not among the rights given, so their actions must be disabled while
    // adding and deleting stay allowed.
    logInWithRights("KAT", "Kişiler", "LISTE,EKLE,YENILE,SIL");
    TFKisiler* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->AEkle->isEnabled());
    EXPECT_TRUE(form->YetkiSil);
    EXPECT_FALSE(form->AYazdir->isEnabled());
    EXPECT_FALSE(form->YetkiYazdir);
    EXPECT_FALSE(form->ADetay->isEnabled());
    EXPECT_FALSE(form->findChild<QAction*>("mnuSPrint")->isEnabled());
}

TEST_F(StdDevTest, WithoutARecordPageListEditingFollowsEditAndInsertingFollowsAdd)
{
    logInWithRights("KAT", "Kişiler", "LISTE,YENILE");
    TFKisiler* form = open();
    ASSERT_NE(form, nullptr);
    // Without the record page pointer the form counts as one where records are edited in the list.
    // The rights are worked out again for that case: YENILE without EKLE allows editing but no new
    // rows.
    form->TSR = nullptr;
    form->Yetkilendirme("KAT", "Kişiler", form->StdMenu);
    EXPECT_TRUE(form->DBG->editing());
    EXPECT_TRUE(form->dsDBG->autoEdit());
    EXPECT_FALSE(form->DBG->inserting());
}

TEST_F(StdDevTest, WithoutARecordPageTheAddRightAloneAllowsInsertingInTheList)
{
    logInWithRights("KAT", "Kişiler", "LISTE,EKLE");
    TFKisiler* form = open();
    ASSERT_NE(form, nullptr);
    // The same step with the opposite right: EKLE without YENILE allows new rows, while existing
    // ones cannot be edited and the data source does not start an edit by itself.
    form->TSR = nullptr;
    form->Yetkilendirme("KAT", "Kişiler", form->StdMenu);
    EXPECT_FALSE(form->DBG->editing());
    EXPECT_FALSE(form->dsDBG->autoEdit());
    EXPECT_TRUE(form->DBG->inserting());
}

TEST_F(StdDevTest, ARefusedListLeavesNeitherWindowNorTab)
{
    // The right is given for another caption, so this form may not be listed and is refused.
    logInWithRights("KAT", "Başka", "LISTE");
    EXPECT_EQ(open(), nullptr);
    flushDeferredDeletes();
    EXPECT_EQ(FindApplicationWindow("FKISILER"), nullptr);
    EXPECT_EQ(tabTexts(), QStringList());
}

TEST_F(StdDevTest, MenuItemsAfterTheNinthAreCheckedWithDigitNine)
{
    logInWithRights("KAT", "Kişiler", "LISTE");
    // The menu rights are a row of their own, named by the form caption with " MENU" behind it.
    // DETAY is the one right set in it.
    FSDM->DB->execute("INSERT INTO USERD (KODU, FORM, DETAY) VALUES ('KAT', 'Kişiler MENU', 1)");
    auto* form = CreateForm<TFKisiler>();
    for (int i = 0; i < 11; ++i)
        form->StdMenu->addMenu(QStringLiteral("Menü %1").arg(i + 1));
    form->Yetkilendirme("KAT", "Kişiler", form->StdMenu);
    QList<bool> enabled;
    for (QAction* item : form->StdMenu->actions())
        enabled << item->isEnabled();
    // The first eight entries have rights of their own, none of them given. Entries 9, 10 and 11
    // share the last right and are therefore enabled together.
    EXPECT_EQ(enabled,
              QList<bool>({false, false, false, false, false, false, false, false, true, true, true}));
    DestroyForm(form);
}

TEST_F(StdDevTest, RequiredFieldsAndLabelsOfTheFormRow)
{
    // Required fields are separated by commas, label texts by semicolons. The second label entry
    // has no closing semicolon, and the test expects that label to keep its design text.
    storeFormRow("ZORUNLUALAN, ETIKETLER", "'SOYADI,', 'lblAd=Adı;lblSoyad=Soyadı'");
    auto* form = CreateForm<TFKisiler>();
    // The data set is opened first because the required mark is put on its fields, which are
    // looked up by name below.
    form->tDBG->open();
    form->ReadFormValues();
    EXPECT_TRUE(form->tDBG->fieldByName("SOYADI").isRequired());
    EXPECT_FALSE(form->tDBG->fieldByName("ADI").isRequired());
    EXPECT_EQ(form->lblAd->text(), "Adı");
    EXPECT_EQ(form->lblSoyad->text(), "Soyad");
    DestroyForm(form);
}

TEST_F(StdDevTest, OnSqlServerTheFormRowIsReadAndInsertedWithItsTexts)
{
    // Recording starts before the form is created, since its form row is read and inserted during
    // creation.
    db::RecordingBackend& recording = recordSqlServer();
    StdRecordCount = QStringLiteral("500");
    auto* form = CreateForm<TFKisiler>();
    const QStringList statements = recording.statements();
    const QString select = "SELECT * FROM FORMLAR WITH(NOLOCK) WHERE FORMADI='FKISILER'";
    EXPECT_TRUE(statements.contains(select));
    // Differs from the statement above only in the double space after SELECT, so two separate
    // reads are expected.
    EXPECT_TRUE(statements.contains("SELECT  * FROM FORMLAR WITH(NOLOCK) WHERE FORMADI='FKISILER'"));
    QString insert;
    for (const QString& sql : statements)
        if (sql.startsWith("INSERT INTO FORMLAR")) insert = sql;
    // Compared character by character. The 500 is the StdRecordCount set above, and width and
    // height are taken from the form itself.
    EXPECT_EQ(insert,
              QStringLiteral("INSERT INTO FORMLAR (FORMADI, TASARIMAKTIF,CAPTION, WSTATE, MAXKAYIT, "
                             "LBASLIK, KBASLIK, DBASLIK, LGIRIS, DGIRIS, ETABLENAME, EFILTER, ECOLUMNS, "
                             "EORDER,WIDTH,HEIGHT,TARIHALANI,TARIHARALIGI )VALUES ('FKISILER',1,"
                             "'Kişiler',0,500,'Kişiler','Kişiler','Kişiler',0,1,'KISI','','','KISIID',%1,%2,"
                             "'',01)")
                  .arg(form->width())
                  .arg(form->height()));
    DestroyForm(form);
}

TEST_F(StdDevTest, ShowSQLNamesTheStatementTheDatabaseAndTheForm)
{
    TFKisiler* form = open();
    const QString text = form->ShowSQLText();
    EXPECT_TRUE(text.startsWith("SELECT "));
    EXPECT_TRUE(text.contains("\nDB: "));
    EXPECT_TRUE(text.endsWith("\nFormName FKISILER"));
}

TEST_F(StdDevTest, ASelectionListGivesNinetyNineOnlyWhenARecordWasChosen)
{
    const auto closeChoosing = [](bool chosen) {
        // The handler is registered before ShowSelectForm(), which does not return until the modal
        // list has been closed.
        testsupport::onNextModal([chosen](QWidget* modal) {
            auto* list = static_cast<TFKisiler*>(modal);
            EXPECT_TRUE(list->SecModu);
            EXPECT_EQ(list->tDBG->eFilter, "KISIID>2");
            list->Secildi = chosen;
            // Both runs close with the same modal result, so the difference between 99 and
            // mrCancel can come only from Secildi.
            list->SetModalResult(mrCancel);
        });
    };
    QWidget* form = nullptr;
    closeChoosing(true);
    EXPECT_EQ(ShowSelectForm("TFKisiler", form, "KISIID>2"), 99);
    closeChoosing(false);
    EXPECT_EQ(ShowSelectForm("TFKisiler", form, "KISIID>2"), mrCancel);
    // The caller's pointer must be null again once the selection is over, so that nobody uses the
    // closed window.
    EXPECT_EQ(form, nullptr);
}

TEST_F(StdDevTest, TheWheelAlsoReachesTheWidgetAsArrowKeys)
{
    TFKisiler* form = open();
    auto* second = new QLineEdit(form->TSG);
    second->show();
    // Notes the keys that reach the widget and returns false, so that the events still go on to
    // it.
    struct KeyProbe : QObject
    {
        QList<int> keys;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(event)->key();
            return false;
        }
    } probe;
    second->installEventFilter(&probe);
    // A negative delta turns the wheel towards the user and must arrive as Key_Down, the positive
    // one as Key_Up.
    for (int delta : {-120, 120}) {
        QWheelEvent wheel(QPointF(2, 2), second->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(second, &wheel);
    }
    EXPECT_EQ(probe.keys, QList<int>({Qt::Key_Down, Qt::Key_Up}));
}

TEST_F(StdDevTest, TheListViewShowsItsTableReadOnlyWithTheDesignTexts)
{
    TFKisiler* form = open();
    grid::GridTableView* view = form->DBG;
    EXPECT_EQ(view->objectName(), "DBG");
    EXPECT_EQ(view->parentWidget(), form->cxStdGrid);
    EXPECT_EQ(view->dataSource(), form->dsDBG);
    EXPECT_EQ(view->dataset(), form->tDBG.get());
    EXPECT_EQ(form->tGrid, form->tDBG.get());
    // A list opened without an editing setting is for reading: neither typing in the grid nor the
    // data source may start an edit.
    EXPECT_FALSE(form->dsDBG->autoEdit());
    QStringList columns;
    for (const grid::GridColumn* column : view->columns().all())
        columns << column->fieldName();
    EXPECT_EQ(columns, QStringList({"KISIID", "ADI", "SOYADI", "DOGUM"}));
    EXPECT_TRUE(view->gridMode());
    EXPECT_FALSE(view->editing());
    EXPECT_FALSE(view->inserting());
    EXPECT_FALSE(view->deleting());
    EXPECT_TRUE(view->multiSelect());
    EXPECT_TRUE(view->columnAutoWidth());
    EXPECT_TRUE(view->filterRowVisible());
    EXPECT_EQ(view->filterRowInfoText(), "Filtrelemek için burayi kullaniniz");
    EXPECT_EQ(view->newItemRowText(), "Yeni bir kayıt eklemek için buraya basınız");
    EXPECT_EQ(view->noDataText(), "<Listelenecek Kayit Yok>");
    EXPECT_TRUE(view->navigatorVisible());
    EXPECT_FALSE(view->groupByBoxVisible());
    EXPECT_EQ(view->groupFooterMode(), grid::GroupFooterMode::Always);
    // The opening page focuses the filter row of the list's first column.
    auto* filterRow = view->findChild<grid::GridFilterRow*>();
    ASSERT_NE(filterRow, nullptr);
    EXPECT_EQ(form->focusWidget(), filterRow->editor(view->columns().at(0)));

    EXPECT_EQ(form->dxStdCPLink1->view(), view);
    const grid::PageSettings& page = form->dxStdCPLink1->pageSettings();
    EXPECT_TRUE(page.landscape);
    EXPECT_TRUE(page.shrinkToWidth);
    EXPECT_DOUBLE_EQ(page.marginLeft, 12.7);
    EXPECT_DOUBLE_EQ(page.footerDistance, 5.08);
    // The expected texts depend on the language of the machine that runs the test. In the header
    // only the date part changes with it.
    const bool turkish = IsTurkishSystem();
    EXPECT_EQ(page.footerTexts[2], turkish ? "[Sayfa #] / [Toplam Sayfalar]" : "[Page #] / [Total Pages]");
    EXPECT_EQ(page.headerTexts[2],
              turkish ? "[Tarih Yazdırma]\n[Saat Yazdırma]" : "[Date Printed]\n[Saat Yazdırma]");
}

TEST_F(StdDevTest, TheFormRowSwitchesListEditingOn)
{
    // LGIRIS switches on editing and inserting in the list but not deleting.
    storeFormRow("LGIRIS", "1");
    TFKisiler* form = open();
    EXPECT_TRUE(form->DBG->editing());
    EXPECT_TRUE(form->DBG->inserting());
    EXPECT_FALSE(form->DBG->deleting());
    EXPECT_TRUE(form->DBD.isNull()) << "the unused detail page went with its view";
}

TEST_F(StdDevTest, RecordLinesAndTheDetailComeFromTheirViewsAndFollowThePages)
{
    // This row keeps both optional pages: the record page by its setting, and the detail page by
    // naming KISIHAR as detail table, linked through KISIID on both sides. That gives the three
    // pages expected below.
    FSDM->DB->execute(
        "INSERT INTO FORMLAR (FORMADI, LBASLIK, MAXKAYIT, KAYITSAYFASIAKTIF, DETAYTABLO, DETAYKEY, "
        "MASTERKEY) VALUES ('FKISIHAREKET', 'Kişi Hareketleri', 1000, 1, 'KISIHAR', 'KISIID', "
        "'KISIID')");
    QWidget* opened = nullptr;
    OpenForm("TFKisiHareket", opened);
    auto* form = static_cast<TFKisiHareket*>(opened);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->tRec(), &form->tHareket);
    EXPECT_EQ(form->tDetay, form->TDBD.get());
    EXPECT_EQ(form->DBD->dataSource(), form->dsDBD);
    EXPECT_EQ(form->PC->count(), 3);
    EXPECT_FALSE(form->cxStdRGrid->isHidden());

    // Showing the record page opens the record lines, and going on to the detail page closes them
    // again and opens the detail table instead.
    form->RecordShow();
    EXPECT_TRUE(form->tHareket.isActive());
    EXPECT_EQ(form->RDBD->columns().count(), 4);
    form->AktifTableBul();
    EXPECT_EQ(form->AktifTblView, form->RDBD);
    EXPECT_EQ(form->AktifTable, &form->tHareket);

    form->ADetayExecute();
    EXPECT_FALSE(form->tHareket.isActive());
    ASSERT_TRUE(form->TDBD->isActive());
    // The list stands on person 1, who has three of the four movements.
    EXPECT_EQ(form->TDBD->recordCount(), 3);
    ASSERT_NE(form->DBD->columns().byFieldName("TARIH"), nullptr);
    EXPECT_EQ(form->DBD->columns().byFieldName("TARIH")->displayFormat(), "dd.mm.yyyy");
    EXPECT_TRUE(form->DBD->filterOptions().ignoreTimeOfDates);
    EXPECT_EQ(form->DBD->noDataText(), "Kayıt Yok");
    form->DBD->groupBy(form->DBD->columns().byFieldName("TARIH")); // dates grouped by year
    EXPECT_EQ(form->DBD->grouping()->groupRowText(0), "TARIH : 2026");
    // All three dates lie in 2026, so there is one group row with three rows below it, four in
    // all.
    EXPECT_EQ(form->DBD->grouping()->rowCount(), 4);
    form->DBD->ungroupAll();
    form->AktifGridBul();
    EXPECT_EQ(form->AktifGrid, form->cxStdDGrid);
    EXPECT_FALSE(form->findChild<QAction*>("BBGruplama")->isVisible());
    // The detail follows the list's record.
    form->ASonraki->trigger();
    // The list has moved on to person 2, who has a single movement.
    EXPECT_EQ(form->TDBD->recordCount(), 1);
}

TEST_F(StdDevTest, TheRecordPageWithoutRecordLinesHidesTheirGrid)
{
    storeFormRow("KAYITSAYFASIAKTIF", "1");
    TFKisiler* form = open();
    ASSERT_NE(form->TSR.data(), nullptr);
    EXPECT_TRUE(form->cxStdRGrid->isHidden());
    EXPECT_EQ(form->tRec(), nullptr);
    // With no record lines to work on, the active view falls back to the list's own, even while
    // the record page is shown.
    form->RecordShow();
    form->AktifTblViewBul();
    EXPECT_EQ(form->AktifTblView, form->DBG);
    EXPECT_TRUE(form->findChild<QAction*>("BBGruplama")->isVisible() == false);
    // The grouping button belongs to the list page: hidden on the record page, it returns when the
    // list page becomes current.
    form->PC->setCurrentWidget(form->TSG);
    EXPECT_TRUE(form->findChild<QAction*>("BBGruplama")->isVisible());
}

TEST_F(StdDevTest, AStoredSizeOfEightyIsIgnoredAtCreationAndAppliedAtShowCappedToTheScreen)
{
    storeFormRow("WIDTH, HEIGHT", "80, 5000");
    auto* created = CreateForm<TFKisiler>();
    // Only sizes above 100 apply at creation.
    EXPECT_EQ(created->width(), 800);
    // The height has no upper limit at creation; the cut to the screen comes only when the form is
    // shown.
    EXPECT_EQ(created->height(), 5000);
    DestroyForm(created);

    TFKisiler* form = open();
    const QRect area = form->screen()->availableGeometry();
    // At show the 80 does apply, but a window cannot become narrower than its content allows, so
    // the larger of the two is expected.
    EXPECT_EQ(form->width(), std::max(80, form->minimumSizeHint().width()));
    EXPECT_LT(form->width(), 800);
    EXPECT_EQ(form->height(), area.height());
}

TEST_F(StdDevTest, NavigatingSelectsTheFocusedRowOnly)
{
    TFKisiler* form = open();
    // Starts with all rows selected, so that the move to the next record has a selection to
    // replace.
    form->DBG->selectAll();
    form->ASonraki->trigger();
    EXPECT_EQ(form->DBG->selectedBookmarks(), QList<db::Bookmark>({form->tDBG->bookmark()}));
}

TEST_F(StdDevTest, DeleteEmptiesAFocusedLookupComboAndTheArrowsDropItsListDown)
{
    TFKisiler* form = open();
    ASSERT_NE(form, nullptr);
    // The names and their source live on the stack while the form's page owns the editor that uses
    // them. The editor is therefore deleted by hand further down, before they go out of scope.
    db::Dataset names("qAdlar");
    names.setConnection(FSDM->DB);
    names.setSql("SELECT DISTINCT ADI FROM KISI ORDER BY ADI");
    names.open();
    db::DataSource nameSource(&names);
    grid::EditorSettings lookup;
    lookup.kind = grid::EditorKind::LookupCombo;
    lookup.keyFieldNames = "ADI";
    lookup.listFieldNames = "ADI";
    lookup.listSource = &nameSource;
    auto* editor = new grid::FieldEditor(lookup, form->TSG);
    editor->setDataSource(form->dsDBG);
    editor->setFieldName("ADI");
    editor->show();
    int dropDowns = 0;
    // The hook serves as a counter of how often the list drops down.
    editor->setListFilterHook([&dropDowns](grid::FieldEditor&) { ++dropDowns; });
    editor->editorWidget()->setFocus();
    ASSERT_FALSE(form->tDBG->fieldByName("ADI").isNull());

    QTest::keyClick(editor->editorWidget(), Qt::Key_Down);
    EXPECT_EQ(dropDowns, 1);
    // The open popup has to be closed and the focus given back, so that Delete goes to the combo
    // box and not to its list.
    qobject_cast<QComboBox*>(editor->editorWidget())->hidePopup();
    editor->editorWidget()->setFocus();
    QTest::keyClick(editor->editorWidget(), Qt::Key_Delete);
    // Clearing the field puts the list's data set into edit mode. The test cancels that edit at
    // its end, so nothing is saved.
    EXPECT_TRUE(form->tDBG->isEditing());
    EXPECT_TRUE(form->tDBG->fieldByName("ADI").isNull());
    delete editor;
    form->tDBG->cancel();
}

TEST_F(StdDevTest, HomeAndEndMoveTheListAlsoFromInsideItsGrid)
{
    TFKisiler* form = open();
    // The key goes to the cell table inside the grid and not to the form; the list must still jump
    // to its last record.
    QTest::keyClick(form->DBG->tableView(), Qt::Key_End);
    EXPECT_EQ(form->tDBG->recNo(), 10);
    EXPECT_EQ(form->mnuRecInfo->text(), "10 / 10");
    QTest::keyClick(form->DBG->tableView(), Qt::Key_Home);
    EXPECT_EQ(form->tDBG->recNo(), 1);
}

TEST_F(StdDevTest, EnterEditsASelectedListRowOnlyWhenTheDataModuleAllowsIt)
{
    TFKisiler* form = open();
    int edits = 0;
    QObject::connect(form->AYenile, &QAction::triggered, [&edits] { ++edits; });
    // The row is selected first, since Enter is expected to act on a selected row.
    form->DBG->selectBookmark(form->tDBG->bookmark());
    // Enter is pressed once with the setting off and once with it on, so exactly one edit may be
    // counted.
    for (bool allowed : {false, true}) {
        FSDM->GridEnterIleYenile = allowed;
        QTest::keyClick(form->DBG->tableView(), Qt::Key_Return);
    }
    // The flag belongs to the shared data module and is reset so that it does not stay on after
    // this test.
    FSDM->GridEnterIleYenile = false;
    EXPECT_EQ(edits, 1);
}

TEST_F(StdDevTest, InTheFilterRowUpAndDownStepADateAndEnterInTheLastColumnAdds)
{
    TFKisiler* form = open();
    grid::GridColumn* dates = form->DBG->columns().byFieldName("DOGUM");
    ASSERT_NE(dates, nullptr);
    int filterChanges = 0;
    QObject::connect(form->DBG, &grid::GridTableView::filterAboutToChange,
                     [&filterChanges] { ++filterChanges; });
    QLineEdit* editor = form->DBG->findChild<grid::GridFilterRow*>()->editor(dates);
    // From an empty date cell, Down goes to tomorrow. The two steps up that follow lead through
    // today to yesterday.
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(form->DBG->filterRowText(dates), QDate::currentDate().addDays(1).toString("dd.MM.yyyy"));
    EXPECT_EQ(filterChanges, 1);
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(form->DBG->filterRowText(dates), QDate::currentDate().addDays(-1).toString("dd.MM.yyyy"));

    // The filtered list is empty: clear it so that there is a row to add after.
    form->DBG->clearFilter();
    int adds = 0;
    QObject::connect(form->AEkle, &QAction::triggered, [&adds] { ++adds; });
    // The handler is called directly with an Enter event. In the first column it must leave the
    // key alone; in DOGUM, the last one, it must take the key and add a record.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    bool handled = false;
    form->DBGEditKeyDown(form->DBG->columns().at(0), &enter, false, handled);
    EXPECT_FALSE(handled);
    form->DBGEditKeyDown(dates, &enter, false, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(adds, 1);
}

TEST_F(StdDevTest, EnterInTheLastColumnPostsTheTypedTextIntoItsRowThenStartsANewRecord)
{
    logInWithRights("KAT", "Kişiler", "LISTE,EKLE,YENILE");
    storeFormRow("LGIRIS", "1");
    TFKisiler* form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->TSR.isNull()) << "a form without a record page";
    ASSERT_TRUE(form->DBG->editing());
    // Hiding DOGUM makes SOYADI the last visible column, where Enter is to start a new record.
    form->DBG->columns().byFieldName("DOGUM")->setVisible(false);
    form->show();
    QCoreApplication::processEvents();

    QTableView* table = form->DBG->tableView();
    // Row 1 is the second row, the person with KISIID 2.
    const QModelIndex soyadi =
        table->model()->index(1, form->DBG->columns().indexOf(form->DBG->columns().byFieldName("SOYADI")));
    table->setFocus();
    table->setCurrentIndex(soyadi);
    table->edit(soyadi);
    // The open cell editor is a child of the table's viewport, so it is looked up there and not
    // under the view, which also holds the filter editors.
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert("Yazdım"); // typed: Turkish letters are no test key codes
    // One key has to do three things in order: put the text into the cell, save row 2 and begin a
    // new record. The checks below go through the results.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_EQ(FSDM->DB->query("SELECT SOYADI FROM KISI WHERE KISIID=2").rows[0][0].toString(), "Yazdım");
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Insert);
    EXPECT_TRUE(form->tDBG->fieldByName("SOYADI").isNull());
    const QList<QLineEdit*> editors = table->viewport()->findChildren<QLineEdit*>();
    // No editor may stay open, as it would now stand over the new record with the old text.
    EXPECT_TRUE(std::none_of(editors.begin(), editors.end(), [](QLineEdit* e) { return e->isVisible(); }));
    const int id = form->tDBG->fieldByName("KISIID").index();
    const int surname = form->tDBG->fieldByName("SOYADI").index();
    // Finds the record with KISIID 3 in the data set, wherever the new record has moved it, to
    // show that the text did not land in the neighbouring row.
    for (int row = 0; row < form->tDBG->recordCount(); ++row) {
        if (form->tDBG->value(row, id).toInt() != 3) continue;
        EXPECT_EQ(form->tDBG->value(row, surname).toString(), "Soyad3") << "row 3 untouched";
    }
    form->tDBG->cancel();
    EXPECT_EQ(FSDM->DB->query("SELECT COUNT(*) FROM KISI").rows[0][0].toInt(), 10);
    // The same check in the database, after the cancel has dropped the new record.
    EXPECT_EQ(FSDM->DB->query("SELECT SOYADI FROM KISI WHERE KISIID=3").rows[0][0].toString(), "Soyad3");
    form->close();
}

// A window that is no list, and the rights editor's stand-in.
class TFAraclar : public TFormML
{
public:
    explicit TFAraclar(QWidget* owner = nullptr) : TFormML(owner)
    {
        setWindowTitle(QStringLiteral("Araçlar"));
    }
};

TEST_F(StdDevTest, ASelectionWindowThatIsNoListNeedsTheEditRightInEveryModule)
{
    RegisterWindowClass<TFAraclar>(QStringLiteral("TFAraclar"));
    ModuleId = 4096;
    logInWithRights("KAT", "Araçlar", "LISTE");
    QWidget* form = nullptr;
    // LISTE alone is not enough for a window that is no list: the result is 0, with a message that
    // names the caption.
    EXPECT_EQ(ShowSelectForm("TFAraclar", form), 0);
    ASSERT_EQ(uiDouble.messageTexts().size(), 1);
    EXPECT_TRUE(uiDouble.messageTexts()[0].contains("Araçlar Formunu Acma Yetkisi Yok"));

    FSDM->DB->execute("UPDATE USERD SET YENILE=1 WHERE KODU='KAT'");
    // The rights read earlier are held in a cache, so the changed row would not be seen without
    // this.
    ClearRightsCache();
    bool shown = false;
    testsupport::onNextModal([&shown](QWidget* modal) {
        shown = true;
        static_cast<TFormML*>(modal)->SetModalResult(mrOk);
    });
    EXPECT_EQ(ShowSelectForm("TFAraclar", form), mrOk);
    EXPECT_TRUE(shown);
}

TEST_F(StdDevTest, TheRightsHotKeyOpensTheRightsEditorThroughTheRouterOnce)
{
    // Registered under the rights editor's class name, so the router opens this plain window in
    // its place.
    RegisterWindowClass<TFAraclar>(QStringLiteral("TFYetkiTDev"));
    RegisterWindowClass<TFSifreGir>(QStringLiteral("TFSifreGir"));
    // A global hook, emptied again at the end of the test.
    FormHotKeyWindows().RightsEditor = OpenRightsEditor;
    int opened = 0;
    // The (empty) system password, then the rights editor.
    const auto expectEditor = [&opened] {
        testsupport::onNextModal([&opened](QWidget* password) {
            EXPECT_EQ(password->objectName(), "FSifreGir");
            testsupport::onNextModal([&opened](QWidget* modal) {
                ++opened;
                EXPECT_EQ(modal->objectName(), "FYETKITDEV");
                static_cast<TFormML*>(modal)->SetModalResult(mrOk);
            });
            password->findChild<QAbstractButton*>("BtnPost")->click();
        });
    };
    QKeyEvent keyY(QEvent::KeyRelease, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);

    auto* plain = CreateForm<TFAraclar>();
    expectEditor();
    int key = Qt::Key_Y;
    plain->FormKeyUp(&keyY, key);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(RightsFormCaption, "Araçlar");
    DestroyForm(plain);

    // On a list form the key is the rights action's shortcut alone.
    TFKisiler* list = open();
    key = Qt::Key_Y;
    list->FormKeyUp(&keyY, key);
    // Still 1: a list form leaves this key to the action's shortcut. If FormKeyUp() reacted as
    // well, one key stroke would open the editor twice.
    EXPECT_EQ(opened, 1);
    expectEditor();
    list->AYetkiler->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(RightsFormCaption, "Kişiler");
    FormHotKeyWindows().RightsEditor = {};
}

TEST_F(StdDevTest, TheRightsActionEditsTheFormsOwnRowsOnly)
{
    RegisterWindowClass<TFYetkiTDev>(QStringLiteral("TFYetkiTDev"));
    RegisterWindowClass<TFSifreGir>(QStringLiteral("TFSifreGir"));
    // Four rows with the same beginning. Only the exact caption and the caption with " Menu"
    // belong to the form; "Kişiler Listesi" is another form's caption.
    for (const char* form : {"Kişiler", "Kişiler Menu", "Kişiler Listesi", "Kişiler Listesi Menu"})
        FSDM->DB->execute("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('MUTFAK',?,1)",
                          {QString::fromUtf8(form)});
    TFKisiler* list = open();
    QStringList listed;
    testsupport::onNextModal([&listed](QWidget* password) {
        testsupport::onNextModal([&listed](QWidget* modal) {
            auto* editor = qobject_cast<TFYetkiTDev*>(modal);
            ASSERT_NE(editor, nullptr);
            TDDSet& rows = *editor->tDBG;
            for (rows.first(); !rows.eof(); rows.next())
                listed << rows.fieldByName("FORM").asString();
            // "Kullanıcıya Tüm Yetkileri Ver" walked down the whole list.
            rows.first();
            // The row is not moved here: a click is expected to grant the rights of the current
            // row and step to the next, so one click per record covers the list.
            for (int i = 0; i < rows.recordCount(); ++i)
                editor->HepsiniVer1Click();
            editor->close();
        });
        password->findChild<QAbstractButton*>("BtnPost")->click();
    });
    list->AYetkiler->trigger();
    EXPECT_EQ(RightsFormCaption, "Kişiler");
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Kişiler", "Kişiler Menu"}));
    QStringList granted;
    // The rows were inserted with LISTE alone, so SIL=1 marks exactly those that the editor has
    // changed.
    for (const QVariantList& row : FSDM->DB->query("SELECT FORM FROM USERD WHERE SIL=1 ORDER BY FORM").rows)
        granted << row[0].toString();
    EXPECT_EQ(granted, QStringList({"Kişiler", "Kişiler Menu"}));
    // A quote in the caption is doubled, so that it stays inside the SQL text.
    EXPECT_EQ(ListFormRightsFilter("Kişi'ler"), "(FORM='Kişi''ler' OR FORM='Kişi''ler Menu')");
}

TEST_F(StdDevTest, AGqtProgramPlacesTheFormOverTheMainWindow)
{
    // The form is expected below the main window's title bar, so the y position is moved down by
    // the height of the title bar.
    const QPoint corner(mainWindow->x(),
                        mainWindow->y() + mainWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    TFKisiler* form = open();
    form->resize(800, 550);
    form->PlaceUnderMainWindow();
    // By default the form takes on the size of the main window, 900 by 600, whatever it had
    // before.
    EXPECT_EQ(form->size(), QSize(900, 600));
    EXPECT_EQ(form->pos(), corner);

    // Not at most the main window's size: centred over it.
    RemoveCachedConfig("StdForm", "Form Boyutu Max Olsun");
    CacheConfigValue("StdForm", "Form Boyutu Max Olsun", "0");
    form->resize(800, 550);
    form->PlaceUnderMainWindow();
    // Half of the spare room on either side: 50 to the right of the main window and 25 down. For y
    // only half of the corner's value is added.
    EXPECT_EQ(form->pos(), QPoint((900 - 800) / 2 + corner.x(), (600 - 550) / 2 + corner.y() / 2));
    EXPECT_EQ(form->size(), QSize(800, 550));
}

TEST_F(StdDevTest, ANewRecordLineFirstSavesTheListRecordBeingInserted)
{
    QWidget* opened = nullptr;
    OpenForm("TFKisiHareket", opened);
    auto* form = static_cast<TFKisiHareket*>(opened);
    ASSERT_NE(form, nullptr);
    form->tHareket.open();
    // A browsing list leaves the line's own handler out.
    form->tHareket.insert();
    form->tHareket.cancel();
    EXPECT_EQ(form->ownBeforeInserts, 0);

    // A line needs its person to exist. Inserting the line must therefore post person 11 first,
    // which leaves the list browsing with 11 rows, and then run the line's own handler once.
    form->tDBG->insert();
    form->tDBG->fieldByName("KISIID").setAsInteger(11);
    form->tHareket.insert();
    form->tHareket.cancel();
    EXPECT_EQ(form->tDBG->state(), db::DatasetState::Browse);
    EXPECT_EQ(FSDM->DB->query("SELECT COUNT(*) FROM KISI").rows[0][0].toInt(), 11);
    EXPECT_EQ(form->ownBeforeInserts, 1);
}

// Without a form row the record page (with its line grid) and the detail
// page go at the first show; the members on them follow, and the window
// hides, shows again and runs its record-line actions without them.
TEST_F(StdDevTest, RemovedPagesLeaveNoMemberBehindAndTheWindowShowsAgain)
{
    QWidget* opened = nullptr;
    OpenForm("TFKisiHareket", opened);
    auto* form = static_cast<TFKisiHareket*>(opened);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->PC->count(), 1);
    // Widgets and views that sat on the removed pages. The form's pointers to them must all read
    // null and not refer to deleted objects.
    const QList<QObject*> members = {form->TSR,  form->TSD, form->Panel3,     form->LC,
                                     form->RDBD, form->DBD, form->cxStdRGrid, form->cxStdDGrid};
    for (QObject* member : members)
        EXPECT_EQ(member, nullptr);

    // These work on the removed pages and must simply do nothing; the four rows counted below show
    // that no line was deleted.
    form->BtnVazgecClick();
    form->ARecSatirSilExecute();
    form->RDBDDblClick();
    form->BtnDSilClick();
    form->ACopyClipExecute();
    form->AktifTableBul();
    EXPECT_EQ(form->AktifTblView, form->DBG);
    EXPECT_EQ(FSDM->DB->query("SELECT COUNT(*) FROM KISIHAR").rows[0][0].toInt(), 4);

    // Esc on the list page hides the window (the default of the setting).
    form->Kapat->trigger();
    EXPECT_FALSE(form->isVisible());
    QWidget* again = nullptr;
    OpenForm("TFKisiHareket", again);
    // The window was only hidden, so the router must bring back the same object and not create a
    // second one.
    EXPECT_EQ(again, form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->PC->count(), 1);
    EXPECT_EQ(form->tDBG->recordCount(), 10);
    // The pages are removed at the first show, so a later show must find nothing more to remove.
    form->hide();
    form->show();
    EXPECT_EQ(form->PC->count(), 1);
}

// Handlers a subclass hangs on the list's and the detail's data sources, with
// the window as their context, do not run once the subclass part is gone.
TEST_F(StdDevTest, TheDataSourcesCallNoHandlerOfAHalfDestroyedWindow)
{
    struct TFWatchingKisiler : TFKisiler
    {
        TFWatchingKisiler(bool& Gone, int& CallsAfter) : FGone(Gone)
        {
            for (db::DataSource* source : {dsDBG, dsDBD})
                connect(source, &db::DataSource::activeChanged, this, [&Gone, &CallsAfter] {
                    // The window itself is the context of the connection, and Qt drops such a
                    // connection only in the QObject destructor. In between, the base class is
                    // still taking its data sources apart, so a signal from them would be counted
                    // here.
                    if (Gone) ++CallsAfter;
                });
        }
        // Runs before the base class destructors, so the flag marks the moment from which no
        // handler may be called.
        ~TFWatchingKisiler() override { FGone = true; }
        // A reference to the test's own variable, which can still be read after the window has
        // gone.
        bool& FGone;
    };
    bool gone = false;
    int callsAfter = 0;
    // Deleted directly and without being shown, so the whole destruction is over before the
    // checks.
    delete new TFWatchingKisiler(gone, callsAfter);
    EXPECT_TRUE(gone);
    EXPECT_EQ(callsAfter, 0);
}

} // namespace
