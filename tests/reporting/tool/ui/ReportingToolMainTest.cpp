/*
 * Tests the reporting tool's main window in its two roles, as the one browsing window kept by
 * BrowsingInstance and as a modal design window, along with the functions that find, open and
 * download reports. Reports and rights live in the setup connection's tables, while a second
 * database plays the central server where a test needs one. Modal windows are handled by a
 * callback set before the call that opens them, and questions are answered in advance. Closed
 * windows are deleted later, so a test that needs a new browsing window flushes the deferred
 * deletes first.
 */
#include "reporting/ReportToolFixture.h"

#include "core/data/Config.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/GuidText.h"
#include "platform/db/backends/ResultSet.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/RibbonBar.h"
#include "reporting/ReportingRegistration.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/ui/FrameDesign.h"
#include "reporting/tool/ui/FrameTree.h"
#include "reporting/tool/ui/ReportUserRights.h"
#include "reporting/tool/ui/ReportingToolMain.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The configuration key that setLevel writes under "Sistem". It has to match the key the window
// reads, letter for letter.
const QString LevelKey = QStringLiteral("Yetki Seviyesinin Altında Kurulusu Gosterme");
// These are upper case with braces, the form that db::guidText gives back, so the tests can
// compare the text directly.
const QString Ra = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}");
const QString Rb = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000002}");
const QString Rc = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000003}");
const QString Rd = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000004}");
const QString CatX = QStringLiteral("{CCCCCCCC-0000-0000-0000-000000000001}");
const QString CatY = QStringLiteral("{CCCCCCCC-0000-0000-0000-000000000002}");

using Tab = TFReportingToolMain::TRibbonTab;

class ReportingToolMainTest : public ReportToolFixture
{
protected:
    void SetUp() override { ReportToolFixture::SetUp(); }
    void TearDown() override
    {
        // A test may leave the browsing window open. It is closed, and its deferred delete carried
        // out, before the base tears down the connections it works on.
        if (TFReportingToolMain* Form = TFReportingToolMain::BrowsingInstance()) Form->close();
        testsupport::flushDeferredDeletes();
        ReportToolFixture::TearDown();
    }
    // Sets both sides of the comparison that decides who may design. Tests that change the level
    // after a window has read it call ClearConfigCache first, because the configured value is
    // cached.
    void setLevel(int Level, const QString& Configured)
    {
        UserLevel = Level;
        WriteConfig("Sistem", LevelKey, Configured);
    }
    // The central server: dbKORVANA on its own SQLite file with the tool's tables.
    void useCentralServer()
    {
        FSDM->dbKORVANA->setConnectionString(
            db::ConnectionString::jetFile(folder.filePath("DB/STD_REPORTS.db")));
        // The file starts without tables; DBBakim creates the ones the tool needs.
        TKrvReportDesigner::DBBakim(*FSDM->dbKORVANA);
    }
    static void insertReport(db::Connection& Cnn, const QString& Guid, const QString& Master,
                             const QString& Title, int Module = 1, const QVariant& Sql = "SELECT 1 AS A",
                             const QVariant& RprName = {}, const QVariant& Grid = {}, int ReportId = 0)
    {
        // REPORTTYPE is fixed at 1, an ordinary report, so tests insert categories, which have
        // type 0, with their own statement.
        QStringList Columns = {"GUID", "MASTERGUID", "TITLE",   "MODULEID",
                               "SQL",  "REPORTTYPE", "RPRNAME", "GRIDDESIGN"};
        QVariantList Values = {Guid, Master, Title, Module, Sql, 1, RprName, Grid};
        // Id 0 stands for no id: the column is then left out and the table numbers the row itself.
        if (ReportId) {
            Columns << "REPORTID";
            Values << ReportId;
        }
        // One placeholder comes first and one more for each further column, so eight columns give
        // "?" and seven times ", ?".
        Cnn.execute("INSERT INTO RT_REPORTS (" + Columns.join(", ") + ") VALUES (?" +
                        QString(", ?").repeated(Columns.size() - 1) + ")",
                    Values);
    }
    // Reads from the local table, not the server's. Null and empty text look the same in the
    // result, so a test that must tell them apart uses value directly.
    QString local(const QString& Column, const QString& Guid)
    {
        return value(*FSDM->DBSetup, "SELECT " + Column + " FROM RT_REPORTS WHERE GUID = '" + Guid + "'")
            .toString();
    }
};

TEST(ReportingToolSqlText, DatesAsQuotedSqlText)
{
    EXPECT_EQ(DateToSqlStr(QDate(2024, 3, 9)), "'2024-03-09'");
    // A null date gives an empty quoted text, not a missing value.
    EXPECT_EQ(DateToSqlStr(QDate()), "''");
    const QDateTime At(QDate(2024, 12, 31), QTime(23, 5, 9));
    // In this pattern mm is the month and nn the minutes, so 5 past 23 on 31 December gives 12.31
    // and 23:05.
    EXPECT_EQ(DateTimeToSqlStr(At, "mm.dd.yyyy hh:nn:ss"), "'12.31.2024 23:05:09'");
    EXPECT_EQ(DateTimeToSqlStr(At, "yyyy-mm-dd"), "'2024-12-31'");
    // The part in double quotes is taken literally, and the apostrophe inside it is doubled so
    // that it cannot end the SQL text.
    EXPECT_EQ(DateTimeToSqlStr(At, "\"O'Neil\" yyyy"), "'O''Neil 2024'") << "the text is quoted once more";
}

// The tab needs a level strictly above the configured one: 5 against 4 shows it, 4 against 4 does
// not. A configured text that is no number counts as 0, so level 1 is above it and level 0 is not.
TEST_F(ReportingToolMainTest, TheBrowsingTabFollowsTheConfiguredLevel)
{
    struct
    {
        int UserLevel;
        const char* Configured;
        bool Shown;
    } Cases[] = {{4, "4", false}, {5, "4", true}, {9, "9", false}, {1, "yok", true}, {0, "yok", false}};
    for (const auto& Case : Cases) {
        ClearConfigCache();
        setLevel(Case.UserLevel, QString::fromLatin1(Case.Configured));
        TFReportingToolMain::ShowReports(FSDM->DB, 1, "DIVEROVIVI", FSDM->DBSetup, "G1");
        TFReportingToolMain* Form = TFReportingToolMain::BrowsingInstance();
        ASSERT_TRUE(Form);
        const QString Name =
            QStringLiteral("level %1, configured %2").arg(Case.UserLevel).arg(Case.Configured);
        EXPECT_EQ(Form->TabShown(Tab::rTabTreeMain), Case.Shown) << Name.toStdString();
        // The tree tab is the only one this window can show, so without it the ribbon goes as
        // well.
        EXPECT_EQ(Form->Ribbon->isVisibleTo(Form), Case.Shown) << "no other tab: " << Name.toStdString();
        for (Tab Hidden :
             {Tab::rTabTree, Tab::rTabDesign, Tab::rTabGridTasarim, Tab::rTabServis, Tab::rTabTreeDesign})
            EXPECT_FALSE(Form->TabShown(Hidden)) << Name.toStdString();
        // Running a report is not tied to the design level, so its button stays in each case.
        EXPECT_EQ(Form->btnRaporla->isVisibleTo(Form), true);
        // Without the close and the flush, the next ShowReports would bring back this window with
        // the old level's tabs.
        Form->close();
        testsupport::flushDeferredDeletes();
        EXPECT_FALSE(TFReportingToolMain::BrowsingInstance());
    }
}

TEST_F(ReportingToolMainTest, DesignReportRefusesBelowTheLevelAndOpensModallyAbove)
{
    auto Report = definition();
    setLevel(4, "4");
    TFReportingToolMain::DesignReport(Report.get(), "DIVEROVIVI");
    EXPECT_EQ(ui.messageTexts(), QStringList{"Rapor tasarlama yetkiniz yok."});

    // The refusal and the cached level of the first half have to be dropped, or they would spill
    // into the second.
    ui.clearRecord();
    ClearConfigCache();
    setLevel(5, "4");
    // Proves that the callback ran at all; without a window its expectations would be skipped
    // unnoticed.
    bool Seen = false;
    testsupport::onNextModal([&](QWidget* Modal) {
        auto* Form = qobject_cast<TFReportingToolMain*>(Modal);
        ASSERT_TRUE(Form);
        Seen = true;
        EXPECT_NE(Form, TFReportingToolMain::BrowsingInstance());
        EXPECT_TRUE(Form->TabShown(Tab::rTabDesign));
        EXPECT_TRUE(Form->TabShown(Tab::rTabGridTasarim));
        EXPECT_FALSE(Form->TabShown(Tab::rTabTreeMain));
        EXPECT_FALSE(Form->TabShown(Tab::rTabTree));
        EXPECT_EQ(Form->ActiveTab(), Tab::rTabDesign);
        EXPECT_EQ(Form->PC->currentIndex(), 1);
        EXPECT_EQ(Form->DatabaseName(), "DIVEROVIVI");
        // DesignReport returns only when the modal window closes.
        Form->close();
    });
    TFReportingToolMain::DesignReport(Report.get(), "DIVEROVIVI");
    EXPECT_TRUE(Seen);
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    testsupport::flushDeferredDeletes();
}

TEST_F(ReportingToolMainTest, ASecondShowReportsBringsTheSameWindowBack)
{
    TFReportingToolMain::ShowReports(FSDM->DB, 1, "STD_REPORTS", FSDM->DBSetup, "G1");
    TFReportingToolMain* First = TFReportingToolMain::BrowsingInstance();
    ASSERT_TRUE(First);
    // The title's addition goes with the database name STD_REPORTS; with DIVEROVIVI it is missing
    // below.
    EXPECT_EQ(First->windowTitle(), "Raporlama Aracı (Server Mod)");
    EXPECT_EQ(First->ListConnection(), FSDM->DBSetup);
    First->hide();
    // Each argument that could differ does differ here, so any reload would show in the group or
    // the database name.
    TFReportingToolMain::ShowReports(FSDM->DB, 8, "DIVEROVIVI", nullptr, "G2");
    EXPECT_EQ(TFReportingToolMain::BrowsingInstance(), First);
    EXPECT_TRUE(First->isVisible());
    EXPECT_EQ(First->UserGroup(), "G1") << "nothing is reloaded";
    EXPECT_EQ(First->DatabaseName(), "STD_REPORTS");
    First->close();
    testsupport::flushDeferredDeletes();
    TFReportingToolMain::ShowReports(FSDM->DB, 1, "DIVEROVIVI", nullptr, "G2");
    ASSERT_TRUE(TFReportingToolMain::BrowsingInstance());
    EXPECT_EQ(TFReportingToolMain::BrowsingInstance()->windowTitle(), "Raporlama Aracı");
    // A null list connection falls back to the first argument.
    EXPECT_EQ(TFReportingToolMain::BrowsingInstance()->ListConnection(), FSDM->DB)
        << "the list is DB without one";
}

TEST_F(ReportingToolMainTest, DownloadingTwiceInsertsOnceAndMovesOnlyMasterGuid)
{
    useCentralServer();
    db::Connection& Server = *FSDM->dbKORVANA;
    // Ra exists on both sides with another parent and other texts, Rb only on the server, Rc
    // belongs to module 8, and Rd exists only locally. Rd already has id 101 locally, the id Rb
    // has on the server, so copying the id would clash.
    insertReport(Server, Ra, CatY, "Sunucu A", 1, "SELECT 2 AS B", {}, QString(40, 'g'), 100);
    insertReport(Server, Rb, CatX, "Sunucu B", 1, "SELECT 3 AS C", "B.RPR", "", 101);
    insertReport(Server, Rc, "", "Başka modül", 8);
    insertReport(*FSDM->DBSetup, Ra, CatX, "Yerel A", 1, "SELECT 1 AS A", {}, {}, 100);
    insertReport(*FSDM->DBSetup, Rd, CatX, "Yerel D", 1, "SELECT 4", {}, {}, 101);

    // The second run finds Rb already stored, so the same expectations show that nothing is
    // inserted again.
    for (int Run = 0; Run < 2; ++Run) {
        ui.answerYes();
        TFReportingToolMain::DownloadReportsFromServer(&Server, FSDM->DB, 1);
        // Three rows are Ra and Rd, which were there before, and the downloaded Rb.
        EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_REPORTS"), 3) << "run " << Run;
        EXPECT_EQ(local("MASTERGUID", Ra), CatY);
        EXPECT_EQ(local("TITLE", Ra), "Yerel A") << "other columns of an existing row stay";
        EXPECT_EQ(local("SQL", Ra), "SELECT 1 AS A");
        EXPECT_EQ(local("TITLE", Rb), "Sunucu B");
        EXPECT_EQ(local("SQL", Rb), "SELECT 3 AS C");
        EXPECT_EQ(local("MASTERGUID", Rb), CatX);
        EXPECT_EQ(local("RPRNAME", Rb), "B.RPR");
        EXPECT_NE(local("REPORTID", Rb), "101") << "the local table numbers it";
        EXPECT_TRUE(
            value(*FSDM->DBSetup, "SELECT GRIDDESIGN FROM RT_REPORTS WHERE GUID = '" + Rb + "'").isNull())
            << "an empty memo is not copied";
        EXPECT_EQ(local("TITLE", Rd), "Yerel D");
    }
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_REPORTS WHERE MODULEID = 8"), 0);

    // An empty parent is a real change, a report moved to the top level, and must not be mistaken
    // for a missing value.
    Server.execute("UPDATE RT_REPORTS SET MASTERGUID = '' WHERE GUID = ?", {Ra});
    ui.answerNo();
    TFReportingToolMain::DownloadReportsFromServer(&Server, FSDM->DB, 1);
    // Declining the question leaves the earlier parent in place.
    EXPECT_EQ(local("MASTERGUID", Ra), CatY) << "No ends";
    ui.answerYes();
    TFReportingToolMain::DownloadReportsFromServer(&Server, FSDM->DB, 1);
    EXPECT_EQ(local("MASTERGUID", Ra), "") << "moved to the top on the server";
}

TEST_F(ReportingToolMainTest, TheDownloadsStatementsOnSqlServer)
{
    db::Connection Server("Server"), Local("Local");
    db::RecordingBackend& ServerSql = recordedSqlServer(Server);
    db::RecordingBackend& LocalSql = recordedSqlServer(Local);
    const QStringList Names = {"REPORTID", "GUID", "MASTERGUID", "TITLE", "SQL"};
    // The server's first GUID is in lower case and the local one in upper case. They must still
    // match, giving an update for Ra and an insert for Rb.
    ServerSql.answer("RT_REPORTS", db::ResultSet::fromValues(Names, {{7, Ra.toLower(), CatY, "A", "S1"},
                                                                     {8, Rb, CatX, "B", QVariant()}}));
    LocalSql.answer("SELECT", db::ResultSet::fromValues(Names, {{3, Ra, CatX, "A'", "L1"}}));
    ui.answerYes();
    TFReportingToolMain::DownloadReportsFromServer(&Server, &Local, 16);
    // The server is read once and never written to.
    EXPECT_EQ(ServerSql.statements(),
              QStringList{"SELECT * FROM STD_REPORTS..RT_REPORTS WHERE MODULEID = 16"});
    // REPORTID is left out of the insert because the local table numbers its rows, and the update
    // sets the parent alone.
    EXPECT_EQ(
        LocalSql.statements(),
        QStringList({"SELECT * FROM DIVEROVIVI..RT_REPORTS WHERE MODULEID = 16",
                     "UPDATE DIVEROVIVI..RT_REPORTS SET MASTERGUID = ? WHERE [GUID] = ?",
                     "INSERT INTO DIVEROVIVI..RT_REPORTS ([GUID], [MASTERGUID], [TITLE], [SQL]) VALUES (?, "
                     "?, ?, ?)"}));
    // Parameters are recorded per statement, so index 1 belongs to the UPDATE. It uses the GUID as
    // the local row spells it.
    EXPECT_EQ(LocalSql.parameters()[1], QVariantList({CatY, Ra})) << "the row's own GUID text";
    EXPECT_EQ(LocalSql.parameters()[2], QVariantList({Rb, CatX, "B", QVariant()}));
}

TEST_F(ReportingToolMainTest, ADownloadFromATableWithoutGuidFailsAndWritesNothing)
{
    db::Connection Server("Server"), Local("Local");
    db::RecordingBackend& ServerSql = recordedSqlServer(Server);
    db::RecordingBackend& LocalSql = recordedSqlServer(Local);
    ServerSql.answer("RT_REPORTS", db::ResultSet::fromValues({"REPORTID", "TITLE"}, {{7, "A"}}));
    LocalSql.answer("SELECT", db::ResultSet::fromValues({"REPORTID", "GUID", "TITLE"}, {}));
    ui.answerYes();
    // Without a GUID the rows cannot be matched, and the local read is the last statement before
    // the exception.
    EXPECT_THROW(TFReportingToolMain::DownloadReportsFromServer(&Server, &Local, 16), std::runtime_error);
    EXPECT_EQ(LocalSql.statements(), QStringList{"SELECT * FROM DIVEROVIVI..RT_REPORTS WHERE MODULEID = 16"});
}

TEST_F(ReportingToolMainTest, AReportOnlyTheServerHasIsStoredLocallyAndFoundThereNext)
{
    useCentralServer();
    insertReport(*FSDM->dbKORVANA, Ra, CatX, "Kasa Raporu", 1, "SELECT 5 AS K", "KASA.RPR");
    // The second argument allows the look at the central server. With false the report is not
    // found although the server has it, and a name found in neither place gives null even with
    // true.
    EXPECT_FALSE(GetReportByRprName("KASA.RPR", false));
    EXPECT_FALSE(GetReportByRprName("YOK.RPR", true));

    std::unique_ptr<TKrvReportDesigner> Report = GetReportByRprName("KASA.RPR", true);
    ASSERT_TRUE(Report);
    EXPECT_EQ(db::guidText(Report->ReportId()), Ra);
    // The returned report is bound to the local database, not to the server it was fetched from.
    EXPECT_EQ(Report->FDBName, "DIVEROVIVI");
    EXPECT_EQ(Report->Cnn(), FSDM->DB);
    EXPECT_FALSE(Report->isNew());
    EXPECT_EQ(local("TITLE", Ra), "Kasa Raporu");
    EXPECT_EQ(local("SQL", Ra), "SELECT 5 AS K");
    EXPECT_EQ(count(*FSDM->dbKORVANA, "SELECT * FROM RT_REPORTS"), 1) << "the server keeps its one row";

    // With the server's row gone, the second call can succeed only through the local copy made by
    // the first.
    FSDM->dbKORVANA->execute("DELETE FROM RT_REPORTS");
    Report = GetReportByRprName("KASA.RPR", true);
    ASSERT_TRUE(Report);
    EXPECT_EQ(db::guidText(Report->ReportId()), Ra);
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_REPORTS"), 1);
}

TEST_F(ReportingToolMainTest, ShowReportByIdRefusesHiddenReportsAndReportsWithoutSql)
{
    FSDM->UserG = "RESEPSIYON";
    // The row is a category without SQL. Its rights row below has RIGHTS 0, which has to hide the
    // report inside it too.
    FSDM->DBSetup->execute(
        "INSERT INTO RT_REPORTS (REPORTID, GUID, MASTERGUID, TITLE, MODULEID, REPORTTYPE) VALUES (50, ?, '', "
        "'Kategori', 1, 0)",
        {CatX});
    insertReport(*FSDM->DBSetup, Ra, CatX, "Gizli kategoride", 1, "SELECT 1 AS A", {}, {}, 51);
    insertReport(*FSDM->DBSetup, Rb, "", "Gizli", 1, "SELECT 1 AS A", {}, {}, 52);
    insertReport(*FSDM->DBSetup, Rc, "", "Boş", 1, QVariant(), {}, {}, 53);
    FSDM->DBSetup->execute(
        "INSERT INTO RT_USERRIGHTS (USERCODE, RIGHTS, REPORTID) VALUES ('RESEPSIYON', 0, 50)");
    // Id 52 is hidden by its own row, while 53 may be seen but has no SQL, so it gets past the
    // rights check and meets the next refusal.
    FSDM->DBSetup->execute(
        "INSERT INTO RT_USERRIGHTS (USERCODE, RIGHTS, REPORTID) VALUES ('RESEPSIYON', 0, 52)");
    FSDM->DBSetup->execute(
        "INSERT INTO RT_USERRIGHTS (USERCODE, RIGHTS, REPORTID) VALUES ('RESEPSIYON', 1, 53)");

    for (const QString& Hidden : {Ra, Rb}) {
        ui.clearRecord();
        ShowReportById(Hidden);
        EXPECT_EQ(ui.messageTexts(), QStringList{"Bu raporu görme yetkiniz yok."}) << Hidden.toStdString();
    }
    ui.clearRecord();
    // Dropping the braces leaves the 36 characters of the GUID, here in lower case, and the report
    // must still be found.
    ShowReportById(Rc.mid(1, 36).toLower());
    EXPECT_EQ(ui.messageTexts(), QStringList{"Raporun Sql i yok!"}) << "any GUID form";
    // This group has no rights rows at all, and a missing row means the report may be seen.
    FSDM->UserG = "MUHASEBE";
    ui.clearRecord();
    QString Asked;
    testsupport::onNextModal([&](QWidget* Modal) {
        Asked = Modal->windowTitle();
        Modal->close();
    });
    ShowReportById(Rb, FSDM->DB, FSDM->DB);
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << "another group sees it";
    // The window that asks for the filters opened, so neither check stopped the report.
    EXPECT_EQ(Asked, "Raporu Yenile");
}

// The browsing window over the setup table: category X with reports A and B.
class ReportingToolBrowsingTest : public ReportingToolMainTest
{
protected:
    void SetUp() override
    {
        ReportingToolMainTest::SetUp();
        // Level 5 is above 4, so the browsing window shows its tree tab with the design commands.
        setLevel(5, "4");
        FSDM->DBSetup->execute(
            "INSERT INTO RT_REPORTS (REPORTID, GUID, MASTERGUID, TITLE, MODULEID, REPORTTYPE, "
            "ORDERNO) VALUES (7, ?, '', 'Kategori X', 1, 0, 0)",
            {CatX});
        // The ids are fixed because the rights test expects 8 for this report. Rapor B has no SQL
        // and serves the refusal test.
        insertReport(*FSDM->DBSetup, Ra, CatX, "Rapor A", 1, "SELECT 1 AS A", {}, {}, 8);
        insertReport(*FSDM->DBSetup, Rb, CatX, "Rapor B", 1, QVariant(), {}, {}, 9);
    }
    // Can be called again in a test: it then brings back the open window without reloading its
    // tree.
    TFReportingToolMain* show()
    {
        TFReportingToolMain::ShowReports(FSDM->DB, 1, "DIVEROVIVI", FSDM->DBSetup, "G1");
        return TFReportingToolMain::BrowsingInstance();
    }
    // Makes the node current, which is what the window's commands act on. A failed ASSERT leaves
    // this helper only, not the test.
    static void focus(TFReportingToolMain* Form, const QString& Guid)
    {
        QTreeWidgetItem* Node = Form->frmTree1->FindNodeByGuid(Guid);
        ASSERT_TRUE(Node);
        Form->frmTree1->TTree->setCurrentItem(Node);
    }
    static int nodeCount(const QTreeWidget* Tree)
    {
        int Count = 0;
        // The iterator visits nodes at each depth, so one category with two reports gives 3. It
        // takes a pointer to a non-const tree, hence the cast.
        for (QTreeWidgetItemIterator It(const_cast<QTreeWidget*>(Tree)); *It; ++It)
            ++Count;
        return Count;
    }
};

TEST_F(ReportingToolBrowsingTest, TheTreeLoadsOnceAndItsRightPanelIsHidden)
{
    TFReportingToolMain* Form = show();
    ASSERT_TRUE(Form);
    EXPECT_EQ(nodeCount(Form->frmTree1->TTree), 3);
    EXPECT_FALSE(Form->frmTree1->pnlRight->isVisibleTo(Form));
    EXPECT_EQ(Form->frmTree1->ATreeDeleteNode->text(), "Kategori Sil");
    EXPECT_TRUE(Form->RibbonButton(Tab::rTabTreeMain, "Rapor Ekle"));
    EXPECT_TRUE(Form->RibbonButton(Tab::rTabTreeMain, "Rapor Sil"));
    EXPECT_TRUE(Form->RibbonButton(Tab::rTabTreeMain, "Yetkilendirme"));
    // Written straight to the table so that the open tree does not know about it; a reload would
    // give 4 nodes.
    insertReport(*FSDM->DBSetup, Rc, CatX, "Rapor C", 1, "SELECT 2 AS B", {}, {}, 10);
    show();
    EXPECT_EQ(nodeCount(Form->frmTree1->TTree), 3) << "a second call does not reload";
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

// The ribbon with the keyboard alone: F10 enters it, the arrows walk it, Enter presses.
TEST_F(ReportingToolBrowsingTest, TheRibbonsCommandsRunFromTheKeyboard)
{
    TFReportingToolMain* Form = show();
    ASSERT_TRUE(Form);
    Form->activateWindow();
    // Key focus depends on an active window, so the test waits for it before it sends keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
    QTreeWidget* Tree = Form->frmTree1->TTree;
    focus(Form, CatX);
    Tree->setFocus();
    // Asks for the focused widget at each press, because F10, the arrows and Enter move the focus.
    const auto type = [](Qt::Key Key) {
        QWidget* Focused = QApplication::focusWidget();
        ASSERT_TRUE(Focused);
        QTest::keyClick(Focused, Key);
    };
    const auto focusedCaption = [] {
        auto* Button = qobject_cast<QToolButton*>(QApplication::focusWidget());
        return Button ? Button->text() : QString();
    };
    // Right until the focused button is Wanted (or the walk comes round again).
    const auto walkTo = [&](const auto& Wanted) {
        // The limit of 40 steps ends the walk when the wanted button never gets the focus.
        for (int Step = 0; Step < 40 && !Wanted(); ++Step)
            type(Qt::Key_Right);
        return Wanted();
    };

    type(Qt::Key_F10);
    EXPECT_EQ(focusedCaption(), "Raporla");
    type(Qt::Key_Right);
    ASSERT_EQ(focusedCaption(), "Rapor Ekle");
    // Counted just before Enter, so that the new node can be told from the ones already there.
    const int Before = nodeCount(Tree);
    type(Qt::Key_Return);
    EXPECT_EQ(nodeCount(Tree), Before + 1) << "Rapor Ekle ran";
    ASSERT_TRUE(Tree->viewport()->findChild<QLineEdit*>()) << "the new report's title editor is open";
    // Ends the title editor, which would otherwise take the keys that follow.
    QTest::keyClick(Tree->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
    // The new report became the current node. Collapsing is tested on the category, so that one is
    // chosen again, and the tree gets the focus back as the place F10 starts from.
    focus(Form, CatX);
    Tree->setFocus();

    // At its minimum width the tree design group is collapsed behind its drop-down.
    Form->resize(Form->minimumSizeHint().width(), Form->height());
    // Lets the layout react to the new width before the collapsed button is looked up.
    QApplication::processEvents();
    QGroupBox* TreeDesign = nullptr;
    for (QGroupBox* Group : Form->TabGroups(Tab::rTabTreeMain)->findChildren<QGroupBox*>())
        if (Group->title() == "Rapor Ağacı Tasarımı") TreeDesign = Group;
    ASSERT_TRUE(TreeDesign);
    QToolButton* DropDown = Form->Ribbon->collapsedButton(TreeDesign);
    ASSERT_TRUE(DropDown && DropDown->isVisible()) << "the group is collapsed";
    // The category has to be open beforehand, or the collapse checked below would prove nothing.
    ASSERT_TRUE(Form->frmTree1->FindNodeByGuid(CatX)->isExpanded());
    type(Qt::Key_F10);
    ASSERT_TRUE(walkTo([&] { return QApplication::focusWidget() == DropDown; }));
    type(Qt::Key_Return);
    ASSERT_TRUE(TreeDesign->isVisible()) << "Enter drops the group down";
    ASSERT_TRUE(walkTo([&] { return focusedCaption() == "Daralt"; }));
    type(Qt::Key_Return);
    // The command ran, its group closed again and the focus returned to the tree, so the keyboard
    // user is back where F10 was pressed.
    EXPECT_FALSE(Form->frmTree1->FindNodeByGuid(CatX)->isExpanded()) << "Daralt ran";
    EXPECT_FALSE(TreeDesign->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Tree) << "the focus is back on the tree";
}

TEST_F(ReportingToolBrowsingTest, AFailingTreeQueryShowsItsTextAndCreatesTheTables)
{
    FSDM->DBSetup->execute("DROP TABLE RT_REPORTS");
    TFReportingToolMain* Form = show();
    ASSERT_TRUE(Form);
    // Exactly one message: the failed query is reported once, and creating the tables adds none.
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts()[0].contains("RT_REPORTS")) << ui.messageTexts()[0].toStdString();
    EXPECT_TRUE(Form->isVisible()) << "the window still opens";
    EXPECT_EQ(nodeCount(Form->frmTree1->TTree), 0);
    // This query would fail if the table had not been created again.
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_REPORTS"), 0) << "DBBakim made the table";
}

TEST_F(ReportingToolBrowsingTest, RaporlaRunsOnlyReportsAndEnterNotWhileRenaming)
{
    TFReportingToolMain* Form = show();
    ASSERT_TRUE(Form);
    int Asked = 0;
    // Handles one window per call, so it is set just before each step that should open one; the
    // steps expected to open none leave it out.
    const auto closeNextFilterWindow = [&] {
        testsupport::onNextModal([&](QWidget* Modal) {
            EXPECT_EQ(Modal->windowTitle(), "Raporu Yenile");
            ++Asked;
            Modal->close();
        });
    };
    focus(Form, CatX);
    // No callback is set here, and the counter stays at 0 because the focused node is a category.
    Form->RaporlaClick();
    EXPECT_EQ(Asked, 0) << "a category runs nothing";
    focus(Form, Ra);
    closeNextFilterWindow();
    Form->btnRaporla->click();
    EXPECT_EQ(Asked, 1);
    focus(Form, Rb);
    Form->RaporlaClick();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Raporun Sql i yok!"});

    focus(Form, Ra);
    closeNextFilterWindow();
    QTest::keyClick(Form->frmTree1->TTree, Qt::Key_Return);
    EXPECT_EQ(Asked, 2) << "Enter on the tree";
    Form->frmTree1->ATreeRenameExecute();
    auto* Editor = Form->frmTree1->TTree->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(Editor) << "the title editor is open";
    Editor->setText("Rapor A2");
    // The same key runs a report when the tree has it. Inside the title editor it must stop there,
    // so the count remains 2 while the title is stored.
    QTest::keyClick(Editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Asked, 2) << "Enter ends the rename only";
    EXPECT_EQ(local("TITLE", Ra), "Rapor A2");
}

TEST_F(ReportingToolBrowsingTest, RightsOfTheFocusedReportAndItsEditedTitle)
{
    RegisterReportingLayer();
    TFReportingToolMain* Form = show();
    ASSERT_TRUE(Form);
    focus(Form, Ra);
    int RightsReportId = -1;
    testsupport::onNextModal([&](QWidget* Modal) {
        if (auto* Rights = qobject_cast<TFReportUserRights*>(Modal)) RightsReportId = Rights->ReportId();
        Modal->close();
    });
    // These tables are created in the main database before the rights form is opened.
    for (const char* Table : {"FORMLAR", "FORMDETAY", "USER", "USERD"})
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, Table), FSDM->DB);
    Form->YetkilendirmeClick();
    // The id is the REPORTID stored for Ra in the set-up, which shows that the focused node
    // reached the form.
    EXPECT_EQ(RightsReportId, 8);

    testsupport::onNextModal([&](QWidget* Modal) {
        auto* Design = qobject_cast<TFReportingToolMain*>(Modal);
        ASSERT_TRUE(Design);
        // Both windows work on the same designer object, which is how a title edited in the design
        // window shows up in the tree afterwards.
        EXPECT_EQ(Design->frmDesign1->Designer(), Form->frmTree1->Designer());
        Design->frmDesign1->txtReportTitle->setText("Rapor A'nın yeni adı");
        Design->close();
    });
    Form->RaporDuzenleClick();
    testsupport::flushDeferredDeletes();
    EXPECT_EQ(Form->frmTree1->FocusedNode()->text(TfrmTree::TTreeTITLE), "Rapor A'nın yeni adı");
}

// A new category exists in the tree before it has a row, and rights need the row's REPORTID. The
// command therefore stays disabled until the rename stores the category.
TEST_F(ReportingToolBrowsingTest, RightsOpenOnANewCategoryOnceItIsStoredAndNeverWithoutAnId)
{
    RegisterReportingLayer();
    for (const char* Table : {"FORMLAR", "FORMDETAY", "USER", "USERD"})
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, Table), FSDM->DB);
    TFReportingToolMain* Form = show();
    ASSERT_TRUE(Form);
    focus(Form, CatX);
    Form->frmTree1->ATreeNewNodeExecute();
    // Kept because the focus is taken away below and the node has to be found again.
    const QString Guid = TfrmTree::NodeGuid(Form->frmTree1->FocusedNode());
    EXPECT_FALSE(Form->AYetkilendirme->isEnabled());
    {
        // Lives only inside these braces, so it is gone before the last part of the test opens a
        // window on purpose.
        testsupport::NoModalExpected NoRightsForm;
        Form->YetkilendirmeClick(); // the new category has no row yet
        Form->frmTree1->TTree->setCurrentItem(nullptr);
        Form->YetkilendirmeClick(); // no node
        // Gives a window that was queued to open the chance to appear while it is still being
        // watched for.
        QApplication::processEvents();
    }
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_USERRIGHTS"), 0);

    focus(Form, Guid);
    Form->frmTree1->ATreeRenameExecute();
    auto* Editor = Form->frmTree1->TTree->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(Editor);
    Editor->setText("Yeni Kategori");
    QTest::keyClick(Editor, Qt::Key_Return);
    QApplication::processEvents();
    // The number comes from the table, so it is read back and not assumed; 0 would mean that no
    // row was stored.
    const int StoredId = local("REPORTID", Guid).toInt();
    ASSERT_GT(StoredId, 0);
    EXPECT_TRUE(Form->AYetkilendirme->isEnabled()) << "once the row is stored";
    int RightsReportId = -1;
    testsupport::onNextModal([&](QWidget* Modal) {
        if (auto* Rights = qobject_cast<TFReportUserRights*>(Modal)) RightsReportId = Rights->ReportId();
        Modal->close();
    });
    Form->YetkilendirmeClick();
    EXPECT_EQ(RightsReportId, StoredId);
}

TEST_F(ReportingToolBrowsingTest, TheDesignWindowsColumnCaptionAndDefaultOutput)
{
    auto Report = definition();
    // Binds the definition to the stored Rapor A, whose query has one column, so the design grid
    // has something to focus.
    Report->LoadReport(Ra, false);
    ASSERT_EQ(db::guidText(Report->ReportId()), Ra);
    bool Seen = false;
    testsupport::onNextModal([&](QWidget* Modal) {
        auto* Form = qobject_cast<TFReportingToolMain*>(Modal);
        ASSERT_TRUE(Form);
        // Closes the window from its destructor, so a failed ASSERT that leaves the callback early
        // still lets DesignReport return.
        struct TClose
        {
            QWidget* Window;
            ~TClose() { Window->close(); }
        } Close{Modal};
        Seen = true;
        grid::GridTableView* View = Form->frmDesign1->GridView();
        ASSERT_TRUE(View);
        ASSERT_GT(View->columns().count(), 0);
        View->setFocusedColumn(View->columns().at(0));
        grid::GridColumn* Column = View->focusedColumn();
        ASSERT_TRUE(Column);
        Form->edColCaption->setText("Tutar");
        // In Qt setText does not emit textEdited, the signal for typing by a user, so it is sent
        // by hand to reach the column.
        emit Form->edColCaption->textEdited("Tutar");
        EXPECT_EQ(Column->caption(), "Tutar");
        EXPECT_TRUE(Form->frmDesign1->ASaveReport->isEnabled()) << "the caption is a change";
        Form->DefaultOutputClick(int(TKrvReportTypes::tkrvRTExcel));
        EXPECT_EQ(Report->DefaultReportType(), TKrvReportTypes::tkrvRTExcel);
        // Opening the menu is what brings the check marks up to date, so its signal is sent
        // instead of showing the menu.
        emit Form->mnuDefaultOutput->aboutToShow();
        for (QAction* Item : Form->DefaultOutputGroup->actions())
            EXPECT_EQ(Item->isChecked(), Item->text() == "Excel") << Item->text().toStdString();
        EXPECT_TRUE(Form->RibbonButton(Tab::rTabDesign, "Kaydet"));
        EXPECT_TRUE(Form->RibbonButton(Tab::rTabGridTasarim, "Sola Taşı"));
        // Going to the other ribbon tab must leave the design page in place, since both tabs
        // belong to it.
        Form->Ribbon->setCurrentIndex(int(Tab::rTabGridTasarim));
        EXPECT_EQ(Form->PC->currentIndex(), 1);
    });
    TFReportingToolMain::DesignReport(Report.get(), "DIVEROVIVI");
    EXPECT_TRUE(Seen);
    testsupport::flushDeferredDeletes();
}

} // namespace
