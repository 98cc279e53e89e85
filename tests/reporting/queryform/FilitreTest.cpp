/*
 * Drives the query form as a user would and checks the files, messages and globals it leaves.
 * RaporuOku splits a report file into SQL, output type and layout and writes the layout to TSR;
 * RaporlaClick turns the form's rows into conditions and runs the statement on a three-row SATIS
 * table. ListOutputType, UserLevel, the connection's branch and the Filitre statements live
 * outside the form, so they can carry over between steps. Answers to dialogs, and handlers for
 * modal windows, must be in place before the click that opens them.
 */
#include "reporting/ReportToolFixture.h"

#include "core/DataModuleCreate.h"
#include "core/data/Config.h"
#include "core/settings/ConfigCache.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "platform/stop/SilentAbort.h"
#include "reporting/queryform/Filitre.h"
#include "reporting/queryform/FilitreSql.h"
#include "reporting/queryform/RaporTas.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/ui/FrameDesign.h"
#include "reporting/tool/ui/ReportingToolFilter.h"
#include "reporting/tool/ui/ReportingToolMain.h"
#include "support/ModalDriver.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <stdexcept>

namespace {

// A report over SATIS: SQL line, output type "3" (to a file) and a layout.
QStringList SalesReport(const QString& Sql = QStringLiteral("SELECT * FROM SATIS WHERE 1=1"),
                        const QString& Type = QStringLiteral(" 3 "))
{
    return {Sql, Type, QStringLiteral("                 SATIŞ LİSTESİ"),
            QStringLiteral(" Kodu   Tutar      Tarih"), QStringLiteral("{[KODU ] [>TUTAR:N ] [TARIH:D   ]}")};
}

TEST(RprFile, SplitsSqlTypeLayoutTitleAndFields)
{
    // One report file as lines and the parts expected from it. With hasType false the expected
    // type is 0, and the second line then counts among layoutLines.
    struct Case
    {
        const char* name;
        QStringList lines;
        bool perRecord;
        bool hasType;
        int type;
        int layoutLines;
        const char* title;
        QStringList fields;
    };
    // The second line is taken out of the layout only if it is a number, blanks allowed; "RAPORU"
    // stays and becomes the title. Fields come from lines in braces, unless perRecord lets each
    // layout line supply them. Markers with # never count as fields. The title keeps its leading
    // blanks at this stage.
    const Case cases[] = {
        {"numeric type line with blanks",
         SalesReport(),
         false,
         true,
         3,
         3,
         "                 SATIŞ LİSTESİ",
         {"KODU", "TUTAR", "TARIH"}},
        {"markers with # are no fields",
         {"SELECT 1", "1", "{[#SAYFA] [^KODU:N]}"},
         false,
         true,
         1,
         1,
         "",
         {"KODU"}},
        {"type line that is no number stays in the layout",
         {"SELECT 1", "RAPORU", "{[$TUTAR:N] [~ADI]}"},
         false,
         false,
         0,
         2,
         "RAPORU",
         {"TUTAR", "ADI"}},
        {"per-record layouts take fields from every line",
         {"SELECT 1", "7", "[KODU]", "[ADI]"},
         true,
         true,
         7,
         2,
         "",
         {"KODU", "ADI"}},
        {"without band lines there are no fields", {"SELECT 1", "0", "[KODU]"}, false, true, 0, 1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRprReport report = ReadRprReport(c.lines, c.perRecord);
        EXPECT_EQ(report.Sql, c.lines.first());
        EXPECT_EQ(report.HasOutputType, c.hasType);
        EXPECT_EQ(report.OutputType, c.type);
        EXPECT_EQ(report.Layout.size(), c.layoutLines);
        EXPECT_EQ(report.Title, QString::fromUtf8(c.title));
        EXPECT_EQ(report.Fields, c.fields);
        EXPECT_EQ(report.FieldDeclarations.isEmpty(), c.fields.isEmpty());
    }
}

TEST(RprFile, GroupingMovesTheCaretToTheGroupFieldOfTheLastBand)
{
    const QStringList layout{QStringLiteral("{[^ADI ] [KODU]}"), QStringLiteral("x"),
                             QStringLiteral("{[^ADI ] [KODU ] [>TUTAR:N]}")};
    const QStringList grouped = GroupedLayout(layout, QStringLiteral("KODU"));
    // Only the last band is regrouped; the first keeps its caret on ADI although it also holds
    // KODU.
    EXPECT_EQ(grouped[0], layout[0]);
    // The caret leaves ADI and goes to KODU, so a band never has two group fields.
    EXPECT_EQ(grouped[2], QStringLiteral("{[ADI ] [^KODU ] [>TUTAR:N]}"));
    // The first line is never taken for the band.
    EXPECT_EQ(GroupedLayout({QStringLiteral("{[KODU]}")}, QStringLiteral("KODU")),
              QStringList{QStringLiteral("{[KODU]}")});
}

// Gives each test a fresh form over SATIS. The rows are chosen so that filters separate them: A1
// costs 10 and belongs to branch 1, A2 costs 20 and B1 costs 30, both in branch 2.
class FilitreTest : public ReportToolFixture
{
protected:
    void SetUp() override
    {
        ReportToolFixture::SetUp();
        exec({QStringLiteral("CREATE TABLE SATIS (KODU NVARCHAR(10), ADI NVARCHAR(40), TUTAR FLOAT, "
                             "TARIH DATE, SUBEID INT)"),
              QStringLiteral("INSERT INTO SATIS VALUES ('A1', 'Ayşe', 10, '2024-01-05', 1)"),
              QStringLiteral("INSERT INTO SATIS VALUES ('A2', 'Ali', 20, '2024-01-06', 2)"),
              QStringLiteral("INSERT INTO SATIS VALUES ('B1', 'Berk', 30, '2024-01-07', 2)"),
              QStringLiteral("CREATE TABLE PTARIH (TARIH DATE)"),
              QStringLiteral("INSERT INTO PTARIH VALUES ('2024-01-31')")});
        // Reading a report changes this global, so it is put back before the form is created.
        ListOutputType = 0;
        UserLevel = 9;
        form = std::make_unique<TFFilitre>();
    }

    void TearDown() override
    {
        // The form goes first, while the base class still has its surroundings in place. The
        // branch is emptied so that it is not pinned into the forms of later tests.
        form.reset();
        FSDM->DB->eSUBEID.clear();
        ReportToolFixture::TearDown();
    }

    void writeReport(const QString& Name, const QStringList& Lines)
    {
        // The lines are written with CRLF ends and in UTF-8, without a line end after the last
        // one.
        folder.writeFile(QStringLiteral("RPR/") + Name, Lines.join(QStringLiteral("\r\n")).toUtf8());
    }

    void openReport(const QStringList& Lines = SalesReport())
    {
        // The file must be on disk before RaporuOku, which gets only the name and finds the folder
        // itself.
        writeReport(QStringLiteral("SATIS.RPR"), Lines);
        form->RaporAdi = QStringLiteral("SATIS.RPR");
        form->RaporuOku();
    }

    // Runs the report to a text file and gives its band lines.
    QStringList runToFile()
    {
        const QString out = folder.filePath(QStringLiteral("out.txt"));
        // An old output file would look like a fresh result. After the removal, a run that writes
        // nothing gives an empty list.
        QFile::remove(out);
        ui.answerFile(out);
        form->RaporlaClick();
        QStringList lines;
        LoadTextLines(out, lines);
        // Accepts a line only if it starts with a code of the table, after optional blanks and an
        // opening brace. Title, captions and rulers are thus left out, and the codes come back in
        // printed order.
        static const QRegularExpression code(QStringLiteral("^\\s*\\{?([AB][12])\\b"));
        QStringList codes;
        for (const QString& line : lines)
            if (const QRegularExpressionMatch m = code.match(line); m.hasMatch()) codes << m.captured(1);
        return codes;
    }

    std::unique_ptr<TFFilitre> form;
};

TEST_F(FilitreTest, ReadsTheReportFileIntoTheForm)
{
    // Set to another value, so that the 3 below can only come from the file.
    ListOutputType = 5;
    openReport();
    EXPECT_EQ(ListOutputType, 3);
    EXPECT_EQ(form->CiktiButtons->checkedId(), 3);
    // The title stands behind 17 blanks in the file, and the form gives it trimmed.
    EXPECT_EQ(form->TitleText(), QStringLiteral("SATIŞ LİSTESİ"));
    EXPECT_EQ(form->FieldList(), (QStringList{"KODU", "TUTAR", "TARIH"}));
    EXPECT_GE(form->TableCB[6]->findText(QStringLiteral("TARIH")), 0);
    EXPECT_GE(form->GruplaE->findText(QStringLiteral("KODU")), 0);
    EXPECT_EQ(Filitre::ReportSql, QStringLiteral("SELECT * FROM SATIS WHERE 1=1"));
    EXPECT_TRUE(form->MMTasarim->toPlainText().startsWith(Filitre::ReportSql));
    // The layout goes to Tsr without its SQL and type lines; a copy of the file to Rprs.
    QStringList layout;
    ASSERT_TRUE(LoadTextLines(folder.filePath(QStringLiteral("TSR/SATIS.RPR")), layout));
    EXPECT_EQ(layout, SalesReport().mid(2));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Rprs/SATIS.RPR"))));
    // The design button stays hidden for this text output.
    EXPECT_TRUE(form->BDizayn->isHidden());

    // A second line that is no number keeps the previous output type.
    openReport({QStringLiteral("SELECT * FROM SATIS WHERE 1=1"), QStringLiteral("RAPORU"),
                QStringLiteral("{[KODU]}")});
    EXPECT_EQ(ListOutputType, 3);
}

TEST_F(FilitreTest, FastReportOutputNeedsItsDesign)
{
    // Type 7 needs FR3/SATIS.FR3. While that file is missing, the form falls back to type 2.
    openReport(SalesReport(QStringLiteral("SELECT * FROM SATIS WHERE 1=1"), QStringLiteral("7")));
    EXPECT_EQ(ListOutputType, 2);
    EXPECT_TRUE(form->BDizayn->isHidden());
    folder.writeFile(QStringLiteral("FR3/SATIS.FR3"), "<Report/>");
    // The report is read again because the choice is made while reading; the small file written
    // above is enough for type 7 and the button.
    openReport(SalesReport(QStringLiteral("SELECT * FROM SATIS WHERE 1=1"), QStringLiteral("7")));
    EXPECT_EQ(ListOutputType, 7);
    EXPECT_FALSE(form->BDizayn->isHidden());
}

TEST_F(FilitreTest, MissingReportFileStops)
{
    form->RaporAdi = QStringLiteral("YOK.RPR");
    // The exception itself is silent, so the reason must already have been shown as a message.
    EXPECT_THROW(form->RaporuOku(), stop::SilentAbort);
    ASSERT_FALSE(ui.messageTexts().isEmpty());
    EXPECT_TRUE(ui.messageTexts().last().endsWith(QStringLiteral("YOK.RPR Rapor Dosyasi Bulunamadi")))
        << ui.messageTexts().last().toStdString();
}

TEST_F(FilitreTest, TypedConditionsFilterTheTextReport)
{
    openReport();
    // Each row alone lets too much through. A1 to A9 keeps A1 and A2, and the upper bound 15.5
    // then drops A2 with its 20, so A1 with 10 remains.
    form->TableCB[0]->setCurrentText(QStringLiteral("KODU"));
    form->EDeger[0]->setText(QStringLiteral("A1"));
    form->EDegerS[0]->setText(QStringLiteral("A9"));
    form->TableCB[1]->setCurrentText(QStringLiteral("TUTAR"));
    form->EDegerS[1]->setText(QStringLiteral("15,5"));
    EXPECT_EQ(runToFile(), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(ReportConditionsText, QStringLiteral(" Koşullar : KODU: A1 .. A9, TUTAR:  .. 15,5, "));
    // EkSQL keeps the finished condition with its outer parentheses, where the text engine picks
    // it up.
    EXPECT_EQ(form->EkSQL, QStringLiteral("(KODU   BETWEEN 'A1' AND 'A9'    AND  TUTAR   <= 15.5)"));
    // The text engine finds the form and its condition by name.
    EXPECT_EQ(FindApplicationWindow(QStringLiteral("FFilitre")), form.get());
}

TEST_F(FilitreTest, ATimeOutThatIsNoIntegerIsAConversionErrorNotAnEndlessWait)
{
    // The setting is a text where a number of time units is needed. The conversion error has to
    // come out of RaporlaClick as it is, not as a SilentAbort.
    WriteConfig(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"),
                QStringLiteral("beş dakika"));
    openReport();
    // No output is asked for: the statement never opens.
    EXPECT_THROW(form->RaporlaClick(), std::invalid_argument);
}

TEST_F(FilitreTest, BadEntriesShowTheirMessageAndNothingRuns)
{
    struct Case
    {
        const char* name;
        const char* field;
        const char* value;
        const char* extra;
        const char* message;
    };
    // Each message belongs to a different check: the type of a value, the shape of the free
    // condition, and the tables it may name.
    const Case cases[] = {
        {"condition in a number", "TUTAR", "1 OR 1=1", "", "Sayı bekleniyor: 1 OR 1=1"},
        {"second statement", "", "", "AND KODU='A1'; DROP TABLE SATIS",
         "Ek Koşullar tek bir koşul olmalıdır."},
        {"forbidden table in the free condition", "", "", "AND KODU IN (SELECT KODU FROM USERS)",
         "Bu tablolarla rapor alinamaz"},
    };
    openReport();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three inputs are set in each round, empty ones too, so nothing typed in the round
        // before can cause the error.
        form->TableCB[0]->setCurrentText(QString::fromLatin1(c.field));
        form->EDeger[0]->setText(QString::fromLatin1(c.value));
        form->EkWhere->setText(QString::fromLatin1(c.extra));
        EXPECT_THROW(form->RaporlaClick(), stop::SilentAbort);
        EXPECT_EQ(ui.messageTexts().last(), QString::fromUtf8(c.message));
    }
    // The table still answers with its 3 rows, so the DROP of the second case never reached the
    // database.
    EXPECT_EQ(open(QStringLiteral("SELECT COUNT(*) FROM SATIS"))->field(0).asInteger(), 3);
}

TEST_F(FilitreTest, ReportWithoutWhereRefusesConditions)
{
    openReport(SalesReport(QStringLiteral("SELECT * FROM SATIS")));
    form->TableCB[0]->setCurrentText(QStringLiteral("KODU"));
    form->EDeger[0]->setText(QStringLiteral("B"));
    EXPECT_THROW(form->RaporlaClick(), stop::SilentAbort);
    // Without conditions it runs unfiltered.
    form->EDeger[0]->clear();
    // Emptying the value is enough. KODU is still chosen in the row, but a row without values
    // makes no condition, and so no WHERE is needed.
    EXPECT_EQ(runToFile().size(), 3);
}

TEST_F(FilitreTest, BranchOfTheConnectionIsPinnedIntoTheFirstRow)
{
    // The branch must be set before the report is opened, because RaporuOku does the pinning.
    FSDM->DB->eSUBEID = QStringLiteral("2");
    openReport(SalesReport(QStringLiteral("SELECT * FROM SATIS WHERE SUBEID>0")));
    // The pinned row is locked so that the user cannot choose another field in place of SUBEID.
    EXPECT_FALSE(form->TableCB[0]->isEnabled());
    EXPECT_EQ(form->TableCB[0]->currentText(), QStringLiteral("SUBEID"));
    EXPECT_EQ(form->EDegerS[0]->text(), QStringLiteral("2"));
    EXPECT_TRUE(form->TableCB[1]->isEnabled());
    // The report's own SUBEID>0 would let all three rows through. The pinned 2 removes A1.
    EXPECT_EQ(runToFile(), (QStringList{"A2", "B1"}));
    // Reading the report again keeps the one pinned row.
    form->RaporuOku();
    // A second pinned copy would have locked row 1 as well.
    EXPECT_TRUE(form->TableCB[1]->isEnabled());
}

TEST_F(FilitreTest, GroupingPutsTheFieldInTheLayoutAndInFrontOfTheOrder)
{
    openReport();
    form->GruplaE->setCurrentText(QStringLiteral("KODU"));
    form->OrderByEdit->setCurrentText(QStringLiteral("TUTAR DESC"));
    // Builds the statement and the layout without running the report, so no output file has to be
    // answered.
    form->BuildConditions();
    // The group field is written into the order box itself, joined by a comma without a blank,
    // while the statement has a blank after the comma.
    EXPECT_EQ(form->OrderByEdit->currentText(), QStringLiteral("KODU,TUTAR DESC"));
    EXPECT_TRUE(Filitre::WorkingSql.endsWith(QStringLiteral(" ORDER BY KODU, TUTAR DESC")))
        << Filitre::WorkingSql.toStdString();
    QStringList layout;
    ASSERT_TRUE(LoadTextLines(folder.filePath(QStringLiteral("TSR/SATIS.RPR")), layout));
    // The stored layout is rewritten with the caret on KODU, which is how the text engine learns
    // of the group; the line count below shows that no line was added or lost.
    EXPECT_EQ(layout.last(), QStringLiteral("{[^KODU ] [>TUTAR:N ] [TARIH:D   ]}"));
    EXPECT_EQ(layout.size(), 3);
}

TEST_F(FilitreTest, ArrowKeysStepDatesAndLookUpValues)
{
    openReport();
    form->TableCB[2]->setCurrentText(QStringLiteral("TARIH"));
    form->EDeger[2]->setText(QStringLiteral("31.12.2023"));
    // The event is sent straight to the edit and handled before sendEvent returns, so the text can
    // be checked at once.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(form->EDeger[2], &down);
    // Down means the next day, here across the end of a year. The label beside it repeats the date
    // with its weekday.
    EXPECT_EQ(form->EDeger[2]->text(), QStringLiteral("01.01.2024"));
    EXPECT_EQ(form->EDegerAdi[2]->text(), QStringLiteral("01.01.2024 Pazartesi"));

    form->TableCB[3]->setCurrentText(QStringLiteral("KODU"));
    form->EDegerS[3]->setText(QStringLiteral("A2"));
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(form->EDegerS[3], &up);
    // For a field that is no date the arrows walk through the values of the table: Up goes from A2
    // to A1, Down back again. The label shows the ADI of the value found.
    EXPECT_EQ(form->EDegerS[3]->text(), QStringLiteral("A1"));
    EXPECT_EQ(form->EDegerSAdi[3]->text(), QStringLiteral("Ayşe"));
    QApplication::sendEvent(form->EDegerS[3], &down);
    EXPECT_EQ(form->EDegerS[3]->text(), QStringLiteral("A2"));
    // Another key clears the name.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(form->EDegerS[3], &other);
    EXPECT_TRUE(form->EDegerSAdi[3]->text().isEmpty());
}

TEST_F(FilitreTest, DesignPageSavesTheFileAndNeedsTheCounterCodeWhenLocked)
{
    openReport();
    WriteConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Raporlama Sistemi Sifreli"),
                QStringLiteral("1"));
    // The cancelled code dialog is what makes the form refuse the page.
    ui.cancelInput();
    {
        // The page is changed with signals blocked, so PCChange does not run yet. It is called
        // directly below, because its exception must reach EXPECT_THROW and may not travel through
        // Qt's signal delivery.
        QSignalBlocker block(form->PC);
        form->PC->setCurrentIndex(1);
    }
    EXPECT_THROW(form->PCChange(), stop::SilentAbort);
    // A refused user is put back on the first page.
    EXPECT_EQ(form->PC->currentIndex(), 0);
    EXPECT_EQ(ui.messageTexts().last(), QStringLiteral("Yetkili Değilsiniz. Bu Modulu Kullanamazsınız..."));

    WriteConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Raporlama Sistemi Sifreli"),
                QStringLiteral("0"));
    // With the lock off, the change of page goes through the normal signal. The run button turns
    // into a save button, as its caption shows.
    form->PC->setCurrentIndex(1);
    EXPECT_EQ(form->Raporla->text(), QStringLiteral("Kayde&t"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SATIS.RPR"));
    QStringList lines = SalesReport();
    // The new statement leaves out B1, so the run at the end shows whether the edited text is
    // really in use.
    lines[0] = QStringLiteral("SELECT * FROM SATIS WHERE KODU<>'B1'");
    form->MMTasarim->setPlainText(lines.join(u'\n'));
    ui.answerYes();
    // On this page the same click saves the text after the yes and returns to the first page; it
    // does not run the report.
    form->RaporlaClick();
    EXPECT_EQ(Filitre::ReportSql, lines[0]);
    EXPECT_EQ(form->PC->currentIndex(), 0);
    EXPECT_EQ(runToFile(), (QStringList{"A1", "A2"}));
}

TEST_F(FilitreTest, MenuFileGetsTheReportUnderItsTitle)
{
    // The global menu path is pointed into the temporary folder. The file does not exist yet, only
    // its folder is made.
    MenuFileName = folder.filePath(QStringLiteral("MNU/HOTEL.MNU"));
    QDir().mkpath(folder.filePath(QStringLiteral("MNU")));
    openReport();
    ui.answerYes();
    form->BitBtn1Click();
    QStringList menu;
    ASSERT_TRUE(LoadTextLines(MenuFileName, menu));
    // An entry is the trimmed title, an equals sign and the report's file name.
    EXPECT_EQ(menu, QStringList{QStringLiteral("SATIŞ LİSTESİ=SATIS.RPR")});
}

TEST_F(FilitreTest, DesignerShowsItsTextThroughTheRegisteredQueryForm)
{
    // The designer creates the query form by its registered class name, so the class must be known
    // before the click.
    RegisterWindowClass<TFFilitre>(QStringLiteral("TFFilitre"));
    // The fixture's own form is dropped, so the window seen below can only be the one the designer
    // opens.
    form.reset();
    // Emptied so that the check at the end proves that the designer set it.
    FSDM->User.clear();
    TFRaporTas designer;
    designer.MM->setPlainText(SalesReport().join(u'\n'));
    QStringList seen;
    // Must be installed before the click: the modal window keeps N3RaporuGster1Click from
    // returning until the handler closes it.
    testsupport::onNextModal([&seen](QWidget* Modal) {
        auto* query = qobject_cast<TFFilitre*>(Modal);
        if (query) seen << query->RaporAdi << query->FieldList();
        Modal->close();
    });
    designer.N3RaporuGster1Click();
    EXPECT_EQ(seen, (QStringList{"Rapor", "KODU", "TUTAR", "TARIH"}));
    EXPECT_EQ(FSDM->User, QStringLiteral("Rapor"));
    // The text is stored under the name Rapor, without an extension, for the query form to read.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("RPR/Rapor"))));
}

} // namespace

TEST_F(FilitreTest, NewFormatDesignsTheFileInTheToolOrRunsTheStoredReport)
{
    openReport();
    QString designed;
    // The window is closed even if it is not the expected tool or has no designer. The name then
    // stays empty and the check below fails, but the test does not hang.
    testsupport::onNextModal([&designed](QWidget* Modal) {
        if (auto* tool = qobject_cast<TFReportingToolMain*>(Modal))
            if (TKrvReportDesigner* report = tool->frmDesign1->Designer()) designed = report->RprName();
        Modal->close();
    });
    form->btnNewReportStyleClick();
    EXPECT_EQ(designed, QStringLiteral("SATIS.RPR")) << "no stored report: the file is designed in the tool";

    // The new row carries the same RPRNAME as the open file and the current module, which makes
    // the next click take the stored report.
    FSDM->DBSetup->execute(
        QStringLiteral("INSERT INTO RT_REPORTS (GUID, MASTERGUID, TITLE, MODULEID, SQL, "
                       "REPORTTYPE, RPRNAME) VALUES (?, '', 'Satış', ?, 'SELECT 1 AS A', 1, "
                       "'SATIS.RPR')"),
        {QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"), ModuleId});
    bool filterShown = false;
    // The first handler served one window only, so the second click needs its own. The cast tells
    // the filter window from the design tool.
    testsupport::onNextModal([&filterShown](QWidget* Modal) {
        filterShown = qobject_cast<TFReportingToolFilter*>(Modal) != nullptr;
        Modal->close();
    });
    form->btnNewReportStyleClick();
    EXPECT_TRUE(filterShown) << "a stored report runs by its id through the filter window";
}
