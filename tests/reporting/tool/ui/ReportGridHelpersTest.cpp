/*
 * Exercises the helpers that carry a column layout between a grid view and the design text a
 * report holds, together with the SQL and caption helpers beside them. The fixture tests share one
 * data set, one report and one view: a test builds the view with makeView, changes its columns or
 * the design text, then calls the helper and compares. The first test saves, loads into a new view
 * and saves again, so writer and reader are held to the same text. Trouble while loading a design
 * or opening a lookup is read from the fixture's recorded messages, while a failing field probe
 * throws.
 */
#include "reporting/ReportToolFixture.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/view/GridTableView.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/ui/FrameFilter.h"
#include "reporting/tool/ui/ReportGridHelpers.h"

#include <QLineEdit>

namespace {

class ReportGridHelpersTest : public ReportToolFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the connections, exec, open and definition
        // used below come with it.
        ReportToolFixture::SetUp();
        exec({"CREATE TABLE SATIS (MUSTERI_ADI NVARCHAR(30), TUTAR FLOAT, TARIH DATE, KOD INTEGER)",
              "INSERT INTO SATIS VALUES ('Ali', 10.5, '2024-02-01', 1)"});
        data = open("SELECT MUSTERI_ADI, TUTAR, TARIH, KOD FROM SATIS");
        report = definition();
    }
    void TearDown() override
    {
        // The view goes first because it was built on the data set, then the report; the base
        // tear-down comes last, after both are gone.
        FreeGridView(view);
        report.reset();
        ReportToolFixture::TearDown();
    }
    // Replaces the fixture's view with one built on whatever data currently points to, so a test
    // that wants another query sets data first. On the first call view is still null, so
    // FreeGridView is handed null. Column pointers taken from the earlier view must not be used
    // after this call.
    grid::GridTableView* makeView()
    {
        FreeGridView(view);
        view = CreateDBTableView(nullptr, data);
        AddMissingGridColumns(view);
        return view;
    }

    // A raw pointer that this class does not release. The ORDER BY test points it to a second
    // query before it builds its view.
    db::Dataset* data = nullptr;
    std::unique_ptr<TKrvReportDesigner> report;
    grid::GridTableView* view = nullptr;
};

// The exact bytes expected in the report: a UTF-8 byte order mark, CRLF line ends, one section per
// column in index order and a blank line after each. Keys are written even when they are empty or
// unset, but the Summary keys appear just for TUTAR, which has a summary item. The values follow
// the setters in the test: width 120 was set and 64 was not, SortOrder is 2 for descending and 0
// for none, and an unset alignment is -1.
const char* const ExpectedDesign =
    "\xEF\xBB\xBF[MUSTERI_ADI]\r\nIndex=0\r\nID=0\r\nCaption=Müşteri "
    "Adı\r\nFieldName=MUSTERI_ADI\r\nVisible=1\r\n"
    "Width=120\r\nGroupIndex=0\r\nSortOrder=0\r\nSortIndex=-1\r\nAlternateCaption=\r\nTag=1\r\n"
    "DefaultValue1='A%'\r\nDefaultValue2=\r\nProperties=\r\nProperties.KeyFieldNames=\r\n"
    "Properties.ListFieldNames=\r\nProperties.DisplayFormat=\r\nProperties.Kind=-1\r\nProperties.Alignment=-"
    "1\r\n\r\n"
    "[TUTAR]\r\nIndex=1\r\nID=1\r\nCaption=TUTAR\r\nFieldName=TUTAR\r\nVisible=1\r\nWidth=64\r\nGroupIndex=-"
    "1\r\n"
    "SortOrder=2\r\nSortIndex=0\r\nAlternateCaption=\r\nTag=0\r\nDefaultValue1=\r\nDefaultValue2=\r\n"
    "Properties=TcxCurrencyEditProperties\r\nProperties.KeyFieldNames=\r\nProperties.ListFieldNames=\r\n"
    "Properties.DisplayFormat=,0.00\r\nProperties.Kind=-1\r\nProperties.Alignment=1\r\n"
    "Summary.FooterKind=1\r\nSummary.FooterFormat=,0.00\r\n\r\n"
    "[TARIH]\r\nIndex=2\r\nID=2\r\nCaption=TARIH\r\nFieldName=TARIH\r\nVisible=0\r\nWidth=64\r\nGroupIndex=-"
    "1\r\n"
    "SortOrder=0\r\nSortIndex=-1\r\nAlternateCaption=\r\nTag=0\r\nDefaultValue1=\r\nDefaultValue2=\r\n"
    "Properties=TcxDateEditProperties\r\nProperties.KeyFieldNames=\r\nProperties.ListFieldNames=\r\n"
    "Properties.DisplayFormat=dd.mm.yyyy\r\nProperties.Kind=0\r\nProperties.Alignment=-1\r\n\r\n"
    "[KOD]\r\nIndex=3\r\nID=3\r\nCaption=KOD\r\nFieldName=KOD\r\nVisible=1\r\nWidth=64\r\nGroupIndex=-1\r\n"
    "SortOrder=0\r\nSortIndex=-1\r\nAlternateCaption=CARI\r\nTag=0\r\nDefaultValue1=\r\nDefaultValue2=\r\n"
    "Properties=TcxLookupComboBoxProperties\r\nProperties.KeyFieldNames=KOD\r\nProperties.ListFieldNames="
    "AD\r\n"
    "Properties.DisplayFormat=\r\nProperties.Kind=-1\r\nProperties.Alignment=-1\r\n\r\n";

// Gives each of the four columns a different kind of setting, so that one comparison covers
// grouping, defaults, sorting, summaries, editors and lookup hints.
TEST_F(ReportGridHelpersTest, GridDesignIsWrittenByteForByteAndAppliedBack)
{
    makeView();
    grid::GridColumns& c = view->columns();
    c.at(0)->setCaption(QStringLiteral("Müşteri Adı"));
    c.at(0)->setWidth(120);
    c.at(0)->setGroupIndex(0);
    c.at(0)->setTag(1);
    // The default value is tied to its column by pointer; saving turns it into DefaultValue1 in
    // that column's section.
    report->FDefaultValues.append({QStringLiteral("'A%'"), c.at(0)});
    grid::EditorSettings Money;
    Money.kind = grid::EditorKind::Currency;
    Money.displayFormat = QStringLiteral(",0.00");
    // Right alignment is written as 1; the date and lookup editors leave it unset and get -1.
    Money.alignment = grid::ColumnAlignment::Right;
    c.at(1)->setEditor(Money);
    c.at(1)->setSorting(grid::SortOrder::Descending, 0);
    // Unlike the default value, a summary item finds its column by object name. It comes out as
    // the FooterKind and FooterFormat keys of TUTAR and reads back as a Sum footer.
    report->SummaryItems.append(
        TKrvGridSumItem::CreateItem(c.at(1)->objectName(), QStringLiteral(",0.00"), 0, 1));
    grid::EditorSettings Date;
    Date.kind = grid::EditorKind::Date;
    Date.displayFormat = QStringLiteral("dd.mm.yyyy");
    c.at(2)->setEditor(Date);
    c.at(2)->setVisible(false);
    grid::EditorSettings Lookup;
    Lookup.kind = grid::EditorKind::LookupCombo;
    Lookup.keyFieldNames = QStringLiteral("KOD");
    Lookup.listFieldNames = QStringLiteral("AD");
    c.at(3)->setEditor(Lookup);
    c.at(3)->setHeaderHint(QStringLiteral("CARI"));
    SaveGridDesign(view, report.get());
    EXPECT_EQ(report->GridDesign(), QByteArray(ExpectedDesign));

    // Applied to a fresh view, twice: the same layout, one default entry per column.
    const QByteArray Saved = report->GridDesign();
    // The default entries point at columns of the view that makeView is about to free. Emptying
    // both lists also proves that what follows comes from the design text alone.
    report->FDefaultValues.clear();
    report->SummaryItems.clear();
    makeView();
    LoadGridDesign(view, report.get());
    LoadGridDesign(view, report.get());
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join("|").toStdString();
    // Four columns give four entries in each list, even though one column has a default value.
    // Entries added again by the second load would make it eight.
    EXPECT_EQ(report->FDefaultValues.size(), 4);
    EXPECT_EQ(report->FDefaultValues2.size(), 4);
    // One section carries Summary keys, so two loads must still leave one item.
    ASSERT_EQ(report->SummaryItems.size(), 1);
    EXPECT_EQ(view->columns().at(0)->caption(), QStringLiteral("Müşteri Adı"));
    EXPECT_EQ(view->columns().at(1)->summary(grid::SummaryPosition::Footer).kind, grid::SummaryKind::Sum);
    // The display format has to reach the data set's field as well, not just the column's editor.
    EXPECT_EQ(data->fieldByName("TUTAR").displayFormat(), QStringLiteral(",0.00"));
    SaveGridDesign(view, report.get());
    EXPECT_EQ(report->GridDesign(), Saved);
}

// TUTAR has no Width key, so its 99 stays while the caption changes. KOD has a width that is not a
// number, which produces the message naming that field, and TARIH, which follows it, is not
// reached.
TEST_F(ReportGridHelpersTest, AbsentKeysKeepTheColumnAndADamagedSectionIsNamed)
{
    makeView();
    view->columns().at(1)->setWidth(99);
    // This text has no byte order mark and its sections are not in column order; both must be
    // accepted.
    report->GridDesign() = "[TUTAR]\r\nCaption=Tutar\r\n[KOD]\r\nWidth=geniş\r\n[TARIH]\r\nCaption=Tarih\r\n";
    LoadGridDesign(view, report.get());
    EXPECT_EQ(view->columns().at(1)->caption(), QStringLiteral("Tutar"));
    EXPECT_EQ(view->columns().at(1)->width(), 99);
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("Grid tasarım okunurken hata oluştu.\r   Alan : KOD")});
    // An unset caption is empty on the column itself, although saving writes the field name
    // instead, as Caption=TARIH in ExpectedDesign.
    EXPECT_TRUE(view->columns().byFieldName("TARIH")->caption().isEmpty()) << "reading stopped at KOD";
}

// Loading a section for a field the query lacks creates a column for it. While the data set is
// closed that column is kept; after reopening, YOK is known to be no field and its column goes.
TEST_F(ReportGridHelpersTest, OrphanColumnsGoOnceTheDataSourceIsOpen)
{
    makeView();
    report->GridDesign() = "[YOK]\r\nCaption=Yok\r\n";
    data->close();
    LoadGridDesign(view, report.get());
    RemoveOrphanColumns(view);
    EXPECT_TRUE(view->columns().byFieldName("YOK"));
    data->open();
    RemoveOrphanColumns(view);
    EXPECT_FALSE(view->columns().byFieldName("YOK"));
}

// Twelve columns take the sort indexes up to 11, so comparing the indexes as text, where 10 comes
// before 2, would give a wrong order.
TEST_F(ReportGridHelpersTest, OrderByFollowsTheSortIndexes)
{
    QStringList Columns;
    // Both markers take the same number, so N = 3 gives "3 AS F3".
    for (int N = 0; N < 12; ++N)
        Columns << QStringLiteral("%1 AS F%1").arg(N);
    data = open("SELECT " + Columns.join(", "));
    makeView();
    // The sort index runs against the column order: F11 gets 0 and F0 gets 11. N = 10 lands on F1,
    // which is therefore the one marked DESC, second from the end.
    for (int N = 0; N < 12; ++N)
        view->columns().at(11 - N)->setSorting(
            N == 10 ? grid::SortOrder::Descending : grid::SortOrder::Ascending, N);
    EXPECT_EQ(GetGridOrderBy(view), QStringLiteral("F11,F10,F9,F8,F7,F6,F5,F4,F3,F2,F1 DESC ,F0"));
    // No sorting goes with index -1, the same pair the design text shows for unsorted columns; the
    // clause is then empty.
    for (grid::GridColumn* Column : view->columns().all())
        Column->setSorting(grid::SortOrder::None, -1);
    EXPECT_EQ(GetGridOrderBy(view), QString());
}

TEST(ReportGridSql, WrappersAndCaptions)
{
    const db::SqlDialect& Server = db::SqlDialect::sqlServer();
    // SQL Server takes an ORDER BY inside a derived table only together with TOP, so the TOP 100
    // PERCENT form can itself be wrapped again.
    EXPECT_EQ(WrapSqlWithOrder("SELECT * FROM T", "A", Server),
              QStringLiteral("SELECT TOP 100 PERCENT * FROM (SELECT * FROM T) T ORDER BY A"));
    // An empty order or filter returns the statement unwrapped.
    EXPECT_EQ(WrapSqlWithOrder("SELECT * FROM T", "", Server), QStringLiteral("SELECT * FROM T"));
    EXPECT_EQ(WrapSqlWithFilterText("SELECT * FROM T", "", Server), QStringLiteral("SELECT * FROM T"));
    EXPECT_EQ(WrapSqlWithFilterText("SELECT * FROM T", "X=1", Server),
              QStringLiteral("SELECT TOP 100 PERCENT * FROM (SELECT * FROM T) T WHERE X=1 "));
    // SQLite has no TOP, so its dialect leaves that part out; the space after the filter stays in
    // both dialects.
    EXPECT_EQ(WrapSqlWithFilterText("SELECT * FROM T", "X=1", db::SqlDialect::sqlite()),
              QStringLiteral("SELECT * FROM (SELECT * FROM T) T WHERE X=1 "));
    EXPECT_EQ(PrettifyName("MUSTERI_ADI"), QStringLiteral("Musteri Adi"));
    EXPECT_EQ(PrettifyName("oda no"), QStringLiteral("Oda No"));
    EXPECT_EQ(PrettifyName("ODA_NO"), QStringLiteral("Oda No"));
    // The letters after the first are lowered only within ASCII here: UBE becomes ube, while Ç and
    // İ stay as they are.
    EXPECT_EQ(PrettifyName("ŞUBE_İÇİ"), QStringLiteral("Şube İÇİ"));

    grid::GridColumn Column;
    grid::EditorSettings Lookup;
    Lookup.kind = grid::EditorKind::LookupCombo;
    Lookup.keyFieldNames = "KOD";
    Lookup.listFieldNames = "AD";
    Column.setEditor(Lookup);
    Column.setHeaderHint("CARI");
    EXPECT_EQ(LookupListSql(&Column), QStringLiteral("SELECT KOD,AD FROM CARI"));
    // A hint that is already a select is used word for word, and lower case counts too; the key
    // and list fields are then ignored.
    Column.setHeaderHint("select KOD, AD from CARI where AKTIF=1");
    EXPECT_EQ(LookupListSql(&Column), QStringLiteral("select KOD, AD from CARI where AKTIF=1"));
    // A blank list field is treated as none. The key field alone is not used, so the statement
    // falls back to all columns.
    Lookup.listFieldNames = " ";
    Column.setEditor(Lookup);
    Column.setHeaderHint("CARI");
    EXPECT_EQ(LookupListSql(&Column), QStringLiteral("SELECT * FROM CARI"));
}

TEST_F(ReportGridHelpersTest, ProbesOpenOneRowAndALookupThatFailsIsReported)
{
    EXPECT_EQ(GetSqlFieldList("SELECT MUSTERI_ADI, KOD FROM SATIS", FSDM->DB),
              (QStringList{"MUSTERI_ADI", "KOD"}));
    EXPECT_THROW(GetSqlFieldList("SELECT NOPE FROM SATIS", FSDM->DB), db::DbError);
    exec({"CREATE TABLE WATCH (N INTEGER)"});
    // The row count afterwards is the real proof: a false result alone would not show that the
    // INSERT was never run.
    EXPECT_FALSE(TestSql("INSERT INTO WATCH VALUES (1)", FSDM->DB)) << "a command is never run";
    EXPECT_EQ(count(*FSDM->DB, "SELECT * FROM WATCH"), 0);

    exec({"CREATE TABLE CARI (KOD INTEGER, AD TEXT)", "INSERT INTO CARI VALUES (1, 'Bir')"});
    makeView();
    // KOD is a complete lookup on a table that exists. TUTAR names a missing table and no fields,
    // so its statement becomes SELECT * and fails, and the message uses its caption, not its field
    // name.
    report->GridDesign() =
        "[KOD]\r\nCaption=Cari\r\nAlternateCaption=CARI\r\nProperties=TcxLookupComboBoxProperties\r\n"
        "Properties.KeyFieldNames=KOD\r\nProperties.ListFieldNames=AD\r\n"
        "[TUTAR]\r\nCaption=Tutar\r\nAlternateCaption=YOK_TABLO\r\nProperties="
        "TcxLookupComboBoxProperties\r\n";
    LoadGridDesign(view, report.get());
    PrepareLookupColumns(view, report.get());
    // The data set's name is made from the field name and a number, which for KOD equals its index
    // 3 in the view.
    db::Dataset* List = report->FindDataSetByName("Q_KOD_3");
    ASSERT_TRUE(List);
    EXPECT_TRUE(List->isActive());
    EXPECT_EQ(view->columns().byFieldName("KOD")->editor().listSource->dataset(), List);
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"Tutar için oluşturulan SQL hatalı.\r\rSELECT * FROM YOK_TABLO"});
    // A second preparation must reuse the data set, since the column's list source refers to it.
    PrepareLookupColumns(view, report.get());
    EXPECT_EQ(report->FindDataSetByName("Q_KOD_3"), List) << "the data set is found again by name";
}

} // namespace
