/*
 * Checks the output side of a list form: the rules for export file names and paper sizes, and
 * which report chooser printing calls. The choosers are function hooks in the global
 * ListFormOutput(); the fixture replaces them with lambdas that note their call and check what
 * they are given. The tests steer the choice with configuration keys that begin with a class or
 * object name, then call AYazdirExecute(). Small list classes over the table KISI provide the
 * different class names and, in one case, a balance data set.
 */
#include "RouterFixture.h"

#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "forms/base/FormFactory.h"
#include "forms/base/ListFormOutput.h"
#include "forms/list/ListOutputRules.h"
#include "forms/list/StdDev.h"
#include "platform/grid/view/GridTableView.h"

#include <QDir>

namespace {

class TFPrintKisiler : public TFStdDev
{
    Q_OBJECT

public:
    explicit TFPrintKisiler(QWidget* owner = nullptr) : TFStdDev(owner)
    {
        setObjectName(QStringLiteral("FPrintKisiler"));
        setWindowTitle(QStringLiteral("Kişiler/Liste"));
        tDBG->eTableName = QStringLiteral("KISI");
        tDBG->eOrder = QStringLiteral("KISIID");
    }
};

// Differs from its base in nothing but the class name, which is all the class name key needs.
// Q_OBJECT matters here: without it the meta object would report the name of the base class.
class TFPrintOdalar : public TFPrintKisiler
{
    Q_OBJECT

public:
    using TFPrintKisiler::TFPrintKisiler;
};

// A list with a balance data set of its own.
class TFPrintCariler : public TFPrintKisiler
{
    Q_OBJECT

public:
    explicit TFPrintCariler(QWidget* owner = nullptr)
        : TFPrintKisiler(owner), QBAKIYE(std::make_unique<TDDSet>(QStringLiteral("QBAKIYE")))
    {
    }
    // The form's own data set is compared first, without regard to case; other names go on to the
    // base class. The returned pointer remains owned by the form.
    db::Dataset* DataSetComponent(const QString& Name) const override
    {
        if (Name.compare(QBAKIYE->name(), Qt::CaseInsensitive) == 0) return QBAKIYE.get();
        return TFPrintKisiler::DataSetComponent(Name);
    }

    std::unique_ptr<TDDSet> QBAKIYE;
};

TEST(ListOutputRules, ExcelFileNameCutsTheCaptionAndReplacesSlashes)
{
    // Month and day are not padded and the number follows the day directly, so day 7 and number 42
    // read "742". The last argument chooses between xlsx and xls.
    EXPECT_EQ(ListExcelFileName(QStringLiteral("Kişiler/Liste"), QDate(2026, 3, 7), 42, true),
              QStringLiteral("Kişiler_Liste_2026_3_742.xlsx"));
    // The caption is cut to 25 characters, which here ends in the middle of a word: "Çok Uzun Bir
    // Pencere_Başl".
    EXPECT_EQ(ListExcelFileName(QStringLiteral("Çok Uzun Bir Pencere\\Başlığı Burada"), QDate(2026, 12, 16),
                                5, false),
              QStringLiteral("Çok Uzun Bir Pencere_Başl_2026_12_165.xls"));
    EXPECT_EQ(ListExportCaption(QStringLiteral("A/B\\C")), QStringLiteral("A_B_C"));
}

TEST(ListOutputRules, PaperTable)
{
    struct Case
    {
        const char* value;
        const char* width;
        const char* height;
        bool known;
        grid::PaperCode paper;
        int customWidth;
        int customHeight;
    };
    // "geniş" is no number and the height is empty, so the fifth case falls back to 210000 by
    // 297000. "B5" is not known: the function returns false and leaves the page with the Letter, 1
    // and 2 set before the call.
    for (const Case& c : {Case{"A4", "", "", true, grid::PaperCode::A4, 210000, 297000},
                          Case{"A5", "", "", true, grid::PaperCode::A5, 210000, 297000},
                          Case{"Letter", "", "", true, grid::PaperCode::Letter, 210000, 297000},
                          Case{"Custom", "100000", "150000", true, grid::PaperCode::Custom, 100000, 150000},
                          Case{"Custom", "geniş", "", true, grid::PaperCode::Custom, 210000, 297000},
                          Case{"B5", "", "", false, grid::PaperCode::Letter, 1, 2}}) {
        SCOPED_TRACE(c.value);
        grid::PageSettings page;
        // Start values that a case can be told apart from: a custom size of 1 by 2 still there
        // afterwards means that the page was not touched.
        page.paper = grid::PaperCode::Letter;
        page.customWidth = 1;
        page.customHeight = 2;
        EXPECT_EQ(ListPrintPaper(QString::fromLatin1(c.value), QString::fromUtf8(c.width),
                                 QString::fromLatin1(c.height), page),
                  c.known);
        EXPECT_EQ(page.paper, c.paper);
        // For the known fixed papers the custom size is not compared, so the measures in the A4,
        // A5 and Letter cases have no effect on the result.
        if (c.paper == grid::PaperCode::Custom || !c.known) {
            EXPECT_EQ(page.customWidth, c.customWidth);
            EXPECT_EQ(page.customHeight, c.customHeight);
        }
    }
}

class StdDevPrintTest : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        CacheConfigValue("Sistem", "Standart Ekran Boyutu %70 den kucukse buyut", "0");
        FSDM->DB->execute("CREATE TABLE KISI (KISIID INT PRIMARY KEY, ADI NVARCHAR(20))");
        // Three rows, which is where the counter text "1 / 3" further down comes from.
        for (int i = 1; i <= 3; ++i)
            FSDM->DB->execute("INSERT INTO KISI VALUES (?, ?)", {i, QStringLiteral("Ad%1").arg(i)});
        RegisterWindowClass<TFPrintKisiler>(QStringLiteral("TFPrintKisiler"));
        RegisterWindowClass<TFPrintOdalar>(QStringLiteral("TFPrintOdalar"));
        RegisterWindowClass<TFPrintCariler>(QStringLiteral("TFPrintCariler"));
        // Saved before the hooks are replaced, so that TearDown() can put them back.
        saved = ListFormOutput();
        ListFormOutput().ShowDatabaseReportChooser = [this](const QString& ClassName, QWidget*,
                                                            db::Dataset* tFR, db::Dataset*, db::Dataset*) {
            calls << QStringLiteral("db:") + ClassName;
            EXPECT_TRUE(tFR && tFR->isActive());
        };
        // Printing must hand over an existing folder, the list's data set and a grid with exactly
        // one selected row. The balance data set is only noted here, since whether it may be null
        // depends on the form.
        ListFormOutput().ShowFileReportChooser = [this](const TFileReportChooserRequest& Request) {
            calls << QStringLiteral("file:") + QDir(Request.Folder).dirName();
            EXPECT_TRUE(QDir(Request.Folder).exists());
            EXPECT_NE(Request.ListDataSet, nullptr);
            EXPECT_EQ(Request.DBG->selectedCount(), 1);
            balance = Request.BalanceDataSet;
        };
        ListFormOutput().ReleaseFileReportChooser = [this] { calls << QStringLiteral("release"); };
    }

    void TearDown() override
    {
        // The replaced hooks capture this fixture, so they must not outlive it in the global
        // object.
        ListFormOutput() = saved;
        RouterFixture::TearDown();
    }

    // Gives null when no window came of it, so the tests assert the result before they use it.
    TFStdDev* open(const char* FormClass)
    {
        QWidget* form = nullptr;
        OpenForm(QString::fromLatin1(FormClass), form);
        return static_cast<TFStdDev*>(form);
    }

    TListFormOutput saved;
    QStringList calls;
    db::Dataset* balance = nullptr;
};

TEST_F(StdDevPrintTest, ClassNameKeyChoosesTheDatabaseChooserForThatClassOnly)
{
    // The key begins with the class name of the derived list. TFPrintKisiler is its base class and
    // must still get the file chooser.
    WriteConfig(QStringLiteral(" Sistem"), QStringLiteral("TFPrintOdalar RaporSecDb Kullan"),
                QStringLiteral("1"));
    TFStdDev* rooms = open("TFPrintOdalar");
    ASSERT_NE(rooms, nullptr);
    rooms->AYazdirExecute();
    TFStdDev* people = open("TFPrintKisiler");
    ASSERT_NE(people, nullptr);
    people->AYazdirExecute();
    // An assertion rather than an expectation, because the next lines index into the list.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], QStringLiteral("db:TFPrintOdalar"));
    EXPECT_TRUE(calls[1].startsWith(QStringLiteral("file:"))) << calls[1].toStdString();
    // The record counter still follows the list.
    EXPECT_EQ(people->mnuRecInfo->text(), QStringLiteral("1 / 3"));
}

TEST_F(StdDevPrintTest, KeptChooserIsReleasedWhenTheComputerKeySaysSo)
{
    TFStdDev* people = open("TFPrintKisiler");
    ASSERT_NE(people, nullptr);
    // The key is built from the object name of the form's first child, so the name is read from
    // the open form instead of being written down here.
    const QString first = people->children().first()->objectName();
    WriteComputerConfig(QStringLiteral(" Sistem"), first + QStringLiteral(" RaporSecDb Kullan"),
                        QStringLiteral("0"));
    people->AYazdirExecute();
    // The last call has to be the release, after whatever the chooser itself has noted.
    EXPECT_EQ(calls.last(), QStringLiteral("release"));
}

TEST_F(StdDevPrintTest, FileChooserGetsTheFormsBalanceDataSetWhenItHasOne)
{
    auto* accounts = static_cast<TFPrintCariler*>(open("TFPrintCariler"));
    ASSERT_NE(accounts, nullptr);
    accounts->AYazdirExecute();
    EXPECT_EQ(balance, accounts->QBAKIYE.get());
    // The component is found by name in any letter case; the other data sets are not taken for it.
    EXPECT_EQ(accounts->DataSetComponent(QStringLiteral("qbakiye")), accounts->QBAKIYE.get());
    EXPECT_EQ(accounts->DataSetComponent(accounts->tDBG->name()), accounts->tDBG.get());
    TFStdDev* people = open("TFPrintKisiler");
    ASSERT_NE(people, nullptr);
    people->AYazdirExecute();
    // The second print has overwritten the pointer left by the first one, so null here means that
    // this form passed none.
    EXPECT_EQ(balance, nullptr);
}

} // namespace

#include "StdDevPrintTest.moc"
