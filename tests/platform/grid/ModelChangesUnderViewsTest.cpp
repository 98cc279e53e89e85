/*
 * Runs dataset and server-side changes under a live grid view and checks that Qt prints no
 * warnings and that the view still agrees with its data. Each local test arranges the view,
 * attaches item model testers, runs one change and lets queued events run. It then reads the
 * warning trap and, where the row order allows it, compares the shown rows with the dataset. The
 * fixture shares one dataset, connection and view across rounds, so table rows, handlers and view
 * settings are put back before a round wherever it depends on them.
 */
#include "GridFixture.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/ServerModeModel.h"
#include "support/QtWarningTrap.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTableView>
#include <functional>

namespace {

// Changes of the dataset under a shown view, plain, sorted, grouped and filtered: every model
// of the chain keeps the item model contract and the view shows what the dataset holds.
class ModelChangesUnderViewsTest : public gridtest::GridFixture
{
protected:
    enum class Shape
    {
        Plain,
        Sorted,
        Grouped,
        Filtered
    };

    // Attaches the testers last, once sorting, grouping or filtering is in place, so they watch
    // the models that the following step will change.
    void show(Shape shape)
    {
        bindView(view, 400);
        view.show();
        if (shape == Shape::Sorted)
            view.setSorting({{view.columns().byFieldName("KODU"), grid::SortOrder::Descending}});
        if (shape == Shape::Grouped) view.groupBy(view.columns().byFieldName("KAT"));
        if (shape == Shape::Filtered) view.setFilterRowText(view.columns().byFieldName("KAT"), "3");
        watch();
    }

    // The table's model is looked up at the moment of the call, so this has to run again after
    // anything that may put another model under the table. Warning mode turns a broken rule into a
    // message the warning trap can collect.
    void watch()
    {
        testers.clear();
        testers.emplace_back(std::make_unique<QAbstractItemModelTester>(
            view.dataModel(), QAbstractItemModelTester::FailureReportingMode::Warning));
        testers.emplace_back(std::make_unique<QAbstractItemModelTester>(
            view.tableView()->model(), QAbstractItemModelTester::FailureReportingMode::Warning));
    }

    // Reads every row of the table's model in display order. Callers compare the result with
    // datasetCodes only for the plain shape, where both lists should run in the same order.
    QStringList shownCodes() const
    {
        const QAbstractItemModel* model = view.tableView()->model();
        const int column = view.columns().byFieldName("KODU")->index();
        QStringList codes;
        for (int row = 0; row < model->rowCount(); ++row)
            codes << model->index(row, column).data().toString();
        return codes;
    }

    // Rows count from 0 here, while the record numbers given to setRecNo run up to recordCount()
    // itself.
    QStringList datasetCodes() const
    {
        QStringList codes;
        for (int row = 0; row < dataset.recordCount(); ++row)
            codes << dataset.fieldByName("KODU").valueAt(row).toString();
        return codes;
    }

    grid::GridTableView view;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

// The view is passed along with the dataset so that a step can regroup while a record is still
// being edited.
struct Step
{
    const char* name;
    std::function<void(db::Dataset&, grid::GridTableView&)> run;
};

TEST_F(ModelChangesUnderViewsTest, EveryChangeKeepsTheContractInEveryShape)
{
    // The caller must have put the dataset into insert or edit first, and decides afterwards
    // whether to post or cancel.
    const auto code = [](db::Dataset& d, const QString& text, int kat) {
        d.fieldByName("KODU").setValue(text);
        d.fieldByName("KAT").setValue(kat);
    };
    // Record numbers and KAT values are chosen to suit all four shapes. Rows added with KAT 3
    // match the filter text "3" of the filtered shape, so they should show up there too.
    const std::vector<Step> steps = {
        {"delete last",
         [](db::Dataset& d, grid::GridTableView&) {
             d.last();
             d.deleteRecord();
         }},
        {"delete middle",
         [](db::Dataset& d, grid::GridTableView&) {
             d.setRecNo(4);
             d.deleteRecord();
         }},
        {"insert first",
         [&](db::Dataset& d, grid::GridTableView&) {
             d.first();
             d.insert();
             code(d, "X1", 3);
             d.post();
         }},
        {"insert middle",
         [&](db::Dataset& d, grid::GridTableView&) {
             d.setRecNo(3);
             d.insert();
             code(d, "X2", 3);
             d.post();
         }},
        {"append",
         [&](db::Dataset& d, grid::GridTableView&) {
             d.append();
             code(d, "X3", 3);
             d.post();
         }},
        {"insert cancelled",
         [&](db::Dataset& d, grid::GridTableView&) {
             d.setRecNo(2);
             d.insert();
             code(d, "X4", 3);
             d.cancel();
         }},
        {"append hidden by the filter",
         [&](db::Dataset& d, grid::GridTableView&) {
             // KAT 1 does not match the filter text "3", so in the filtered shape the dataset
             // gains a record that the view should not show.
             d.append();
             code(d, "X5", 1);
             d.post();
         }},
        {"sort key edited",
         [&](db::Dataset& d, grid::GridTableView&) {
             // Changes KODU, the column the sorted shape orders by, so the post may have to move
             // the row as well as repaint it.
             d.first();
             d.edit();
             code(d, "Z9", 3);
             d.post();
         }},
        {"grouping on and off in an edit",
         [&](db::Dataset& d, grid::GridTableView& v) {
             // The group rows are built and removed while the record holds unposted values; the
             // post comes only after the view is flat again.
             d.setRecNo(2);
             d.edit();
             code(d, "Y1", 2);
             v.groupBy(v.columns().byFieldName("AKTIF"));
             v.ungroupAll();
             d.post();
         }},
        {"record refreshed in an edit",
         [&](db::Dataset& d, grid::GridTableView&) {
             // No post or cancel comes before the refresh, so it meets a record with pending
             // values.
             d.setRecNo(2);
             d.edit();
             code(d, "Y2", 2);
             d.refreshRecord();
         }},
        {"reopened in an edit",
         [&](db::Dataset& d, grid::GridTableView&) {
             // Closes with the edit still pending, so the models lose all rows and the edited
             // record together.
             d.setRecNo(2);
             d.edit();
             code(d, "Y3", 2);
             d.close();
             d.open();
         }},
        {"delete until empty",
         [](db::Dataset& d, grid::GridTableView&) {
             // Each pass must remove a record or the loop would not end. In the plain shape both
             // code lists are then expected to be empty.
             while (!d.isEmpty())
                 d.deleteRecord();
         }},
    };
    // Keeps a copy of the starting rows. Every round refills ODA from it, so fixed record numbers
    // such as 4 do not depend on what earlier steps deleted.
    connection.execute("CREATE TABLE ODA0 AS SELECT * FROM ODA");
    const Shape shapes[] = {Shape::Plain, Shape::Sorted, Shape::Grouped, Shape::Filtered};
    for (Shape shape : shapes) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.name) + " in shape " + std::to_string(int(shape)));
            dataset.events.afterDelete = {};
            dataset.close();
            connection.execute("DELETE FROM ODA");
            connection.execute("INSERT INTO ODA SELECT * FROM ODA0");
            dataset.open();
            view.ungroupAll();
            view.clearSorting();
            // In the first round the view has not been bound yet, so the KAT column may be
            // missing; later rounds have to drop the filter left by the filtered shape.
            if (grid::GridColumn* kat = view.columns().byFieldName("KAT")) view.setFilterRowText(kat, "");
            // Created after the reset, so it collects warnings from arranging the view, the step
            // and the queued events, but not from restoring the table.
            testsupport::QtWarningTrap trap;
            show(shape);
            step.run(dataset, view);
            // Work the models or the view have queued must run before the warnings and rows are
            // read.
            QApplication::processEvents();
            EXPECT_TRUE(trap.warnings().isEmpty()) << trap.warnings().join("\n").toStdString();
            if (shape == Shape::Plain) {
                EXPECT_EQ(shownCodes(), datasetCodes());
            }
            // Sorting changes the order but not the number of rows, so only the count can be
            // compared. Grouped and filtered rounds rely on the warnings alone.
            if (shape == Shape::Sorted) {
                EXPECT_EQ(view.tableView()->model()->rowCount(), dataset.recordCount());
            }
            // The testers go before the next round closes and refills the dataset, so that reset
            // runs unwatched.
            testers.clear();
        }
    }
}

// Handlers that change other records while a change runs; the view then shows the dataset's rows.
TEST_F(ModelChangesUnderViewsTest, HandlersThatChangeOtherRecords)
{
    // Shared by reference between all wrapped handlers, so it also stops a handler that is set off
    // by another one's change.
    bool inner = false;
    // Runs change once, not from the change it makes itself.
    const auto once = [&inner](const std::function<void(db::Dataset&)>& change) {
        // The change is captured by value because the returned handler outlives the argument. For
        // example, deleting record 5 calls afterDelete, which deletes the first record; the nested
        // afterDelete finds inner set and returns. An empty dataset is skipped because deleteFirst
        // needs a record.
        return [&inner, change](db::Dataset& d) {
            if (inner || d.isEmpty()) return;
            inner = true;
            change(d);
            inner = false;
        };
    };
    const auto deleteFirst = [](db::Dataset& d) {
        d.first();
        d.deleteRecord();
    };
    const auto appendOne = [](db::Dataset& d) {
        d.append();
        d.fieldByName("KODU").setValue("N1");
        d.post();
    };
    const std::vector<Step> steps = {
        {"after delete deletes another",
         [&](db::Dataset& d, grid::GridTableView&) {
             d.events.afterDelete = once(deleteFirst);
             d.setRecNo(5);
             d.deleteRecord();
         }},
        {"after post appends another",
         [&](db::Dataset& d, grid::GridTableView&) {
             d.events.afterPost = once(appendOne);
             d.setRecNo(3);
             d.insert();
             d.fieldByName("KODU").setValue("N0");
             d.post();
         }},
        {"after cancel deletes another",
         [&](db::Dataset& d, grid::GridTableView&) {
             d.events.afterCancel = once(deleteFirst);
             d.setRecNo(4);
             d.insert();
             d.cancel();
         }},
        {"state change in a delete appends another",
         [&](db::Dataset& d, grid::GridTableView&) {
             d.events.onStateChange = once(appendOne);
             d.setRecNo(2);
             d.edit();
             d.deleteRecord();
         }},
    };
    connection.execute("CREATE TABLE ODA0 AS SELECT * FROM ODA");
    for (Shape shape : {Shape::Plain, Shape::Grouped}) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.name) + " in shape " + std::to_string(int(shape)));
            dataset.events = {};
            dataset.close();
            connection.execute("DELETE FROM ODA");
            connection.execute("INSERT INTO ODA SELECT * FROM ODA0");
            dataset.open();
            // Only the plain and grouped shapes are used here, so there is no sorting or filter to
            // undo.
            view.ungroupAll();
            testsupport::QtWarningTrap trap;
            show(shape);
            step.run(dataset, view);
            // The handlers refer to inner, a local of this test, while the dataset belongs to the
            // fixture, so they must not stay behind.
            dataset.events = {};
            QApplication::processEvents();
            EXPECT_TRUE(trap.warnings().isEmpty()) << trap.warnings().join("\n").toStdString();
            if (shape == Shape::Plain) {
                EXPECT_EQ(shownCodes(), datasetCodes());
            }
            testers.clear();
        }
    }
}

TEST_F(ModelChangesUnderViewsTest, DeletesWhileAChunkedFetchRuns)
{
    connection.execute("CREATE TABLE MANY (ID INTEGER PRIMARY KEY, KODU NVARCHAR(10), KAT INT)");
    // KAT is i % 7, which gives seven groups, 0 to 6; row 500 is "K500" with KAT 3. With 500 rows
    // against a chunk argument of 40, the rows do not fit in one chunk.
    connection.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                       "INSERT INTO MANY SELECT i, 'K' || i, i % 7 FROM n");
    // MANY is not refilled between the shapes. Each round deletes three records, so 497 rows
    // should be left after the plain round and 494 after the grouped one.
    for (Shape shape : {Shape::Plain, Shape::Grouped}) {
        testsupport::QtWarningTrap trap;
        dataset.close();
        dataset.setSql("SELECT * FROM MANY ORDER BY ID");
        dataset.openInChunks(40);
        bindView(view, 400);
        view.show();
        if (shape == Shape::Grouped) view.groupBy(view.columns().byFieldName("KAT"));
        watch();
        dataset.last();
        dataset.deleteRecord();
        dataset.first();
        dataset.deleteRecord();
        // Gives the running fetch a limited number of turns between the deletes; finishFetch below
        // completes whatever is left.
        for (int i = 0; i < 50; ++i)
            QApplication::processEvents();
        // recordCount() is read at this point in the fetch, so the delete hits the last record
        // known so far.
        dataset.setRecNo(dataset.recordCount());
        dataset.deleteRecord();
        dataset.finishFetch();
        QApplication::processEvents();
        EXPECT_TRUE(trap.warnings().isEmpty()) << trap.warnings().join("\n").toStdString();
        if (shape == Shape::Plain) {
            EXPECT_EQ(view.tableView()->model()->rowCount(), dataset.recordCount());
        }
        // A row fetched twice, missed, or deleted only in memory would make the two counts differ.
        EXPECT_EQ(QVariant(dataset.recordCount()), queryColumn("SELECT COUNT(*) FROM MANY").value(0));
        testers.clear();
        view.ungroupAll();
    }
}

} // namespace

namespace {

// A server-mode view while rows go on the server, the model refreshes, groups, filters and closes.
TEST_F(ModelChangesUnderViewsTest, ServerModeRefreshesGroupsAndClosesUnderTheView)
{
    grid::ServerModeModel model(&view.columns());
    model.setConnection(&connection);
    model.setSql("SELECT ID, KODU, FIYAT, KAT FROM ODA");
    model.setKeyFieldNames({"ID"});
    model.setPageSize(3);
    model.open();
    testsupport::QtWarningTrap trap;
    view.setServerModel(&model);
    view.resize(400, 300);
    view.show();
    watch();
    // Row 9 is the tenth row, on the fourth page of three. The delete below leaves four rows, so
    // the current index then lies past the end.
    view.tableView()->setCurrentIndex(view.tableView()->model()->index(9, 1));
    // Deletes through the connection, behind the model's back; the view can only learn of it from
    // refresh().
    connection.execute("DELETE FROM ODA WHERE ID > 4");
    model.refresh();
    QApplication::processEvents();
    EXPECT_EQ(view.tableView()->model()->rowCount(), 4);
    view.groupBy(view.columns().byFieldName("KAT"));
    connection.execute("DELETE FROM ODA WHERE ID > 2");
    model.refresh();
    QApplication::processEvents();
    // The filter is set while the view is still grouped. The count checked further down is 0
    // whatever the filter matches, as the table is emptied first.
    view.setFilterRowText(view.columns().byFieldName("KODU"), "A%");
    view.ungroupAll();
    connection.execute("DELETE FROM ODA");
    model.refresh();
    QApplication::processEvents();
    EXPECT_EQ(view.tableView()->model()->rowCount(), 0);
    model.close();
    QApplication::processEvents();
    model.open();
    QApplication::processEvents();
    EXPECT_TRUE(trap.warnings().isEmpty()) << trap.warnings().join("\n").toStdString();
    testers.clear();
    // The model is a local and the view a fixture member, so the view must let go of it before the
    // test body ends.
    view.setServerModel(nullptr);
}

} // namespace

namespace {

// A state handler that throws while a row enters or leaves: the views still hear of the row.
TEST_F(ModelChangesUnderViewsTest, AThrowingStateHandlerLeavesTheViewFollowing)
{
    struct Case
    {
        const char* name;
        // The handler throws on reaching this state: Browse when a delete or cancel ends an edit
        // or insert, Insert when a new row enters.
        db::DatasetState failingState;
        std::function<void(db::Dataset&)> run;
    };
    const std::vector<Case> cases = {
        {"delete in an edit", db::DatasetState::Browse,
         [](db::Dataset& d) {
             d.setRecNo(3);
             d.edit();
             d.deleteRecord();
         }},
        {"cancelled insert", db::DatasetState::Browse,
         [](db::Dataset& d) {
             d.setRecNo(3);
             d.insert();
             d.cancel();
         }},
        {"insert", db::DatasetState::Insert,
         [](db::Dataset& d) {
             d.setRecNo(3);
             d.insert();
         }},
    };
    connection.execute("CREATE TABLE ODA0 AS SELECT * FROM ODA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dataset.events = {};
        dataset.close();
        connection.execute("DELETE FROM ODA");
        connection.execute("INSERT INTO ODA SELECT * FROM ODA0");
        dataset.open();
        testsupport::QtWarningTrap trap;
        show(Shape::Plain);
        // Set after show(), so arranging the view cannot set it off. In the first case edit()
        // passes, since its state is not Browse, and the throw comes when deleteRecord() returns
        // to Browse.
        dataset.events.onStateChange = [&c](db::Dataset& d) {
            if (d.state() == c.failingState) throw std::runtime_error("state handler failed");
        };
        EXPECT_THROW(c.run(dataset), std::runtime_error);
        // Removed before cancel(), which may itself lead back to Browse and would throw again
        // outside EXPECT_THROW.
        dataset.events.onStateChange = {};
        dataset.cancel();
        // A delete and an append after the failure show whether the view still follows; a row it
        // missed earlier would leave the two code lists different.
        dataset.last();
        dataset.deleteRecord();
        dataset.append();
        dataset.fieldByName("KODU").setValue("N9");
        dataset.post();
        QApplication::processEvents();
        EXPECT_EQ(shownCodes(), datasetCodes());
        EXPECT_TRUE(trap.warnings().isEmpty()) << trap.warnings().join("\n").toStdString();
        testers.clear();
    }
}

} // namespace
