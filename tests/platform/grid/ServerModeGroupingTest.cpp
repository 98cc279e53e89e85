/*
 * Exercises grouping when the rows stay on the server: the grid holds group rows with counts and
 * sums from a GROUP BY query and fetches records page by page once a group is opened. A hook on
 * the connection records the statement texts, and the tests read that list to prove what was or
 * wasn't queried. Table rows, which include group and footer rows, are counted by the grouping
 * proxy, while the view counts and focuses records. Tests therefore clear the list just before the
 * step they measure.
 */
#include "GridFixture.h"
#include "platform/grid/model/GroupingProxy.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/grid/view/GroupByBox.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTableView>

namespace {

using grid::GroupingProxy;
using grid::SummaryKind;
using grid::SummaryPosition;

// A view in server mode over 10,000 rows in 1,000 groups (GRP = ID mod
// 1000, TUTAR = ID); every statement is recorded.
class ServerModeGroupingTest : public gridtest::GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        connection.execute("CREATE TABLE BIG (ID INTEGER PRIMARY KEY, GRP INT, TUTAR INT)");
        // IDs run from 1 to 10000, so each remainder from 0 to 999 has ten records. Group 7 is 7,
        // 1007 up to 9007, with the sum 45070.
        connection.execute("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 10000) "
                           "INSERT INTO BIG SELECT I, I % 1000, I FROM N");
        // The hook is set after the table is filled, so those statements aren't recorded. The
        // clear at the end of the setup removes what opening the model added.
        connection.setWillExecute([this](db::Connection&, const QString& sql) { statements << sql; });
        view.setObjectName("vBig");
        model.setConnection(&connection);
        model.setSql("SELECT ID, GRP, TUTAR FROM BIG");
        model.setKeyFieldNames({"ID"});
        model.setPageSize(100);
        model.open();
        view.setServerModel(&model);
        view.setGroupByBoxVisible(true);
        view.resize(600, 400);
        view.show();
        statements.clear();
    }

    grid::GridColumn* column(const char* field) { return view.columns().byFieldName(field); }
    GroupingProxy& groups() { return *view.grouping(); }
    // Page reads select every column with "SELECT *", which tells them apart from count and group
    // statements.
    QStringList pageStatements() const { return statements.filter("SELECT *"); }
    QString cell(int tableRow, const char* field)
    {
        return groups().index(tableRow, view.columns().indexOf(column(field))).data().toString();
    }

    // The view comes before the model because the model is built with the address of the view's
    // columns.
    grid::GridTableView view;
    grid::ServerModeModel model{&view.columns()};
    QStringList statements;
};

TEST_F(ServerModeGroupingTest, GroupRowsCarryTheServersCountsAndSumsAndFetchNoRows)
{
    // Both summaries are set before grouping, so a single GROUP BY statement has to bring them
    // along with the groups.
    column("ID")->setSummary(SummaryPosition::GroupRow, {SummaryKind::Count, "0 kayıt"});
    column("TUTAR")->setSummary(SummaryPosition::GroupFooter, {SummaryKind::Sum, "#,##0"});
    view.setGroupFooterMode(grid::GroupFooterMode::WhenExpanded);
    statements.clear();
    view.groupBy(column("GRP"));

    ASSERT_TRUE(view.isGrouped());
    EXPECT_EQ(groups().rowCount(), 1000); // collapsed: one group row each
    EXPECT_EQ(view.visibleRowCount(), 10000);
    EXPECT_EQ(statements.filter("GROUP BY").size(), 1);
    QApplication::processEvents(); // the table paints its group rows
    EXPECT_TRUE(pageStatements().isEmpty()) << statements.join('\n').toStdString();
    EXPECT_EQ(groups().rowKind(7), GroupingProxy::GroupRow);
    EXPECT_EQ(groups().groupRowText(7), "GRP : 7 (10 kayıt)");
    EXPECT_EQ(groups().groupSummary(7, column("ID"), SummaryPosition::GroupRow).toLongLong(), 10);
    // Group 0 holds 1000, 2000 up to 10000, which makes 55000. In ascending order a collapsed
    // group's row number equals its GRP value.
    EXPECT_EQ(groups().groupSummary(0, column("TUTAR"), SummaryPosition::GroupFooter).toLongLong(), 55000);
    EXPECT_EQ(groups().groupSummaryText(7, column("TUTAR"), SummaryPosition::GroupFooter), "45.070");
    EXPECT_TRUE(pageStatements().isEmpty());

    // A summary set later is asked from the server.
    column("TUTAR")->setSummary(SummaryPosition::GroupRow, {SummaryKind::Max, ""});
    EXPECT_EQ(groups().groupSummary(7, column("TUTAR"), SummaryPosition::GroupRow).toLongLong(), 9007);
}

TEST_F(ServerModeGroupingTest, ExpandingAGroupFetchesOnlyItsRowsPageByPage)
{
    column("TUTAR")->setSummary(SummaryPosition::GroupFooter, {SummaryKind::Sum, ""});
    view.setGroupFooterMode(grid::GroupFooterMode::WhenExpanded);
    // Four rows a page don't divide ten, so the last page of the group has to be cut short.
    model.setPageSize(4);
    view.groupBy(column("GRP"));
    statements.clear();

    groups().setExpanded(7, true);
    // Group 7 sits at row 7, its ten records at rows 8 to 17 and its footer at row 18.
    ASSERT_EQ(groups().rowCount(), 1000 + 10 + 1);
    EXPECT_EQ(groups().rowKind(8), GroupingProxy::DataRow);
    EXPECT_EQ(groups().rowKind(18), GroupingProxy::GroupFooterRow);
    EXPECT_EQ(cell(18, "TUTAR"), "45070");
    QStringList ids;
    for (int row = 8; row < 18; ++row) {
        EXPECT_EQ(cell(row, "GRP"), "7") << row;
        ids << cell(row, "ID");
    }
    EXPECT_EQ(ids.join(','), "7,1007,2007,3007,4007,5007,6007,7007,8007,9007");
    // Rows 70..79 of the group order, in pages of the group alone.
    EXPECT_EQ(pageStatements().size(), 3) << statements.join('\n').toStdString();
    // Seven groups of ten come before group 7, so its records start at offset 70. The pages start
    // at 70, 74 and 78, and the last asks for 2 rows so that it doesn't run into group 8.
    EXPECT_TRUE(pageStatements().at(0).endsWith("LIMIT 4 OFFSET 70"));
    EXPECT_TRUE(pageStatements().at(2).endsWith("LIMIT 2 OFFSET 78"));
    EXPECT_EQ(view.datasetRow(9), 9); // records stay the server's rows

    // Closing needs no query: the next group moves back up to row 8, and the groups are already
    // known.
    statements.clear();
    groups().setExpanded(7, false);
    EXPECT_EQ(groups().rowCount(), 1000);
    EXPECT_EQ(groups().groupRowText(8), "GRP : 8");
    EXPECT_TRUE(statements.isEmpty());
}

TEST_F(ServerModeGroupingTest, FocusingARowExpandsItsGroupAndTheGroupsFollowTheOrderAndFilter)
{
    view.groupBy(column("GRP"));
    column("GRP")->setSorting(grid::SortOrder::Descending, 0);
    EXPECT_EQ(groups().groupRowText(0), "GRP : 999");
    // Records 0 to 9 belong to group 999 and 10 to 19 to group 998, so record 15 is 998 + 5 *
    // 1000. Its group is row 1 of the table and has to open for the record to be shown.
    view.setFocusedRow(15); // group 998's sixth row: ID 5998
    EXPECT_EQ(view.focusedRow(), 15);
    EXPECT_EQ(view.cellText(15, column("ID")), "5998");
    EXPECT_TRUE(groups().isExpanded(1));

    // IDs 1 to 20 remain, each alone in its group. Twenty table rows for twenty records mean that
    // all groups are closed.
    view.filterCriteria().root.addItem("TUTAR", grid::FilterOperator::Less, {21});
    view.applyFilter();
    EXPECT_EQ(view.visibleRowCount(), 20);
    EXPECT_EQ(groups().rowCount(), 20);
    EXPECT_EQ(groups().groupRowText(0), "GRP : 20");
}

TEST_F(ServerModeGroupingTest, AGroupByBoxItemDroppedOnTheHeaderUngroups)
{
    view.groupBy(column("GRP"));
    grid::GridHeader* header = view.header();
    const auto drop = [&](grid::GridColumn* dragged) {
        // The events keep a pointer to the mime data, which therefore has to outlive both of them.
        // It names the dragged column by its object name.
        QMimeData mime;
        mime.setData(grid::GroupByBox::ColumnMimeType, dragged->objectName().toUtf8());
        // Two pixels into the first section means a drop in front of it, which is why GRP ends up
        // as the first shown column.
        const QPoint at(header->sectionViewportPosition(0) + 2, header->height() / 2);
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &enter);
        QDropEvent dropEvent(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &dropEvent);
        return enter.isAccepted();
    };
    EXPECT_FALSE(drop(column("TUTAR"))); // not grouped: not taken
    EXPECT_TRUE(view.isGrouped());

    EXPECT_TRUE(drop(column("GRP")));
    EXPECT_FALSE(view.isGrouped());
    EXPECT_EQ(column("GRP")->groupIndex(), -1);
    EXPECT_FALSE(view.tableView()->isColumnHidden(view.columns().indexOf(column("GRP"))));
    EXPECT_EQ(view.visibleColumnsInShownOrder().first(), column("GRP")); // where it was dropped
    EXPECT_EQ(groups().rowCount(), 10000);
    EXPECT_EQ(view.cellText(0, column("ID")), "1"); // the key order again
}

} // namespace
