/*
 * Tests the report designer, where a text editor holds an SQL statement on its first line and a
 * printed layout below it. Running the statement fills a grid, and the grid's columns in turn give
 * the layout lines, the exports and the saved view. The fixture makes a one-row SATIS table and a
 * LOG table for audit rows, and creates a fresh designer for each test. Other tests cover the
 * field chooser that writes the statement and the functions that translate a layout without moving
 * its columns. Message, question and file dialogs are answered from a queue filled before the
 * command runs.
 */
#include "reporting/RecordedDocumentOpener.h"
#include "reporting/ReportingFixture.h"

#include "core/data/Config.h"
#include "core/state/ProgramGlobals.h"
#include "forms/dialogs/AlanSec.h"
#include "platform/db/ConnectionString.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ini/IniFile.h"
#include "platform/stop/SilentAbort.h"
#include "reporting/queryform/RaporTas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <stdexcept>

namespace {

class RaporTasTest : public ReportingFixture
{
protected:
    void SetUp() override
    {
        ReportingFixture::SetUp();
        // TABLE and USER are reserved words in SQL, so these two columns need brackets here and in
        // each query that names them.
        exec({QStringLiteral(
                  "CREATE TABLE LOG (LOGID INTEGER PRIMARY KEY AUTOINCREMENT, TARIH DATE, SAAT NVARCHAR(8), "
                  "[TABLE] NVARCHAR(50), [USER] NVARCHAR(50), ISLEM NVARCHAR(25), KAYITNO NVARCHAR(20), "
                  "DEGISIKLIK NVARCHAR(100))"),
              QStringLiteral("CREATE TABLE SATIS (KODU NVARCHAR(10), ADI NVARCHAR(40), TUTAR FLOAT)"),
              QStringLiteral("INSERT INTO SATIS VALUES ('A1', 'Ayşe', 12.5)")});
        designer = std::make_unique<TFRaporTas>();
    }

    // The designer is destroyed before the base fixture takes down what the window was working
    // with.
    void TearDown() override
    {
        designer.reset();
        ReportingFixture::TearDown();
    }

    std::unique_ptr<TFRaporTas> designer;
};

TEST_F(RaporTasTest, TabLeavesTheReportTextWithoutTypingIntoIt)
{
    designer->show();
    QApplication::setActiveWindow(designer.get());
    // A widget has keyboard focus only in the active window, so the focus checks below mean
    // nothing until activation has happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(designer.get()));
    designer->MM->setPlainText(QStringLiteral("SELECT * FROM SATIS"));
    designer->MM->setFocus();
    ASSERT_TRUE(designer->MM->hasFocus());
    QTest::keyClick(designer->MM, Qt::Key_Tab);
    EXPECT_FALSE(designer->MM->hasFocus()) << "Tab moved on";
    EXPECT_EQ(designer->MM->toPlainText(), "SELECT * FROM SATIS");
}

TEST_F(RaporTasTest, ForbiddenStatementsAreRefused)
{
    // The middle statement is a plain SELECT, so for CONFIG even reading is refused. Each refusal
    // shows its message and then throws, which gives the count of 3.
    for (const char* sql : {"UPDATE FOLYOISL SET A=1", "SELECT * FROM CONFIG", "DELETE FROM PTARIH"}) {
        designer->MM->setPlainText(QString::fromLatin1(sql));
        EXPECT_THROW(designer->ASQLRunExecute(), stop::SilentAbort) << sql;
    }
    EXPECT_EQ(ui.messageTexts().count(QStringLiteral("Bu tablolarla bu islemler yapilamaz")), 3);
}

// A refusal or a database error ends in the handler the toolbar button ran,
// not in Qt's frames of the click: the window goes on working.
TEST_F(RaporTasTest, AFailingToolbarCommandEndsInItsHandlerAndTheWindowGoesOn)
{
    designer->show();
    // Clicks the real button instead of calling the command, so the exception takes the path
    // through the signal handler. The action is found by position, and the text check below stops
    // the test if the toolbar order changes.
    QWidget* run = designer->ToolBar1->widgetForAction(designer->ToolBar1->actions().at(2));
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(designer->ToolBar1->actions().at(2)->text(), QStringLiteral("SQL Çalıştır"));
    // Two different failures: a statement refused before it runs, and a table that the database
    // does not know.
    for (const char* sql : {"DELETE FROM PTARIH", "SELECT * FROM YOK_BOYLE_TABLO"}) {
        SCOPED_TRACE(sql);
        // Counting from here shows that each failure gives exactly one message, neither swallowed
        // nor reported twice.
        const qsizetype shown = ui.messageTexts().size();
        designer->MM->setPlainText(QString::fromLatin1(sql));
        EXPECT_NO_THROW(QTest::mouseClick(run, Qt::LeftButton));
        EXPECT_EQ(ui.messageTexts().size(), shown + 1);
    }
    EXPECT_EQ(ui.messageTexts().first(), QStringLiteral("Bu tablolarla bu islemler yapilamaz"));
    // A good statement after both failures must still list its one row.
    designer->MM->setPlainText(QStringLiteral("SELECT KODU, TUTAR FROM SATIS"));
    QTest::mouseClick(run, Qt::LeftButton);
    EXPECT_EQ(designer->RCLABEL->text(), QStringLiteral(" Listelenen  : 1"));
}

TEST_F(RaporTasTest, QueryRunsIntoTheGridAndLayoutFollowsItsColumns)
{
    designer->MM->setPlainText(QStringLiteral("SELECT KODU, TUTAR FROM SATIS"));
    designer->ASQLRunExecute();
    EXPECT_EQ(designer->RCLABEL->text(), QStringLiteral(" Listelenen  : 1"));
    EXPECT_EQ(designer->EBaslik->text(), QStringLiteral("SATIS Listesi"));
    grid::GridColumns& columns = designer->DBG->columns();
    // Width 200 is expected to give 20 characters. Width 40 would give only 4 at that rate, but
    // the field text [$TUTAR:N] needs 10, so the column becomes 10 wide.
    columns.byFieldName(QStringLiteral("KODU"))->setWidth(200);
    columns.byFieldName(QStringLiteral("TUTAR"))->setWidth(40);
    const QStringList lines = designer->TemplateLines();
    // The bracketed field fills its column exactly: "[KODU", 14 spaces and "]" make 20 characters.
    // The last three template lines are captions, dashes and fields, and they must agree on these
    // widths.
    EXPECT_EQ(lines.last(), QStringLiteral("{ [KODU") + QString(14, u' ') + QStringLiteral("] [$TUTAR:N]}"));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral(" ") + QString(20, u'-') + u' ' + QString(10, u'-'));
    EXPECT_EQ(lines[lines.size() - 3],
              QStringLiteral(" KODU") + QString(16, u' ') + QStringLiteral(" TUTAR     "))
        << "the captions the grid shows, padded to their columns";
    designer->TasarmHazrla1Click();
    // The statement keeps the first line and the template lines follow it, hence 1 + lines.size().
    EXPECT_EQ(designer->MM->blockCount(), 1 + lines.size());
}

TEST_F(RaporTasTest, ExecutedStatementsGetTheirAuditRow)
{
    designer->MM->setPlainText(QStringLiteral("UPDATE SATIS SET ADI='x' WHERE KODU='A1'"));
    designer->ASQLRunExecute();
    // The audit row carries the fixed word SQL in its table column, not the name of the table that
    // was changed.
    db::Dataset* log = open(QStringLiteral("SELECT [TABLE], ISLEM, DEGISIKLIK FROM LOG"));
    ASSERT_EQ(log->recordCount(), 1);
    EXPECT_EQ(log->field(0).asString(), QStringLiteral("SQL"));
    EXPECT_EQ(log->field(1).asString(), QStringLiteral("UPDDEL"));
    EXPECT_TRUE(ui.messageTexts().contains(QStringLiteral("İşlem Başarıyla Tamamlandı")));
}

TEST_F(RaporTasTest, FieldChooserWritesTheSelect)
{
    designer->TableCBDropDown();
    designer->tableCB->setCurrentText(QStringLiteral("SATIS"));
    TFAlanSec chooser(nullptr, designer.get());
    chooser.FormShow();
    ASSERT_EQ(chooser.SrcList->count(), 3);
    // Selected in reverse on purpose: the chosen list still comes out as KODU, TUTAR, in the order
    // of the source list. ADI is the one field left behind.
    chooser.SrcList->item(2)->setSelected(true);
    chooser.SrcList->item(0)->setSelected(true);
    chooser.IncludeBtnClick();
    EXPECT_EQ(chooser.SrcList->count(), 1);
    // Moving the last chosen field down leaves the list as it is.
    chooser.SetItem(chooser.DstList, 1);
    chooser.DownBtnClick();
    EXPECT_EQ(chooser.DstList->item(1)->text(), QStringLiteral("TUTAR"));
    // TUTAR is still the selected item after the move that did nothing, so it goes up to the
    // front. This is why the statement below reads TUTAR,KODU.
    chooser.UpBtnClick();
    EXPECT_EQ(chooser.DstList->item(0)->text(), QStringLiteral("TUTAR"));
    chooser.cbSiralama->setCurrentText(QStringLiteral("KODU"));
    chooser.OKBtnClick();
    // WHERE 1=1 is written even when there is no condition. The statement arrives in the designer
    // because the chooser was given a pointer to it.
    EXPECT_EQ(designer->SqlLine(), QStringLiteral("SELECT TUTAR,KODU  FROM SATIS WHERE 1=1  ORDER BY KODU"));
    // With Hepsi checked a star replaces the chosen fields, while the sort order stays.
    chooser.Hepsi->setChecked(true);
    EXPECT_EQ(chooser.SelectText(QStringLiteral("SATIS")),
              QStringLiteral("SELECT * FROM SATIS WHERE 1=1  ORDER BY KODU"));
    // A table outside the catalog's list reads no fields.
    EXPECT_TRUE(designer->TableFields(QStringLiteral("SATIS; DROP TABLE SATIS")).isEmpty());
}

TEST(LayoutTranslation, CaptionsTitleAndHeaderWordsKeepTheirColumns)
{
    // KODU is in the dictionary as a trap: if a field name were ever passed to the translator, it
    // would come back changed and appear in asked.
    const QMap<QString, QString> english{{"Kodu", "Code"},  {"Tutar", "Total"},
                                         {"Otel", "Inn"},   {"SATIŞ LİSTESİ", "SALES LIST"},
                                         {"Tarih", "Date"}, {"KODU", "CODE"}};
    QStringList asked;
    // Text without an entry is its own translation, and the result is fitted to the length of the
    // text it replaces, trailing spaces included.
    const auto translate = [&](const QString& Text) {
        asked << Text.trimmed();
        return FitTranslation(english.value(Text.trimmed(), Text.trimmed()), Text);
    };
    // The dashed line is the landmark. The captions stand right above it, title and header words
    // further up, and the field line below it; the first line is the statement and must not be
    // touched.
    const QStringList layout{QStringLiteral("SELECT KODU FROM T"),
                             QStringLiteral("Korvana Otel"),
                             QStringLiteral("[BUGUN] Tarih"),
                             QStringLiteral("      SATIŞ LİSTESİ"),
                             QString(),
                             QStringLiteral(" Kodu   Tutar"),
                             QStringLiteral(" ------ -----"),
                             QStringLiteral("{[KODU ] [>TUTAR]}")};
    const QStringList lines = TranslateLayoutTexts(layout, translate);
    EXPECT_EQ(lines[0], layout[0]);
    // Single words are translated here: "Otel" becomes "Inn " with a space to keep four
    // characters, and Korvana stays because it has no entry.
    EXPECT_EQ(lines[1], QStringLiteral("Korvana Inn "));
    // The bracketed field passes through unchanged, and only the word beside it is translated.
    EXPECT_EQ(lines[2], QStringLiteral("[BUGUN] Date "));
    // The title is translated as one phrase, not word by word. Its 10 characters are padded to the
    // 13 of the original, and it is expected to start after 9 spaces instead of 6.
    EXPECT_EQ(lines[3], QString(9, u' ') + QStringLiteral("SALES LIST   "));
    // The dashes set the columns, 6 and 5 wide. "Code" is padded to 6 and "Total" fills 5, so
    // Total starts where Tutar did.
    EXPECT_EQ(lines[5], QStringLiteral(" Code   Total"));
    EXPECT_EQ(lines.mid(6), layout.mid(6));
    EXPECT_FALSE(asked.contains(QStringLiteral("KODU")));
    // Nothing happens without a caption line.
    EXPECT_EQ(TranslateLayoutTexts({QStringLiteral("SQL"), QString(), QStringLiteral("----")}, translate),
              (QStringList{QStringLiteral("SQL"), QString(), QStringLiteral("----")}));
}

TEST(LayoutTranslation, TranslationsFitTheTextsLength)
{
    // Shorter text is padded and longer text is cut, so what follows on the line keeps its place.
    EXPECT_EQ(FitTranslation(QStringLiteral("ABC"), QStringLiteral("ABCDEF")), QStringLiteral("ABC   "));
    EXPECT_EQ(FitTranslation(QStringLiteral("ABCDEFGH"), QStringLiteral("ABC")), QStringLiteral("ABC"));
    // Padding stops at 20 characters, even though the replaced text has 30.
    EXPECT_EQ(FitTranslation(QStringLiteral("AB"), QString(30, u'x')).size(), 20);
}

TEST_F(RaporTasTest, EnglishTranslationsAreStoredOnceAndUpdated)
{
    // The hook that runs before connecting is cleared first, so it cannot interfere with the
    // connection string set next.
    FSDM->DBSetup->setBeforeConnect({});
    FSDM->DBSetup->setConnectionString(
        db::ConnectionString::jetFile(folder.filePath(QStringLiteral("DB/DIVEROVIVI.db"))));
    FSDM->DBSetup->execute(
        QStringLiteral("CREATE TABLE LANGSENT (LANGSENTID INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "FORMNAME NVARCHAR(50), COMPNAME NVARCHAR(50), LANGSENT NVARCHAR(500))"));
    FSDM->DBSetup->execute(QStringLiteral(
        "CREATE TABLE LANGSENTD (LANGSENTDID INTEGER PRIMARY KEY AUTOINCREMENT, LANGSENTID INTEGER, "
        "LANGCODE NVARCHAR(3), TRANSLATION NVARCHAR(500), CTYPE INTEGER, TRANSLATED BIT)"));
    // The same sentence is stored twice with different translations. The second call must update
    // the first row: another EN row would appear in the join below and break the count of 1.
    StoreEnglishTranslation(QStringLiteral("SATIS LISTESI"), QStringLiteral("SALE LIST"));
    StoreEnglishTranslation(QStringLiteral("SATIS LISTESI"), QStringLiteral("SALES LIST"));
    const db::ResultSet rows = FSDM->DBSetup->query(
        QStringLiteral("SELECT S.LANGSENT, S.FORMNAME, D.TRANSLATION, D.TRANSLATED FROM LANGSENT S "
                       "JOIN LANGSENTD D ON D.LANGSENTID = S.LANGSENTID WHERE D.LANGCODE = 'EN'"));
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0].toString(), QStringLiteral("SATIS LISTESI"));
    // A null and an empty form name both pass, because a null value converts to an empty string
    // here.
    EXPECT_EQ(rows.rows[0][1].toString(), QString());
    EXPECT_EQ(rows.rows[0][2].toString(), QStringLiteral("SALES LIST"));
    EXPECT_EQ(rows.rows[0][3].toInt(), 1);
}

TEST_F(RaporTasTest, SavedViewRoundTripsTheSqlAndTheGridView)
{
    designer->MM->setPlainText(QStringLiteral("SELECT KODU, TUTAR FROM SATIS"));
    designer->ASQLRunExecute();
    // An unusual width, so that finding 123 again after loading cannot be a default.
    designer->DBG->columns().byFieldName(QStringLiteral("TUTAR"))->setWidth(123);
    designer->EBaslik->setText(QStringLiteral("Satışlar"));
    // Answers the question asked by the first save. The file is then named after the title and put
    // into RprX.
    ui.answerYes();
    designer->AKaydetExecute();
    const QString file = folder.filePath(QStringLiteral("RprX/Satışlar"));
    ASSERT_TRUE(QFileInfo::exists(file));
    // The saved view is an ini file with the statement under its SQL key, so it can be checked
    // without the designer.
    EXPECT_EQ(
        ini::IniFile(file).readString(QStringLiteral("Rapor Tasarim"), QStringLiteral("SQL"), QString()),
        QStringLiteral("SELECT KODU, TUTAR FROM SATIS"));
    // Saving again asks before overwriting.
    ui.answerYes().answerNo();
    designer->AKaydetExecute();

    // A second designer shares no state with the first, so statement, width and title can only
    // have come from the file.
    TFRaporTas second;
    ui.answerFile(file);
    second.AYukleExecute();
    EXPECT_EQ(second.SqlLine(), QStringLiteral("SELECT KODU, TUTAR FROM SATIS"));
    EXPECT_EQ(second.DBG->columns().byFieldName(QStringLiteral("TUTAR"))->width(), 123);
    EXPECT_EQ(second.EBaslik->text(), QStringLiteral("Satışlar"));
}

TEST_F(RaporTasTest, SavedViewTitleMustBeAPlainFileName)
{
    designer->MM->setPlainText(QStringLiteral("SELECT KODU FROM SATIS"));
    designer->EBaslik->clear();
    EXPECT_THROW(designer->AKaydetExecute(), stop::SilentAbort);
    EXPECT_EQ(ui.messageTexts().last(), QStringLiteral("Lütfen Rapor Adını/Başlığını Giriniz"));
    // Joined to the RprX folder, this title would lead one level up, to Satış directly in the test
    // folder. That is the path checked for absence below.
    designer->EBaslik->setText(QStringLiteral("../Satış"));
    EXPECT_ANY_THROW(designer->AKaydetExecute());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Satış"))));
}

TEST_F(RaporTasTest, GridExportsAreNamedAfterTheCaptionAndOpenedLater)
{
    RecordedDocumentOpener recorder;
    // A reference, not a copy, so that the wait loop below sees the list grow.
    const QStringList& opened = recorder.opened;
    designer->MM->setPlainText(QStringLiteral("SELECT KODU, TUTAR FROM SATIS"));
    designer->ASQLRunExecute();
    designer->AExceleGonderExecute();
    designer->HTMLGonderExecute();
    designer->WordeGonderExecute();
    // The files must exist as soon as the commands return. Only the opening is put off, and no
    // events have been processed up to this point.
    for (const char* name : {"Rapor Tasarim.xlsx", "Rapor Tasarim.html", "Rapor Tasarim.txt"})
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(QString::fromLatin1(name)))) << name;
    QElapsedTimer wait;
    wait.start();
    // Opening happens from the event loop, so events are processed until three documents have
    // arrived. After 3 seconds the loop gives up, and the comparison of names fails instead of the
    // test hanging.
    while (opened.size() < 3 && wait.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QStringList names;
    for (const QString& File : opened)
        names << QFileInfo(File).fileName();
    EXPECT_EQ(names, (QStringList{"Rapor Tasarim.xlsx", "Rapor Tasarim.html", "Rapor Tasarim.txt"}));
}

TEST_F(RaporTasTest, EditMenuCommands)
{
    designer->MM->setPlainText(QStringLiteral("select a,\nb from t\nrest"));
    QTextCursor cursor = designer->MM->textCursor();
    cursor.setPosition(0);
    // Position 14 lies inside the second line: nine characters and a line break come before "b
    // fr". A partly selected line is joined whole, and "rest", which the selection does not reach,
    // stays on its own line.
    cursor.setPosition(14, QTextCursor::KeepAnchor);
    designer->MM->setTextCursor(cursor);
    designer->SeiliSatrlarBirletir1Click();
    EXPECT_EQ(designer->MM->toPlainText(), QStringLiteral("select a, b from t\nrest"));
    cursor = designer->MM->textCursor();
    cursor.setPosition(0);
    // Covers "select a" without the comma, so only these eight characters change to capitals.
    // SqlLine then returns the first line alone, without "rest".
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    designer->MM->setTextCursor(cursor);
    designer->SeiliSatrlarBykHarfeevir1Click();
    EXPECT_EQ(designer->SqlLine(), QStringLiteral("SELECT A, b from t"));

    // Editing the list needs a level above 6 and the main password.
    UserLevel = 6;
    // Caught by hand because both the exception and its text are checked; ADD_FAILURE reports the
    // case where nothing is thrown.
    try {
        designer->ListeyiEditEt1Click();
        ADD_FAILURE() << "level 6 may not edit the list";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Yetki Seviyeni Yetersiz !"));
    }
    // A refused command must not leave its menu entry checked.
    EXPECT_FALSE(designer->ListeyiEditEt1->isChecked());
    UserLevel = 9;
    // The command is a toggle: the first click turns editing on and the second turns it off, with
    // an answer queued for each.
    ui.answerText(QString());
    designer->ListeyiEditEt1Click();
    EXPECT_TRUE(designer->DBG->editing());
    EXPECT_TRUE(designer->ListeyiEditEt1->isChecked());
    ui.answerText(QString());
    designer->ListeyiEditEt1Click();
    EXPECT_FALSE(designer->DBG->editing());
    // The level is a program global, so it is put back for the tests that follow.
    UserLevel = 0;

    // The file has CR LF line ends, but the editor keeps lines as blocks and returns them joined
    // by a single newline. Loading is also expected to set a fixed-pitch font, which the layout
    // columns need in order to line up.
    ui.answerFile(folder.writeFile(QStringLiteral("Rpr/LISTE.RPR"), "SELECT * FROM SATIS\r\n{[KODU]}"));
    designer->RaporuYkle1Click();
    EXPECT_EQ(designer->MM->toPlainText(), QStringLiteral("SELECT * FROM SATIS\n{[KODU]}"));
    EXPECT_EQ(designer->MM->font().family(), QStringLiteral("Lucida Console"));
}

} // namespace
