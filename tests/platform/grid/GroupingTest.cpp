/*
 * Exercises grouping in a grid view bound to a ten-record dataset: group rows, footers, sums,
 * collapsing, date groups, the group-by box and saved layouts. The tests change the grouping
 * through the view and then read the resulting rows from its GroupingProxy. Three row numberings
 * are in play: proxy rows count group rows and footers too, visible rows count records even in
 * collapsed groups, and dataset rows are positions in the dataset. Expected values are worked out
 * by hand from the fixture's records, so a change to that data means recomputing them.
 */
#include "GridFixture.h"
#include "platform/grid/layout/GridLayout.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/GroupingProxy.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/grid/view/GroupByBox.h"

#include <QFrame>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using grid::GridColumn;
using grid::GroupingProxy;
using grid::SummaryKind;
using grid::SummaryPosition;

// The column pointers belong to the view's columns and are null until SetUp has bound the view.
// The price column sums into group footers in every test, but footers appear once a footer mode is
// set.
class GroupingTest : public gridtest::GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        bindView(view, 500);
        kat = view.columns().byFieldName("KAT");
        aktif = view.columns().byFieldName("AKTIF");
        fiyat = view.columns().byFieldName("FIYAT");
        fiyat->setSummary(SummaryPosition::GroupFooter, {SummaryKind::Sum, "#,##0.00"});
    }

    // Texts of the rows of one kind at one level, top to bottom.
    QStringList rowTexts(GroupingProxy::RowKind kind, int level, const GridColumn* column = nullptr) const
    {
        // Group row texts are read from column 0, while a footer needs the column whose summary is
        // wanted. A footer cell without a sum gives an empty string, so the list still has one
        // entry per matching row.
        const GroupingProxy& g = *view.grouping();
        QStringList out;
        for (int row = 0; row < g.rowCount(); ++row)
            if (g.rowKind(row) == kind && g.rowLevel(row) == level)
                out << g.index(row, column ? column->index() : 0).data().toString();
        return out;
    }

    // Field 0 of each record in display order, without group rows and footers. Records in
    // collapsed groups are included, since visibleRowCount counts them.
    QList<int> recordIds() const
    {
        QList<int> ids;
        for (int v = 0; v < view.visibleRowCount(); ++v)
            ids << dataset.value(view.datasetRow(v), 0).toInt();
        return ids;
    }

    grid::GridTableView view;
    GridColumn* kat = nullptr;
    GridColumn* aktif = nullptr;
    GridColumn* fiyat = nullptr;
};

TEST_F(GroupingTest, TwoLevelsGiveGroupRowsFootersAndTheRecordsInGroupOrder)
{
    view.setGroupFooterMode(grid::GroupFooterMode::WhenExpanded);
    // Asks the table's current model on every call, so the second call sees whatever model serves
    // the headers after grouping.
    const auto caption = [&] {
        return view.tableView()->model()->headerData(fiyat->index(), Qt::Horizontal);
    };
    const QVariant Caption = caption();
    ASSERT_FALSE(Caption.toString().isEmpty());
    view.groupBy(kat);
    view.groupBy(aktif);
    ASSERT_TRUE(view.isGrouped());
    EXPECT_EQ(caption(), Caption) << "captions stay while grouped";
    // Grouping hides the column in the table but leaves its own visible setting alone, so the two
    // answers differ on purpose.
    EXPECT_TRUE(view.tableView()->isColumnHidden(kat->index()));
    EXPECT_TRUE(view.tableView()->isColumnHidden(aktif->index()));
    EXPECT_TRUE(kat->isVisible());

    EXPECT_EQ(rowTexts(GroupingProxy::GroupRow, 0),
              QStringList({"KAT : 1", "KAT : 2", "KAT : 3", "KAT : 4", "KAT : 5"}));
    // The first two entries lie under KAT 1, the next two under KAT 2, where one record has a null
    // AKTIF.
    EXPECT_EQ(rowTexts(GroupingProxy::GroupRow, 1).mid(0, 4),
              QStringList({"AKTIF : 0", "AKTIF : 1", "AKTIF : ", "AKTIF : 1"})); // nulls first
    // Hand-computed: C302 (KAT 3) has no price and is ignored; 0.10 twice is exactly 0.20.
    EXPECT_EQ(rowTexts(GroupingProxy::GroupFooterRow, 0, fiyat),
              QStringList({"100,20", "0,20", "250,00", "151,00", "30,00"}));
    // KAT 1 and KAT 2 have two subgroups each, so entries 4 and 5 are the subgroups of KAT 3. The
    // one whose single price is null shows an empty sum, not zero.
    EXPECT_EQ(rowTexts(GroupingProxy::GroupFooterRow, 1, fiyat).mid(4, 2), QStringList({"", "250,00"}));
    // Record 2 precedes 1 because its AKTIF is 0, and 4 precedes 3 because its AKTIF is null.
    // Records 7 and 8 share both values and keep their dataset order.
    EXPECT_EQ(recordIds(), QList<int>({2, 1, 4, 3, 6, 5, 7, 8, 9, 10}));

    // A group row summary is appended to the group text in parentheses; KAT 1 holds records 1 and
    // 2, hence (2).
    view.columns().byFieldName("KODU")->setSummary(SummaryPosition::GroupRow, {SummaryKind::Count, {}});
    EXPECT_EQ(rowTexts(GroupingProxy::GroupRow, 0).first(), "KAT : 1 (2)");
}

TEST_F(GroupingTest, CollapsingHidesTheRowsAndFocusingARecordExpandsItsGroup)
{
    view.show();
    view.groupBy(kat);
    GroupingProxy& g = *view.grouping();
    const int expandedRows = g.rowCount();
    g.setExpanded(0, false);
    // The first group has two records and no footer is shown yet, so exactly two rows go and the
    // next group row moves up to row 1.
    EXPECT_EQ(g.rowCount(), expandedRows - 2);
    EXPECT_EQ(g.rowKind(1), GroupingProxy::GroupRow);
    EXPECT_EQ(view.visibleRowCount(), 10); // collapsed records still count

    view.setGroupFooterMode(grid::GroupFooterMode::Always);
    EXPECT_EQ(g.rowKind(1), GroupingProxy::GroupFooterRow); // the collapsed group keeps its footer

    // The argument is a visible row, which counts records, so it can name a record whose group is
    // collapsed and which has no proxy row yet.
    view.setFocusedRow(1); // B... A102, in the collapsed first group
    const QModelIndex current = view.tableView()->currentIndex();
    EXPECT_TRUE(g.isExpanded(0));
    EXPECT_EQ(g.datasetRow(current.row()), 1);

    // A click on a group row toggles it; a click on its footer is a group-footer hit.
    QTableView* table = view.tableView();
    // KAT is hidden while it is grouped and would have no cell rectangle to click, so another
    // column is used.
    const int visibleColumn = view.columns().byFieldName("KODU")->index();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(g.index(0, visibleColumn)).center());
    EXPECT_FALSE(g.isExpanded(0));
    // The click collapsed the group again, which puts its footer directly below it at row 1.
    const QPoint footerCell = table->visualRect(g.index(1, fiyat->index())).center();
    // hitTest takes coordinates of the view, whereas visualRect gives those of the table's
    // viewport.
    const grid::GridHitInfo hit = view.hitTest(table->viewport()->mapTo(&view, footerCell));
    EXPECT_EQ(hit.kind, grid::GridHitInfo::GroupFooter);
    EXPECT_EQ(hit.column, fiyat);
}

// Group rows shown, top to bottom: "- " per level, the text, "+" expanded or "-" collapsed.
QStringList groupStates(const GroupingProxy& g)
{
    QStringList out;
    for (int row = 0; row < g.rowCount(); ++row)
        if (g.rowKind(row) == GroupingProxy::GroupRow)
            out << QString("- ").repeated(g.rowLevel(row)) + g.groupRowText(row) +
                       (g.isExpanded(row) ? " +" : " -");
    return out;
}

TEST_F(GroupingTest, CollapsedGroupsStayCollapsedWhenTheRowsAreSortedOrFiltered)
{
    view.groupBy(kat);
    view.groupBy(aktif);
    GroupingProxy& g = *view.grouping();
    // Collapses the group row shown at that place among the group rows.
    const auto collapse = [&](int place) {
        // Places count from 0 over the group rows now shown. The loop returns right after
        // collapsing, because the row numbers have changed by then.
        for (int row = 0, seen = -1; row < g.rowCount(); ++row)
            if (g.rowKind(row) == GroupingProxy::GroupRow && ++seen == place)
                return g.setExpanded(row, false);
    };
    // Not the groups of the current record (A101: floor 1, active), which focusing expands.
    collapse(8); // floor 3, active
    // Collapsed after place 8, since hiding the two subgroups of KAT 2 first would move that later
    // group up to place 6.
    collapse(3); // floor 2
    const QStringList collapsed = {"KAT : 1 +",     "- AKTIF : 0 +", "- AKTIF : 1 +", "KAT : 2 -",
                                   "KAT : 3 +",     "- AKTIF : 0 +", "- AKTIF : 1 -", "KAT : 4 +",
                                   "- AKTIF : 1 +", "KAT : 5 +",     "- AKTIF : 0 +", "- AKTIF : 1 +"};
    EXPECT_EQ(groupStates(g), collapsed);

    view.setSorting({{view.columns().byFieldName("KODU"), grid::SortOrder::Descending}});
    EXPECT_EQ(groupStates(g), collapsed) << "sorted";
    // Only records with AKTIF 1 remain, so the 0 and null subgroups vanish. The subgroup under KAT
    // 3 stays collapsed while its namesakes under other floors stay expanded, so the state belongs
    // to the whole path, not to the text alone.
    view.setFilterRowText(aktif, "1");
    EXPECT_EQ(groupStates(g),
              QStringList({"KAT : 1 +", "- AKTIF : 1 +", "KAT : 2 -", "KAT : 3 +", "- AKTIF : 1 -",
                           "KAT : 4 +", "- AKTIF : 1 +", "KAT : 5 +", "- AKTIF : 1 +"}))
        << "filtered";
    // Removing the grouping drops the collapsed states, unlike sorting or filtering.
    view.ungroupAll();
    view.groupBy(kat);
    EXPECT_EQ(groupStates(g), QStringList({"KAT : 1 +", "KAT : 2 +", "KAT : 3 +", "KAT : 4 +", "KAT : 5 +"}))
        << "grouped anew: all expanded";
}

TEST_F(GroupingTest, GroupingSuspendsGridModeAndUngroupingShowsTheColumnsAgain)
{
    view.setGridMode(true);
    view.dataModel()->setBlockSize(3);
    view.setGridMode(false);
    view.setGridMode(true);
    EXPECT_TRUE(view.dataModel()->blockMode());
    view.groupBy(kat);
    // Block mode is off while grouped, but grid mode was never switched off, so ungrouping below
    // brings it back.
    EXPECT_FALSE(view.dataModel()->blockMode());
    EXPECT_EQ(view.visibleRowCount(), 10);
    view.setFilterRowText(view.columns().byFieldName("KODU"), "B%"); // filtered in the view while grouped
    EXPECT_EQ(recordIds(), QList<int>({3, 4}));
    EXPECT_EQ(rowTexts(GroupingProxy::GroupRow, 0), QStringList({"KAT : 2"}));
    // The row count of ten at the end of the test needs the filter gone.
    view.setFilterRowText(view.columns().byFieldName("KODU"), QString());

    view.ungroup(kat);
    EXPECT_FALSE(view.isGrouped());
    EXPECT_FALSE(view.tableView()->isColumnHidden(kat->index()));
    EXPECT_TRUE(view.dataModel()->blockMode());

    // Hidden before it is grouped, yet ungrouping makes it visible again.
    aktif->setVisible(false);
    view.setGridMode(false);
    view.groupBy(aktif);
    // Position 0 inserts KAT in front of AKTIF instead of adding it as the innermost level.
    view.groupBy(kat, 0);
    EXPECT_EQ(view.columns().groupedColumns(), QList<GridColumn*>({kat, aktif}));
    view.ungroupAll();
    EXPECT_TRUE(view.columns().groupedColumns().isEmpty());
    EXPECT_TRUE(aktif->isVisible());
    EXPECT_FALSE(view.tableView()->isColumnHidden(aktif->index()));
    EXPECT_EQ(view.grouping()->rowCount(), 10);
}

TEST_F(GroupingTest, DatesGroupByTheirTextInTheDateGroupFormat)
{
    connection.execute("UPDATE ODA SET GIRIS='2023-12-31 23:00:00' WHERE ID=9");
    connection.execute("UPDATE ODA SET GIRIS='2023-06-01 08:00:00' WHERE ID=10");
    connection.execute("UPDATE ODA SET GIRIS='2025-01-01 00:00:00' WHERE ID=3");
    // Reopening makes the dataset read the rows just changed in the database.
    dataset.close();
    dataset.open();
    GridColumn* giris = view.columns().byFieldName("GIRIS");
    view.setGroupFooterMode(grid::GroupFooterMode::Always);
    view.groupBy(giris);
    EXPECT_EQ(rowTexts(GroupingProxy::GroupRow, 0).size(), 10); // by value: one group per moment

    view.grouping()->setDateGroupFormat("yyyy");
    EXPECT_EQ(rowTexts(GroupingProxy::GroupRow, 0),
              QStringList({"GIRIS : ", "GIRIS : 2023", "GIRIS : 2024", "GIRIS : 2025"}));
    // The null date comes first, then 2023, 2024 and 2025. Record 9 stays before 10 although its
    // date is later, because records in one group keep their dataset order and are not sorted by
    // moment. The 2024 footer below adds 100.20, 250.00 and 151.00.
    EXPECT_EQ(recordIds(), QList<int>({4, 9, 10, 1, 2, 5, 6, 7, 8, 3}));
    EXPECT_EQ(rowTexts(GroupingProxy::GroupFooterRow, 0, fiyat),
              QStringList({"0,10", "30,00", "501,20", "0,10"}));

    // Collapsed by its text, a year stays collapsed when the rows are grouped again.
    GroupingProxy& g = *view.grouping();
    // Looks the row up anew each time, since filtering can change row numbers; -1 means no such
    // group row is shown.
    const auto rowOf = [&g](const QString& text) {
        for (int row = 0; row < g.rowCount(); ++row)
            if (g.rowKind(row) == GroupingProxy::GroupRow && g.groupRowText(row) == text) return row;
        return -1;
    };
    g.setExpanded(rowOf("GIRIS : 2023"), false);
    view.setFilterRowText(view.columns().byFieldName("KODU"), "%0%");
    // Must hold before the next line, which would otherwise pass -1 as a row.
    ASSERT_GE(rowOf("GIRIS : 2023"), 0);
    EXPECT_FALSE(g.isExpanded(rowOf("GIRIS : 2023")));

    // An empty format returns to grouping by value. Ten groups again also shows that the code
    // filter still lets every record through.
    g.setDateGroupFormat(QString());
    EXPECT_EQ(rowTexts(GroupingProxy::GroupRow, 0).size(), 10);
}

TEST_F(GroupingTest, GroupByBoxTakesADroppedHeaderAndUngroupsFromItsButton)
{
    view.setGroupByBoxVisible(true);
    view.show();
    auto* box = view.findChild<grid::GroupByBox*>("GroupByBox");
    ASSERT_NE(box, nullptr);
    // The dragged column is identified by its object name in the mime data, and the position
    // decides the level it gets.
    const auto drop = [&](GridColumn* column, QPoint at) {
        QMimeData mime;
        mime.setData(grid::GroupByBox::ColumnMimeType, column->objectName().toUtf8());
        QDropEvent event(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Straight to the widget: the application drops drop events that no drag started.
        static_cast<QObject*>(box)->event(&event);
    };
    drop(aktif, QPoint(5, 5));
    drop(kat, QPoint(1, 5)); // before AKTIF
    EXPECT_EQ(view.columns().groupedColumns(), QList<GridColumn*>({kat, aktif}));
    const auto items = box->findChildren<QFrame*>("GroupByBoxItem");
    ASSERT_EQ(items.size(), 2);
    // The first item is the outermost level, KAT, so AKTIF is what remains.
    QTest::mouseClick(items.first()->findChild<QToolButton*>("GroupByBoxUngroup"), Qt::LeftButton);
    EXPECT_EQ(view.columns().groupedColumns(), QList<GridColumn*>({aktif}));
}

TEST_F(GroupingTest, LayoutKeepsTheGroupingLevels)
{
    // Grouped in the opposite order to the final levels, so a layout that kept the order of the
    // calls would fail.
    view.groupBy(aktif);
    view.groupBy(kat, 0);
    const QByteArray bytes = grid::GridLayout::saveToBytes(view);

    grid::GridTableView restored;
    restored.setObjectName("DBG");
    restored.setDataSource(&source);
    // The second view has column objects of its own, so the expected levels are looked up there
    // and not taken from kat and aktif.
    restored.createColumnsForFields();
    ASSERT_TRUE(grid::GridLayout::restoreFromBytes(restored, bytes));
    GridColumn* restoredKat = restored.columns().byFieldName("KAT");
    EXPECT_EQ(restored.columns().groupedColumns(),
              QList<GridColumn*>({restoredKat, restored.columns().byFieldName("AKTIF")}));
    EXPECT_TRUE(restored.isGrouped());
    EXPECT_TRUE(restored.tableView()->isColumnHidden(restoredKat->index()));
    // Shows that the restored grouping has really built group rows, beyond the columns being
    // marked as grouped.
    EXPECT_EQ(restored.grouping()->rowKind(0), GroupingProxy::GroupRow);
}

} // namespace
