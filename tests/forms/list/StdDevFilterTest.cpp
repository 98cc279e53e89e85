/*
 * Checks how a list form turns its tabs, filter row, date bar and branch codes into conditions,
 * and which rows the server then returns. Each source has its own condition; tab and filter row
 * are joined in eFilterUser, while the branches go to eFilterSube. The row limit in eTop is 1000
 * as long as there is no user filter and is emptied when one is set. The first tests call the
 * helper functions directly; the later ones open a form, change a control and compare both the
 * condition text and the names listed.
 */
#include "ListFilterFixture.h"

#include "core/data/DDSetSelect.h"
#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "forms/base/FormFactory.h"
#include "forms/list/StdDev.h"
#include "forms/list/StdDevDates.h"
#include "forms/list/StdDevFilterTabs.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/ButtonEdit.h"

#include <QActionGroup>
#include <QDateEdit>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>

using ListFilterTest = ListFilterFixture;

namespace {

// Exact SQL Server texts of the tab conditions.
struct TabCase
{
    const char* name;
    const char* field;
    const char* caption;
    const char* condition;
};

// The "&n " prefix is cut off, and a colon ends the key, so "&5 AB: Açıklama" gives AB. A key goes
// in bare only if all of it is a number: "5" gives KOD=5, but "1 OR 1=1" is quoted and stays a
// plain text. Quotes inside a key are doubled, and a date is turned into year-month-day order.
const TabCase tabCases[] = {
    {"all tab", "ADI", "&0 HEPSI", ""},
    {"english all tab", "ADI", "&0 ALL", ""},
    {"apostrophe quoted", "ADI", "&2 O'Neil", "ADI='O''Neil'"},
    {"plain caption whole", "ADI", "&1 Ali Veli", "ADI='Ali Veli'"},
    {"numeric key bare", "KOD", "&3 5:: Beş", "KOD=5"},
    {"decimal key bare", "KOD", "&3 -2.5:: Eksi", "KOD=-2.5"},
    {"expression key quoted", "KOD", "&4 1 OR 1=1:: Hepsi", "KOD='1 OR 1=1'"},
    {"colon key quoted", "KOD", "&5 AB: Açıklama", "KOD='AB'"},
    {"date tab", "TARIH", "&1 15.03.2024", "TARIH='2024-03-15'"},
};

} // namespace

TEST(FilterTabsTest, TabCaptionsBecomeLiteralConditions)
{
    for (const TabCase& row : tabCases)
        EXPECT_EQ(FilterTabCondition(db::SqlDialect::sqlServer(), QLatin1String(row.field),
                                     QString::fromUtf8(row.caption)),
                  QString::fromUtf8(row.condition))
            << row.name;
    // ADI takes any caption as text, but TARIH needs a date, so a word is refused with an
    // exception and never reaches the SQL.
    EXPECT_THROW(FilterTabCondition(db::SqlDialect::sqlServer(), "TARIH", "&1 yarın"), std::runtime_error);
    EXPECT_EQ(NumberedFilterTabCaptions({"A", "B"}), QStringList({"&0 HEPSI", "&1 A", "&2 B"}));
}

TEST(FilterTabsTest, TabsComeFromTheLinesWhenThereIsNoQuery)
{
    // The line break at the end adds no tab, and the tab for all rows is put in front. Without a
    // field to filter by, or without lines, there are no tabs at all, not even that one.
    EXPECT_EQ(FilterTabCaptions("ADI", {}, "&1 A\r\n&2 B\r\n"), QStringList({"&0 HEPSI", "&1 A", "&2 B"}));
    EXPECT_EQ(FilterTabCaptions({}, {}, "&1 A"), QStringList());
    EXPECT_EQ(FilterTabCaptions("ADI", {}, {}), QStringList());
}

TEST(DatePresetsTest, PresetsAndPeriodsCoverWholeDays)
{
    const QDate wednesday(2024, 3, 13);
    const QDate ides(2024, 3, 15);
    // A week runs from Monday to Sunday, so the 13th and Sunday the 17th both give 11 to 17 March.
    // Preset 4 runs from the day itself to the end of the month, and the unknown-looking 0 gives
    // the single day. Period 3 is the month before: 15 March 2024 gives February with its 29 days,
    // and 31 January goes back to December 2023.
    const struct
    {
        DateRange range;
        DateRange expected;
    } cases[] = {
        {DatePresetRange(1, ides), {ides, ides}},
        {DatePresetRange(2, ides), {QDate(2024, 3, 1), QDate(2024, 3, 31)}},
        {DatePresetRange(3, ides), {QDate(2024, 1, 1), QDate(2024, 12, 31)}},
        {DatePresetRange(4, ides), {ides, QDate(2024, 3, 31)}},
        {DatePresetRange(0, ides), {ides, ides}},
        {DatePeriodRange(0, ides), {ides, ides}},
        {DatePeriodRange(1, wednesday), {QDate(2024, 3, 11), QDate(2024, 3, 17)}},
        {DatePeriodRange(1, QDate(2024, 3, 17)), {QDate(2024, 3, 11), QDate(2024, 3, 17)}},
        {DatePeriodRange(2, ides), {QDate(2024, 3, 1), QDate(2024, 3, 31)}},
        {DatePeriodRange(3, ides), {QDate(2024, 2, 1), QDate(2024, 2, 29)}},
        {DatePeriodRange(3, QDate(2024, 1, 31)), {QDate(2023, 12, 1), QDate(2023, 12, 31)}},
        {DatePeriodRange(4, ides), {QDate(2024, 1, 1), QDate(2024, 12, 31)}},
    };
    int row = 0;
    for (const auto& c : cases)
        EXPECT_EQ(c.range, c.expected) << "row " << row++;
}

TEST_F(ListFilterTest, FilterRowTabsSortAndClearRunOnTheServer)
{
    // The second argument is SQL, so the line breaks between the tabs are built with char(13) and
    // char(10), and the quote in O'Neil is doubled.
    TFMusteriListe* form = open("TABALAN, TABS", "'ADI', '&1 Ali' || char(13) || char(10) || '&2 O''Neil' || "
                                                 "char(13) || char(10) || '&3 1 OR 1=1:: Hepsi'");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(names(form).size(), 5);
    EXPECT_EQ(form->ListDataSet()->eTop, "1000");
    ASSERT_TRUE(form->TabG->isVisibleTo(form));
    EXPECT_EQ(form->TabG->count(), 4);

    grid::GridColumn* adi = form->DBG->columns().byFieldName("ADI");
    ASSERT_NE(adi, nullptr);
    // Text in the filter row matches the start of the value, so "Al" finds Ali, Alper and Ali Can.
    form->DBG->setFilterRowText(adi, "Al");
    EXPECT_EQ(form->ListDataSet()->eFilterUser, " (ADI  LIKE 'Al%')");
    EXPECT_EQ(form->ListDataSet()->eTop, "");
    EXPECT_EQ(names(form), QStringList({"Ali", "Alper", "Ali Can"}));

    form->TabG->setCurrentIndex(tabIndex(form->TabG, "&2 O'Neil"));
    // The tab is added to the filter row with AND, and no name meets both. Clearing the filter row
    // leaves the tab's condition in force, which brings O'Neil back.
    EXPECT_EQ(form->ListDataSet()->eFilterUser, " (ADI  LIKE 'Al%') AND ADI='O''Neil'");
    EXPECT_EQ(names(form), QStringList());
    form->DBG->clearFilter();
    EXPECT_EQ(names(form), QStringList({"O'Neil"}));

    form->TabG->setCurrentIndex(tabIndex(form->TabG, "&3 1 OR 1=1:: Hepsi"));
    // The key is compared as a text, so it finds no row; run as an expression it would list all
    // five.
    EXPECT_EQ(form->ListDataSet()->eFilterUser, "ADI='1 OR 1=1'");
    EXPECT_EQ(names(form), QStringList());

    form->TabG->setCurrentIndex(0);
    // Ali and Zeynep share the amount 12.5, so the second sort column decides that Ali comes
    // first.
    form->DBG->setSorting({{form->DBG->columns().byFieldName("TUTAR"), grid::SortOrder::Descending},
                           {adi, grid::SortOrder::Ascending}});
    EXPECT_EQ(form->ListDataSet()->eOrder, "TUTAR DESC,ADI");
    EXPECT_EQ(names(form), QStringList({"Alper", "Ali", "Zeynep", "O'Neil", "Ali Can"}));
    EXPECT_EQ(form->ListDataSet()->eTop, "1000");
    EXPECT_EQ(sqlServerSelect(form),
              "SELECT TOP 1000  * FROM [MUSTERI] WITH(NOLOCK )  ORDER BY TUTAR DESC,ADI ");
}

TEST_F(ListFilterTest, TheDateBarPicksWholeDaysWhateverTheTime)
{
    TFMusteriListe* form = open("TARIHALANI, TARIHARALIGI", "'TARIH', 1");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->PStdT->isVisibleTo(form));
    // The list opens on a date range that holds none of the rows, so it is empty until the dates
    // are set.
    EXPECT_EQ(names(form), QStringList());
    form->SDTP1->setDate(QDate(2024, 3, 2));
    form->SDTP2->setDate(QDate(2024, 3, 3));
    form->AFilitreExecute();
    // Only the first ten characters of TARIH are compared, which cuts off the time, so a row from
    // late on 3 March still falls within the range.
    EXPECT_EQ(form->ListDataSet()->eFilterUser,
              " (substr(TARIH,1,10) BETWEEN '2024-03-02' AND '2024-03-03')");
    EXPECT_EQ(names(form), QStringList({"Alper", "O'Neil", "Ali Can"}));
    EXPECT_EQ(form->ListDataSet()->eTop, "");

    // Both ends move by one day, and the list is read again without a call of AFilitreExecute.
    form->bbOncekGunClick();
    EXPECT_EQ(form->SDTP1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(form->SDTP2->date(), QDate(2024, 3, 2));
    EXPECT_EQ(names(form), QStringList({"Ali", "Alper", "O'Neil"}));
    form->bbSonrakiGunClick();
    EXPECT_EQ(names(form), QStringList({"Alper", "O'Neil", "Ali Can"}));

    // A start date after the end date pulls the end along, from 3 to 9 March, so the range never
    // runs backwards here.
    form->SDTP1->setDate(QDate(2024, 3, 9));
    EXPECT_EQ(form->SDTP2->date(), QDate(2024, 3, 9));
    form->mnuDatePeriodsClick(0);
    EXPECT_EQ(form->SDTP1->date(), QDate::currentDate());
    EXPECT_EQ(form->mnuDateSetter->title(), "Bugün");
}

TEST_F(ListFilterTest, ABadNumberKeepsTheLastFilterAndNamesTheColumn)
{
    TFMusteriListe* form = open();
    grid::GridColumn* tutar = form->DBG->columns().byFieldName("TUTAR");
    form->DBG->setFilterRowText(tutar, "12,5");
    EXPECT_EQ(form->ListDataSet()->eFilterUser, " (TUTAR ='12.5')");
    EXPECT_EQ(names(form), QStringList({"Ali", "Zeynep"}));
    grid::FilterCriteria& criteria = form->DBG->filterCriteria();
    // The criterion is put in directly, past the filter row, so that a text which is no number
    // reaches the building of the condition.
    criteria.setColumnItem("TUTAR", tutar, grid::FilterOperator::Equal, {QStringLiteral("on iki")}, "on iki");
    form->DBG->applyFilter();
    ASSERT_FALSE(uiDouble.messageTexts().isEmpty());
    EXPECT_TRUE(uiDouble.messageTexts().last().contains("TUTAR"));
    // The failed condition must not replace the working one, or the list would no longer match its
    // filter.
    EXPECT_EQ(form->ListDataSet()->eFilterUser, " (TUTAR ='12.5')");
    EXPECT_EQ(names(form), QStringList({"Ali", "Zeynep"}));
}

TEST_F(ListFilterTest, TabsOfTheQueryAreNumberedAndAllClearsThem)
{
    TFMusteriListe* form =
        open("TABALAN, TABSQL", "'ADI', 'SELECT ADI FROM MUSTERI WHERE KOD < 3 ORDER BY ADI'");
    ASSERT_NE(form, nullptr);
    QStringList captions;
    for (int i = 0; i < form->TabG->count(); ++i)
        captions << form->TabG->tabText(i);
    EXPECT_EQ(captions, QStringList({"&0 HEPSI", "&1 Ali", "&2 Alper"}));
    form->TabG->setCurrentIndex(2);
    EXPECT_EQ(names(form), QStringList({"Alper"}));
    form->TabG->setCurrentIndex(0);
    EXPECT_EQ(form->TabFilitresi, "");
    EXPECT_EQ(names(form).size(), 5);
    EXPECT_EQ(form->ListDataSet()->eTop, "1000");
}

namespace {

// A list of SATIS, whose rows carry branch codes in SKODU.
class TFSatis : public TFStdDev
{
public:
    explicit TFSatis(QWidget* owner = nullptr) : TFStdDev(owner)
    {
        setObjectName(QStringLiteral("FSatis"));
        setWindowTitle(QStringLiteral("Satışlar"));
        tDBG->eTableName = QStringLiteral("SATIS");
        tDBG->eOrder = QStringLiteral("ID");
    }
};

} // namespace

TEST_F(ListFilterTest, TheUsersBranchesLimitTheListFromItsFirstOpening)
{
    FSDM->DB->execute("CREATE TABLE SATIS (ID INT PRIMARY KEY, ADI NVARCHAR(20), SKODU NVARCHAR(20))");
    FSDM->DB->execute(
        "INSERT INTO SATIS VALUES (1, 'A', '01'), (2, 'B', '03'), (3, 'C', NULL), (4, 'D', '02')");
    RegisterWindowClass<TFSatis>(QStringLiteral("TFSatis"));
    const QString saved = UserBranchCodes;
    // The codes are set before the form opens, since its first reading of the rows must already be
    // limited. They are a global, so the old value is put back at the end.
    UserBranchCodes = QStringLiteral("01,02");
    QWidget* opened = nullptr;
    OpenForm("TFSatis", opened, 0, nullptr, false, {});
    auto* form = static_cast<TFSatis*>(opened);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->BESubeler->text(), "01,02");
    // B is left out because its code 03 is not among the user's. C has no branch code and is shown
    // to all branches.
    EXPECT_EQ(names(form), QStringList({"A", "C", "D"}));
    form->BESubeler->setText("'03");
    form->AFilitreExecute();
    // The typed quote is doubled inside the literal, so the search is for '03 with its quote. No
    // code contains that, and only C, which has none, remains.
    EXPECT_EQ(form->ListDataSet()->eFilterSube, "(SKODU LIKE '%''03%') OR  ISNULL(SKODU,'')=''");
    EXPECT_EQ(names(form), QStringList({"C"}));
    UserBranchCodes = saved;
}

TEST_F(ListFilterTest, ViewCommandsToggleTheListAndTheLineViews)
{
    TFMusteriListe* form = open();
    ASSERT_NE(form, nullptr);
    form->AAltBilgi->trigger();
    EXPECT_TRUE(form->DBG->footerVisible());
    // Footer and grid mode exclude each other: showing the footer turns grid mode off, and hiding
    // it turns it on again.
    EXPECT_FALSE(form->DBG->gridMode());
    form->AAltBilgi->trigger();
    EXPECT_FALSE(form->DBG->footerVisible());
    EXPECT_TRUE(form->DBG->gridMode());

    grid::GridColumn* adi = form->DBG->columns().byFieldName("ADI");
    form->AGruplama->trigger();
    EXPECT_TRUE(form->DBG->groupByBoxVisible());
    form->DBG->groupBy(adi);
    EXPECT_TRUE(form->DBG->isGrouped());
    // Hiding the group box also undoes the grouping and leaves the ADI column visible, so no
    // column is lost with the box.
    form->AGruplama->trigger();
    EXPECT_FALSE(form->DBG->isGrouped());
    EXPECT_TRUE(adi->isVisible());
    EXPECT_FALSE(form->DBG->groupByBoxVisible());
}
