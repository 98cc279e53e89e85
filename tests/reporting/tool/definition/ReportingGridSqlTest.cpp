/*
 * Checks how a report preview in grid mode turns the grid's filters and sorting into SQL. The
 * fixture opens a preview over a four-row table; a test changes the grid's criteria or sorting,
 * and the preview wraps the report's SQL as a derived table with the condition and order added.
 * The tests then compare the condition text, the full statement and the IDs that come back, so
 * both the wording and its effect are covered. Further cases cover lookup columns, a refused
 * number, switching grid mode off, and the wrapping text for SQL Server without a preview.
 */
#include "reporting/ReportToolFixture.h"

#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/filter/FilterCriteria.h"
#include "platform/grid/view/ColumnFilterPopup.h"
#include "platform/grid/view/GridTableView.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/definition/ReportingGridSql.h"
#include "reporting/tool/ui/FrameFilter.h"
#include "reporting/tool/ui/ReportingToolPreview.h"
#include "support/ModalDriver.h"

#include <functional>

namespace {

using grid::FilterBoolOperator;
using grid::FilterList;
using grid::FilterOperator;

// The expected statements are built around this text, and its columns are the ones the filters
// name.
const QString ReportSql = QStringLiteral("SELECT ID, AD, TUTAR, AKTIF, D FROM SATIS");

// A report in grid mode: every filter and sort of its grid reopens the query.
class ReportingGridSqlTest : public ReportToolFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first here and goes down last in TearDown, since the table and
        // the report are made with its help.
        ReportToolFixture::SetUp();
        exec({"CREATE TABLE SATIS (ID INTEGER, AD NVARCHAR(30), TUTAR FLOAT, AKTIF BOOLEAN, D DATE)",
              "INSERT INTO SATIS VALUES (1, 'abc', 12.5, 1, '2024-03-01')",
              "INSERT INTO SATIS VALUES (2, 'abd', 3.25, 0, '2024-03-02')",
              "INSERT INTO SATIS VALUES (3, 'Falsetto', 12.5, 1, '2024-03-05')",
              "INSERT INTO SATIS VALUES (4, 'xyz', NULL, 0, '2024-04-01')"});
        report = definition();
        report->SetReportSql(ReportSql);
        frame = std::make_unique<TfrmFilter>();
        frame->PrepareFilter(report.get());
        preview =
            TFReportingToolPreview::ShowReport(report.get(), frame.get(), TKrvReportTypes::tkrvRTGrid, true);
        // A failed assertion in SetUp skips the test body but not TearDown, which is why TearDown
        // checks the preview for null.
        ASSERT_TRUE(preview);
        ASSERT_TRUE(preview->FGridView->gridMode());
    }
    void TearDown() override
    {
        // The preview was given the report and the frame as raw pointers, so it is closed and its
        // pending deletion carried out while both still exist.
        if (preview) preview->close();
        testsupport::flushDeferredDeletes();
        frame.reset();
        report.reset();
        ReportToolFixture::TearDown();
    }
    void filter(const std::function<void(FilterList&)>& Build,
                FilterBoolOperator Root = FilterBoolOperator::And)
    {
        grid::FilterCriteria& Criteria = preview->FGridView->filterCriteria();
        // Starting from an empty root keeps the items of an earlier call out of the new condition.
        // A Build that adds nothing therefore removes the filter.
        Criteria.root.clear();
        Criteria.root.boolOperator = Root;
        Build(Criteria.root);
        preview->FGridView->applyFilter();
    }
    // The IDs of the reopened query, in its order.
    QStringList ids()
    {
        QStringList Values;
        // This is the preview's own dataset, not a copy, so the loop leaves its cursor behind the
        // last row.
        db::Dataset& Data = *preview->QAdo;
        for (Data.first(); !Data.eof(); Data.next())
            Values << Data.fieldByName("ID").asString();
        return Values;
    }

    std::unique_ptr<TKrvReportDesigner> report;
    std::unique_ptr<TfrmFilter> frame;
    // Not owned by the test: the QPointer turns null once the preview is destroyed, which the null
    // check in TearDown relies on.
    QPointer<TFReportingToolPreview> preview;
};

struct FilterCase
{
    const char* name;
    std::function<void(FilterList&)> build;
    // The exact text, with its leading and doubled blanks, because it is also pasted into the
    // expected statement.
    const char* condition;
    // The rows the condition keeps, in the order the query returns them. The list must match in
    // order as well as content.
    QStringList ids;
    FilterBoolOperator root = FilterBoolOperator::And;
};

TEST_F(ReportingGridSqlTest, GridFiltersBecomeTheWrappedQuerysCondition)
{
    const QDate March1(2024, 3, 1);
    const QDate March2(2024, 3, 2);
    // The kind of column decides the form of an Equal: text becomes a prefix LIKE, so "ab" finds
    // abc and abd, a boolean is compared with 0, and a number is compared as a number with a
    // decimal point even when typed with a comma.
    const FilterCase Cases[] = {
        {"text equal is a prefix",
         [](FilterList& L) { L.addItem("AD", FilterOperator::Equal, {"ab"}); },
         " (AD  LIKE  'ab%')",
         {"1", "2"}},
        {"text not equal",
         [](FilterList& L) { L.addItem("AD", FilterOperator::NotEqual, {"abc"}); },
         " (AD <> 'abc')",
         {"2", "3", "4"}},
        {"boolean true",
         [](FilterList& L) { L.addItem("AKTIF", FilterOperator::Equal, {true}); },
         " (AKTIF <> 0)",
         {"1", "3"}},
        {"boolean false",
         [](FilterList& L) { L.addItem("AKTIF", FilterOperator::Equal, {false}); },
         " (AKTIF = 0)",
         {"2", "4"}},
        {"decimal typed with a comma",
         [](FilterList& L) { L.addItem("TUTAR", FilterOperator::Equal, {"12,5"}); },
         " (TUTAR = 12.5)",
         {"1", "3"}},
        {"a text holding False stays",
         [](FilterList& L) { L.addItem("AD", FilterOperator::Equal, {"Falsetto"}); },
         " (AD  LIKE  'Falsetto%')",
         {"3"}},
        {"quote in a value",
         [](FilterList& L) { L.addItem("AD", FilterOperator::Equal, {"a'b"}); },
         " (AD  LIKE  'a''b%')",
         {}},
        {"days between",
         [&](FilterList& L) {
             // Both ends belong to the range, so the rows of March 1 and March 2 stay and those of
             // March 5 and April 1 go.
             L.addItem("D", FilterOperator::Between, {March1, March2});
         },
         " (D BETWEEN '2024-03-01' AND '2024-03-02')",
         {"1", "2"}},
        {"nested list bracketed and joined by its parent",
         [](FilterList& L) {
             L.addItem("TUTAR", FilterOperator::Equal, {12.5});
             // The nested list joins its own items with OR and is itself joined to the amount by
             // the AND of the root. The amount 12.5 keeps rows 1 and 3, and these are also the
             // rows whose names start with abc or Fal.
             FilterList& Or = L.addList(FilterBoolOperator::Or);
             Or.addItem("AD", FilterOperator::Equal, {"abc"});
             Or.addItem("AD", FilterOperator::Equal, {"Fal"});
         },
         " (TUTAR = 12.5) AND  ( (AD  LIKE  'abc%') OR  (AD  LIKE  'Fal%'))",
         {"1", "3"}},
        {"value list",
         [](FilterList& L) {
             // The values of a list are written in quotes although ID is an integer column.
             L.addItem("ID", FilterOperator::InList, {2, 4});
         },
         " (ID IN ('2','4'))",
         {"2", "4"}},
        {"blank value",
         [](FilterList& L) { L.addItem("TUTAR", FilterOperator::Equal, {QVariant()}); },
         " (TUTAR IS NULL)",
         {"4"}},
        {"negated root",
         [](FilterList& L) { L.addItem("AD", FilterOperator::Equal, {"ab"}); },
         "NOT ( (AD  LIKE  'ab%'))",
         {"3", "4"},
         FilterBoolOperator::NotAnd},
    };
    for (const FilterCase& C : Cases) {
        SCOPED_TRACE(C.name);
        filter(C.build, C.root);
        EXPECT_EQ(preview->GridFilter(), QString::fromUtf8(C.condition));
        // The report's SQL stays untouched inside the brackets. The constant 1=1 lets the
        // condition follow an AND, and the blank at the end remains when no ORDER BY comes after
        // it.
        EXPECT_EQ(preview->QAdo->sql(), "SELECT * FROM (" + ReportSql + ") T WHERE 1=1 AND " +
                                            QString::fromUtf8(C.condition) + " ");
        EXPECT_EQ(ids(), C.ids);
    }
}

// A lookup column of the report's grid design: the column holds the key
// (KATID), its editor lists KATEGORI's names by ID. Both ways of picking an
// entry in the grid compare the key with the picked entry's key.
TEST_F(ReportingGridSqlTest, ALookupColumnComparesTheKeyOfThePickedEntry)
{
    // The remainder is taken before the addition, so IDs 1 and 3 get key 2 (Suit) and IDs 2 and 4
    // get key 1 (Oda). Picking Suit must therefore return rows 1 and 3.
    exec({"CREATE TABLE KATEGORI (ID INTEGER, AD NVARCHAR(20))", "INSERT INTO KATEGORI VALUES (1, 'Oda')",
          "INSERT INTO KATEGORI VALUES (2, 'Suit')", "ALTER TABLE SATIS ADD COLUMN KATID INTEGER",
          "UPDATE SATIS SET KATID = 1 + ID % 2"});
    // The preview from SetUp runs the old SQL and was opened without this grid design, so it has
    // to be gone before the report is changed and shown again.
    preview->close();
    testsupport::flushDeferredDeletes();
    const QString Sql = QStringLiteral("SELECT ID, AD, KATID FROM SATIS");
    report->SetReportSql(Sql);
    // KeyFieldNames is the field that gets compared and ListFieldNames the one the user reads.
    // AlternateCaption names the table that fills the list, as the record count below confirms.
    report->GridDesign() = "[KATID]\r\nFieldName=KATID\r\nAlternateCaption=KATEGORI\r\n"
                           "Properties=TcxLookupComboBoxProperties\r\nProperties.KeyFieldNames=ID\r\n"
                           "Properties.ListFieldNames=AD\r\n";
    preview =
        TFReportingToolPreview::ShowReport(report.get(), frame.get(), TKrvReportTypes::tkrvRTGrid, true);
    ASSERT_TRUE(preview);
    grid::GridTableView& View = *preview->FGridView;
    grid::GridColumn* Column = View.columns().byFieldName("KATID");
    ASSERT_TRUE(Column);
    ASSERT_EQ(Column->editorKind(), grid::EditorKind::LookupCombo);
    ASSERT_TRUE(Column->editor().listSource && Column->editor().listSource->dataset());
    EXPECT_EQ(Column->editor().listSource->dataset()->recordCount(), 2) << "the list is KATEGORI's";

    struct PickCase
    {
        const char* name;
        std::function<void()> pick;
        const char* condition;
    };
    // Typing the key and typing the name, whose case does not matter, give the same condition. The
    // drop-down's condition has one more pair of brackets, like a nested list.
    const PickCase Cases[] = {
        {"filter row, the key", [&] { View.setFilterRowText(Column, "2"); }, " (KATID = '2')"},
        {"filter row, the entry's text", [&] { View.setFilterRowText(Column, "suit"); }, " (KATID = '2')"},
        {"column drop-down",
         [&] {
             grid::ColumnFilterPopup* Popup = View.showColumnFilterPopup(Column);
             // A failed assertion in here leaves just the lambda, so the comparisons in the loop
             // below still run and fail too.
             ASSERT_TRUE(Popup);
             const int Entry = int(Popup->values().indexOf(QVariant(2)));
             ASSERT_GE(Entry, 0);
             // The popup has other rows above its values, so the index within the values is
             // shifted by FirstValueRow.
             Popup->setRowChecked(grid::ColumnFilterPopup::FirstValueRow + Entry, true);
             Popup->close();
         },
         " ( (KATID = '2'))"},
    };
    for (const PickCase& C : Cases) {
        SCOPED_TRACE(C.name);
        // Each pick starts without a filter, otherwise the condition of the previous one would be
        // part of the result.
        View.clearFilter();
        C.pick();
        EXPECT_EQ(preview->GridFilter(), QString::fromUtf8(C.condition));
        EXPECT_EQ(preview->QAdo->sql(),
                  "SELECT * FROM (" + Sql + ") T WHERE 1=1 AND " + QString::fromUtf8(C.condition) + " ");
        EXPECT_EQ(ids(), (QStringList{"1", "3"}));
    }
}

TEST_F(ReportingGridSqlTest, AFloatThatIsNoNumberIsRefusedAndTheRowsStay)
{
    filter([](FilterList& L) { L.addItem("TUTAR", FilterOperator::Equal, {"12,5"}); });
    // "12,5" is read as 12.5, but the trailing x leaves no number. The filter set just before
    // stays in force, in the condition text as well as in the rows.
    filter([](FilterList& L) { L.addItem("TUTAR", FilterOperator::Equal, {"12,5x"}); });
    EXPECT_EQ(preview->GridFilter(), " (TUTAR = 12.5)");
    EXPECT_EQ(ids(), (QStringList{"1", "3"}));
    // One message in total means that the valid first filter raised none, and the refusal names
    // the field.
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts().first().contains("TUTAR"));
}

TEST_F(ReportingGridSqlTest, SortingAndRemovingTheFilterReopenTheQuery)
{
    grid::GridColumns& Columns = preview->FGridView->columns();
    filter([](FilterList& L) { L.addItem("AD", FilterOperator::NotEqual, {"abc"}); });
    // The order of this list is the order in the ORDER BY, and ascending is written without a
    // keyword.
    Columns.setSorting({{Columns.byFieldName("TUTAR"), grid::SortOrder::Ascending},
                        {Columns.byFieldName("ID"), grid::SortOrder::Descending}});
    EXPECT_EQ(preview->GridOrder(), "TUTAR,ID DESC");
    EXPECT_EQ(preview->QAdo->sql(),
              "SELECT * FROM (" + ReportSql + ") T WHERE 1=1 AND  (AD <> 'abc')  ORDER BY TUTAR,ID DESC");
    // The filter removes row 1. Row 4 has no amount and sorts first, then come 3.25 (row 2) and
    // 12.5 (row 3).
    EXPECT_EQ(ids(), (QStringList{"4", "2", "3"}));

    // An empty root drops the WHERE part but keeps the wrapping, because the order is still set.
    // Rows 3 and 1 share the amount 12.5, so ID DESC puts 3 before 1.
    filter([](FilterList&) {});
    EXPECT_EQ(preview->GridFilter(), "");
    EXPECT_EQ(preview->QAdo->sql(), "SELECT * FROM (" + ReportSql + ") T  ORDER BY TUTAR,ID DESC");
    EXPECT_EQ(ids(), (QStringList{"4", "2", "3", "1"}));

    // GridOrder is emptied at once, while the statement keeps its last ORDER BY, so the two may
    // differ after the last sort column is removed.
    Columns.setSorting({});
    EXPECT_EQ(preview->GridOrder(), "");
    EXPECT_TRUE(preview->QAdo->sql().endsWith("ORDER BY TUTAR,ID DESC")) << "not reopened";
}

TEST_F(ReportingGridSqlTest, GridModeOffFetchesEveryRowAndLeavesFilteringToTheGrid)
{
    // Like takes the pattern as typed, whereas Equal would append the percent sign itself.
    filter([](FilterList& L) { L.addItem("AD", FilterOperator::Like, {"ab%"}); });
    ASSERT_EQ(preview->GridFilter(), " (AD  LIKE  'ab%')");
    preview->actGridMod->trigger();
    EXPECT_FALSE(preview->FGridView->gridMode());
    EXPECT_FALSE(preview->actGridMod->isChecked());
    // Outside grid mode the report's SQL runs unwrapped. All four rows are fetched, and the filter
    // that is still set leaves abc and abd visible in the grid.
    EXPECT_EQ(preview->QAdo->sql(), ReportSql + " ");
    EXPECT_EQ(preview->QAdo->recordCount(), 4);
    EXPECT_EQ(preview->FGridView->visibleRowCount(), 2) << "the grid filters itself";
    preview->actGridMod->trigger();
    EXPECT_TRUE(preview->FGridView->gridMode());
}

TEST(ReportingGridSqlText, SqlServerWrapping)
{
    const db::SqlDialect& Ms = db::SqlDialect::sqlServer();
    const QString Sql = "SELECT NAME FROM R";
    // This dialect adds TOP 100 PERCENT to the outer SELECT, which the statements of the fixture's
    // database above do not have.
    EXPECT_EQ(GridQuerySql(Sql, " (NAME  LIKE  'abc%')", "NAME DESC", Ms),
              "SELECT TOP 100 PERCENT * FROM (SELECT NAME FROM R) T WHERE 1=1 AND  (NAME  LIKE  'abc%')  "
              "ORDER BY NAME DESC");
    // With neither condition nor order nothing is wrapped, and just the blank is appended.
    EXPECT_EQ(GridQuerySql(Sql, "", "", Ms), "SELECT NAME FROM R ");
}

} // namespace
