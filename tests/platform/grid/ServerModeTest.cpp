/*
 * Covers the model that leaves sorting, filtering, paging and totals to the database. Most tests
 * run real queries over the fixture's ten rooms and check both the values and the recorded
 * statement texts. The model learns the row count when it opens or is filtered and reads a page
 * when one of its rows is asked for. Grid views are attached in some tests to show that footers,
 * navigation, export and grouping go through the same model. A last test uses a recording backend
 * in place of a database to fix the SQL Server wording.
 */
#include "GridFixture.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/export/GridExport.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/view/GridNavigator.h"
#include "platform/grid/view/GridTableView.h"

#include <algorithm>
#include <vector>

namespace {

using grid::FilterOperator;
using grid::ServerAggregate;
using grid::ServerModeModel;
using grid::SummaryKind;

// Server mode over the ten rooms of the fixture, three rows a page; every
// statement text and its bound values are recorded.
class ServerModeTest : public gridtest::GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // Recording starts before the model opens. The list is emptied at the end of the setup, so
        // a test sees just the statements it causes.
        connection.setWillExecute([this](db::Connection&, const QString& sql) { statements << sql; });
        columns.add("ID");
        columns.add("KODU");
        columns.add("FIYAT");
        columns.add("KAT");
        columns.add("GIRIS");
        model.setConnection(&connection);
        model.setSql("SELECT ID, KODU, FIYAT, KAT, GIRIS FROM ODA");
        model.setKeyFieldNames({"ID"});
        model.setPageSize(3);
        model.open();
        statements.clear();
    }

    // The new criteria replace the old filter instead of adding to it, so calls don't build on
    // each other. The filter stays set afterwards, and some tests go on reading under it.
    int countWhere(const QString& field, FilterOperator op, const QVariantList& values)
    {
        grid::FilterCriteria criteria;
        criteria.root.addItem(field, op, values);
        model.setFilter(criteria);
        return model.totalCount();
    }

    grid::GridColumns columns;
    ServerModeModel model{&columns};
    QStringList statements;
};

TEST_F(ServerModeTest, PagesOnDemandInKeyOrderAndFollowsTheColumnsSorting)
{
    EXPECT_EQ(model.totalCount(), 10);
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_TRUE(statements.isEmpty()); // nothing fetched before a row is asked
    // With three rows a page, row 4 lies in the page of rows 3 to 5, hence LIMIT 3 OFFSET 3. Row 3
    // comes from the same page, and its field name is matched without regard to case.
    EXPECT_EQ(model.value(4, "KODU").toString(), "C301");
    EXPECT_EQ(model.value(3, "kodu").toString(), "B202"); // same page, no new statement
    ASSERT_EQ(statements.size(), 1);
    EXPECT_TRUE(
        statements[0].endsWith("ORDER BY T.[ID],T.[KODU],T.[FIYAT],T.[KAT],T.[GIRIS] LIMIT 3 OFFSET 3"))
        << statements[0].toStdString();
    EXPECT_EQ(model.keyValues(9), QVariantList{10});
    // There are ten rows, numbered 0 to 9, so row 10 is past the end and reads as null.
    EXPECT_TRUE(model.value(10, "KODU").isNull());

    // A new sorting has to drop the pages already read, or row 0 would still show the first room
    // by ID. The key follows the chosen columns in the ORDER BY to settle what they leave tied.
    columns.setSorting({{columns.byFieldName("FIYAT"), grid::SortOrder::Descending},
                        {columns.byFieldName("KODU"), grid::SortOrder::Ascending}});
    EXPECT_EQ(model.value(0, "KODU").toString(), "C301");
    EXPECT_EQ(model.value(1, "KODU").toString(), "A101");
    EXPECT_EQ(model.value(2, "KODU").toString(), "D401"); // 75.50 twice: KODU decides
    EXPECT_TRUE(statements.last().contains("ORDER BY T.[FIYAT] DESC,T.[KODU],T.[ID]"));
}

TEST_F(ServerModeTest, FiltersRunOnTheServerWithBoundValues)
{
    struct Case
    {
        const char* name;
        QString field;
        FilterOperator op;
        QVariantList values;
        // The rows expected from ten rooms, two to a floor. "List with blanks" finds the one room
        // at 250 and the one without a price. The range of two dates takes in the whole of the
        // second day.
        int rows;
    } cases[] = {
        {"number", "KAT", FilterOperator::GreaterEqual, {3}, 6},
        {"text prefix", "KODU", FilterOperator::Like, {"A%"}, 2},
        {"date ignores the time", "GIRIS", FilterOperator::Equal, {QDate(2024, 1, 5)}, 2},
        {"date range both days",
         "GIRIS",
         FilterOperator::Between,
         {QDate(2024, 3, 10), QDate(2024, 3, 11)},
         2},
        {"blanks", "GIRIS", FilterOperator::Equal, {QVariant()}, 1},
        {"list with blanks", "FIYAT", FilterOperator::InList, {250.0, QVariant()}, 2},
        {"not in", "KAT", FilterOperator::NotInList, {1, 2, 3}, 4},
        {"quote in a value", "KODU", FilterOperator::Equal, {"x' OR '1'='1"}, 0},
    };
    for (const Case& c : cases) {
        // The list is cleared for each case, so a filter applied without asking the server would
        // leave it empty and fail.
        statements.clear();
        EXPECT_EQ(countWhere(c.field, c.op, c.values), c.rows) << c.name;
        ASSERT_FALSE(statements.isEmpty()) << c.name;
        // No quote character in the text means that the value was bound and not written into the
        // statement.
        EXPECT_FALSE(statements.last().contains("'")) << c.name << ": " << statements.last().toStdString();
    }

    grid::FilterCriteria criteria;
    // NotOr keeps rooms for which neither condition holds. Without floors 1 and 5 six rooms
    // remain, and B201 on floor 2 is the first.
    auto& either = criteria.root.addList(grid::FilterBoolOperator::NotOr);
    either.addItem("KAT", FilterOperator::Equal, {1});
    either.addItem("KAT", FilterOperator::Equal, {5});
    model.setFilter(criteria);
    EXPECT_EQ(model.totalCount(), 6);
    EXPECT_EQ(model.value(0, "KODU").toString(), "B201");
}

TEST_F(ServerModeTest, AFilterOnAMissingColumnIsRefusedAndTheOldOneStays)
{
    ASSERT_EQ(countWhere("KAT", FilterOperator::Equal, {2}), 2);
    grid::FilterCriteria bad;
    // A field name becomes part of the statement text and can't be bound like a value, so a name
    // that isn't a column of the SELECT must be refused before anything runs.
    bad.root.addItem("KAT]; DROP TABLE ODA; --", FilterOperator::Equal, {1});
    EXPECT_THROW(model.setFilter(bad), grid::ServerModeError);
    // The failed call must leave the earlier filter in force: one condition, two rooms.
    EXPECT_EQ(model.filter().root.count(), 1);
    EXPECT_EQ(model.totalCount(), 2);
    EXPECT_EQ(queryColumn("SELECT COUNT(*) FROM ODA").value(0).toInt(), 10);
}

TEST_F(ServerModeTest, SummariesAndGroupsAreComputedByTheServer)
{
    // Rooms 2 to 4 cost 0.10 each. Adding that three times as binary doubles gives
    // 0.30000000000000004, so the expected 0.30 needs exact decimal sums.
    countWhere("ID", FilterOperator::Between, {2, 4});
    EXPECT_EQ(model.summary("FIYAT", SummaryKind::Sum), QVariant(0.30)); // 0.10 three times, exactly
    EXPECT_EQ(model.summary("FIYAT", SummaryKind::Average), QVariant(0.10));
    EXPECT_EQ(model.summary("KAT", SummaryKind::Sum), QVariant(qlonglong(5)));
    EXPECT_EQ(model.summary("GIRIS", SummaryKind::Count), QVariant(qlonglong(2))); // the null is not counted

    model.setFilter({});
    const QList<grid::ServerGroup> groups = model.groups(
        {"KAT"}, {ServerAggregate{"FIYAT", SummaryKind::Sum}, ServerAggregate{"ID", SummaryKind::Max}});
    // One group for each floor, in floor order. Floor 1 holds rooms 1 and 2, with 100.20 as the
    // sum of prices and 2 as the highest ID. The summaries stand in the order they were asked for.
    ASSERT_EQ(groups.size(), 5);
    EXPECT_EQ(groups[0].values, QVariantList{1});
    EXPECT_EQ(groups[0].rowCount, 2);
    EXPECT_EQ(groups[0].summaries, (QVariantList{100.20, 2}));
    EXPECT_EQ(groups[2].summaries.value(0), QVariant(250.0)); // the null price is ignored
    EXPECT_TRUE(statements.last().contains("GROUP BY T.[KAT] ORDER BY T.[KAT]"));
}

// A summary already read is asked of the server again after a new filter or a
// refresh, in the model and in the view's footer.
TEST_F(ServerModeTest, ASummaryReadBeforeIsQueriedAgainAfterFilterAndRefresh)
{
    EXPECT_EQ(model.summary("KAT", SummaryKind::Sum), QVariant(qlonglong(30)));
    countWhere("ID", FilterOperator::Between, {2, 4});
    EXPECT_EQ(model.summary("KAT", SummaryKind::Sum), QVariant(qlonglong(5)));
    // The update goes past the model, which can't notice it before the refresh. Room 3 moves from
    // floor 2 to 7, so the sum of 1 + 2 + 2 becomes 1 + 7 + 2.
    connection.execute("UPDATE ODA SET KAT = 7 WHERE ID = 3");
    model.refresh();
    EXPECT_EQ(model.summary("KAT", SummaryKind::Sum), QVariant(qlonglong(10)));

    grid::GridTableView view;
    grid::ServerModeModel viewModel(&view.columns());
    viewModel.setConnection(&connection);
    viewModel.setSql("SELECT ID, KODU, FIYAT FROM ODA");
    viewModel.open();
    view.setServerModel(&viewModel);
    grid::GridColumn* price = view.columns().byFieldName("FIYAT");
    price->setSummary(grid::SummaryPosition::Footer, grid::SummarySetting{SummaryKind::Sum, "#,##0.00"});
    view.resize(400, 300);
    view.show();
    EXPECT_EQ(view.footerText(price), "531,40");
    // The filter leaves B201 and B202 at 0.10 each. After room 3 is set to 1 the footer must show
    // 1 + 0.10.
    view.setFilterRowText(view.columns().byFieldName("KODU"), "B%");
    EXPECT_EQ(view.footerText(price), "0,20");
    connection.execute("UPDATE ODA SET FIYAT = 1 WHERE ID = 3");
    viewModel.refresh();
    EXPECT_EQ(view.footerText(price), "1,10");
    // The view model was declared after the view and is destroyed first, so it's detached while
    // both still exist.
    view.setServerModel(nullptr);
}

TEST_F(ServerModeTest, ABadSelectLeavesTheModelClosed)
{
    // Two ways for opening to fail: the database rejects the SELECT with a DbError, or the SELECT
    // runs but lacks the key column, which the model itself reports. Neither may leave the model
    // active, although it was open before.
    model.setSql("SELECT NOPE FROM ODA");
    EXPECT_THROW(model.open(), db::DbError);
    EXPECT_FALSE(model.isActive());
    EXPECT_EQ(model.rowCount(), 0);
    model.setSql("SELECT ID FROM ODA");
    model.setKeyFieldNames({"MISSING"});
    EXPECT_THROW(model.open(), grid::ServerModeError);
    EXPECT_FALSE(model.isActive());
}

// Ties of a key that is not unique are ordered by the other columns, so every
// row shows exactly once while the pages are scrolled, also when the server
// hands out tied rows in another order at every statement (here: a random one).
TEST_F(ServerModeTest, AKeyThatIsNotUniqueStillShowsEveryRowOnce)
{
    constexpr int Rows = 200000;
    connection.execute("CREATE TABLE BIG (ID INTEGER, KOD INT, ADI NVARCHAR(20))");
    // IDs 1..Rows in a scattered order under seven key values.
    connection.execute(
        QStringLiteral("INSERT INTO BIG WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 "
                       "FROM N WHERE I < %1) SELECT (I * 7919) % %1 + 1, I % 7, 'Misafir' FROM N")
            .arg(Rows));
    // Sorting the rows for a page takes longer than the default time-out of a
    // statement under the sanitizers.
    connection.setCommandTimeout(0);
    grid::GridColumns bigColumns;
    ServerModeModel big(&bigColumns);
    big.setConnection(&connection);
    // The inner query shuffles the rows anew at each statement. LIMIT -1 means no limit in SQLite,
    // which may skip an inner ORDER BY that has none.
    big.setSql("SELECT KOD, ADI, ID FROM (SELECT * FROM BIG ORDER BY random() LIMIT -1) B");
    big.setKeyFieldNames({"KOD"});
    // Seven keys share 200000 rows, about 28571 each, so page borders at multiples of 50000 fall
    // among tied rows. That's where an unsettled order would repeat some rows and lose others.
    big.setPageSize(50000);
    big.open();
    ASSERT_EQ(big.totalCount(), Rows);
    // One slot more than there are rows lets an ID be its own index. Slot 0 stays unused and is
    // left out of the final count.
    std::vector<int> seen(Rows + 1, 0);
    int previousKod = -1;
    for (int row = 0; row < Rows; ++row) {
        const int kod = big.value(row, "KOD").toInt();
        // Checked at each row, so a page that failed to load stops the test here instead of
        // looking like a wrong order.
        ASSERT_EQ(big.lastError(), QString()) << "row " << row;
        ASSERT_GE(kod, previousKod) << "row " << row;
        previousKod = kod;
        ++seen[size_t(big.value(row, "ID").toInt())];
    }
    // A row shown twice pushes another out, so fewer than 200000 slots would hold exactly 1.
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), Rows);
}

TEST_F(ServerModeTest, TheViewShowsFiltersAndSumsThroughTheModel)
{
    grid::GridTableView view;
    view.setObjectName("vSrv");
    grid::SummarySetting sum{SummaryKind::Sum, "#,##0.00"};
    grid::ServerModeModel viewModel(&view.columns());
    viewModel.setConnection(&connection);
    viewModel.setSql("SELECT ID, KODU, FIYAT FROM ODA");
    viewModel.open();
    view.setServerModel(&viewModel);
    ASSERT_EQ(view.columns().count(), 3);
    view.columns().byFieldName("FIYAT")->setSummary(grid::SummaryPosition::Footer, sum);
    view.resize(400, 300);
    view.show();
    EXPECT_TRUE(view.gridMode());
    view.setGridMode(false);
    EXPECT_TRUE(view.gridMode()); // the rows are the server's
    EXPECT_EQ(view.visibleRowCount(), 10);
    EXPECT_EQ(view.cellText(2, view.columns().byFieldName("KODU")), "B201");
    view.navigator()->setInfoTemplate("[RecordIndex] /  [RecordCount]");
    // The presses end on row 2, the third record. The info text counts from 1 and so reads 3.
    for (int button : {0, 3, 3})
        view.runNavigatorButton(button);
    EXPECT_EQ(view.focusedRow(), 2);
    EXPECT_EQ(view.navigator()->infoText(), "3 /  10");
    view.setFilterRowText(view.columns().byFieldName("KODU"), "B%");
    EXPECT_EQ(view.visibleRowCount(), 2);
    EXPECT_EQ(view.footerText(view.columns().byFieldName("FIYAT")), "0,20");
    EXPECT_EQ(dataset.recordCount(), 10); // the local dataset is untouched
    // The export takes the filtered rows and adds the extension to the file name. Prices appear
    // there as 0,1 and not in the footer's two-decimal format.
    const QString file = grid::exportGrid(view, folder.filePath("srv"), grid::GridExportFormat::Html);
    const QString html = QString::fromUtf8(folder.readFile("srv.html"));
    EXPECT_TRUE(file.endsWith("srv.html"));
    EXPECT_TRUE(html.contains("B201") && html.contains("B202") && html.contains(">0,1<"))
        << html.toStdString();
    EXPECT_FALSE(html.contains("A101"));
    view.groupBy(view.columns().byFieldName("KODU"));
    EXPECT_TRUE(view.isGrouped()); // by the server, over the filtered rows
    // Two collapsed groups of one room each, so table rows and records both number 2.
    EXPECT_EQ(view.grouping()->rowCount(), 2);
    EXPECT_EQ(view.visibleRowCount(), 2);

    view.setServerModel(nullptr);
    EXPECT_EQ(view.visibleRowCount(), 0);
}

// SQL Server texts through the recording connection.
TEST(ServerModeSqlServerTest, StatementTexts)
{
    db::Connection connection("DB");
    auto recording = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // The connection takes over the backend, and this pointer stays valid as long as the
    // connection keeps it. The connection is declared first and so outlives the model.
    auto* backend = recording.get();
    // Canned answers are matched by a piece of the statement. The empty result gives the model its
    // column names, and the count of 42 puts row 25 within range.
    backend->answer("WHERE 1=0", db::ResultSet::fromValues({"KODU", "TUTAR"}, {}));
    backend->answer("COUNT(*)", db::ResultSet::fromValues({"N"}, {{42}}));
    connection.setBackend(std::move(recording));
    grid::GridColumns columns;
    columns.add("TUTAR");
    ServerModeModel model(&columns);
    model.setConnection(&connection);
    model.setSql("SELECT TOP 100 PERCENT KODU,TUTAR FROM CARI");
    model.setKeyFieldNames({"KODU"});
    model.setPageSize(20);
    model.open();
    grid::FilterCriteria criteria;
    criteria.root.addItem("TUTAR", FilterOperator::Greater, {12.5});
    model.setFilter(criteria);
    columns.setSorting({{columns.at(0), grid::SortOrder::Descending}});
    // Row 25 at 20 rows a page belongs to the second page, hence OFFSET 20 ROWS. An average is
    // asked for as a sum and a count, as the expected list shows.
    model.value(25, "KODU");
    model.summary("TUTAR", SummaryKind::Average);
    model.groups({"KODU"});
    const QString from = "FROM (SELECT TOP 100 PERCENT KODU,TUTAR FROM CARI) T";
    EXPECT_EQ(
        backend->statements(),
        (QStringList{"SELECT * " + from + " WHERE 1=0", "SELECT COUNT(*) " + from,
                     "SELECT COUNT(*) " + from + " WHERE (T.[TUTAR] > ?)",
                     "SELECT COUNT(*) " + from + " WHERE (T.[TUTAR] > ?)",
                     "SELECT * " + from +
                         " WHERE (T.[TUTAR] > ?) ORDER BY T.[TUTAR] DESC,T.[KODU] OFFSET 20 ROWS FETCH NEXT "
                         "20 ROWS ONLY",
                     "SELECT SUM(T.[TUTAR]),COUNT(T.[TUTAR]) " + from + " WHERE (T.[TUTAR] > ?)",
                     "SELECT T.[KODU],COUNT(*) " + from +
                         " WHERE (T.[TUTAR] > ?) GROUP BY T.[KODU] ORDER BY T.[KODU]"}));
    EXPECT_EQ(backend->parameters().last(), QVariantList{12.5});
}

} // namespace
