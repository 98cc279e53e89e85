/*
 * Drives the grid's models through lists of named steps and blames each broken model rule on the
 * step that caused it. A Qt message handler collects the testers' warnings in a list owned by the
 * fixture, which is emptied before a step and must still be empty after it. The steps of a test
 * build on each other: each starts from the data, sorting, filter and grouping the previous one
 * left. The same record changes are run on a plain, a sorted and filtered, and a grouped view, and
 * a last test covers the server-mode model.
 */
#include "GridFixture.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/GroupingProxy.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/view/GridTableView.h"

#include <QAbstractItemModelTester>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Tester = QAbstractItemModelTester;

// Qt's model tester reports each broken rule of the model contract as a
// warning starting "FAIL!"; these are kept for the step that caused them.
QStringList* g_faults = nullptr;

// Qt takes a plain function here, so the fixture's list is reached through g_faults. Messages that
// are not model faults are dropped, not passed on to the previous handler.
void keepModelFaults(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg && g_faults && message.contains(QLatin1String("FAIL!")))
        g_faults->append(message);
}

// The step takes no arguments; its lambda captures the fixture or the test's locals, so it must
// run while those exist.
struct Step
{
    const char* name;
    std::function<void()> run;
};

// Every model of a view under a tester, through a list of steps; a step
// passes when no tester found a fault during it.
class ModelContractTest : public gridtest::GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // Set before the handler is installed, so that the first fault already has a list to go
        // to.
        g_faults = &faults;
        previousHandler = qInstallMessageHandler(keepModelFaults);
    }

    void TearDown() override
    {
        // The testers go first, while the handler is still in place; only then is the earlier
        // handler restored and the pointer to this fixture's list dropped.
        testers.clear();
        qInstallMessageHandler(previousHandler);
        g_faults = nullptr;
    }

    void watch(QAbstractItemModel* model)
    {
        testers.push_back(std::make_unique<Tester>(model, Tester::FailureReportingMode::Warning));
    }

    // Needs a bound view. Testers check a model as soon as they are created, so faults found at
    // that moment are reported here and not charged to the first step.
    void watchLocalModels()
    {
        watch(view.dataModel());
        watch(view.grouping()->sourceModel());
        watch(view.grouping());
        EXPECT_EQ(faults, QStringList()) << "on attaching the testers";
    }

    // A failed step does not stop the list, since EXPECT_EQ carries on, and clearing the faults
    // keeps it from failing the steps after it.
    void runSteps(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            faults.clear();
            step.run();
            EXPECT_EQ(faults, QStringList()) << step.name;
        }
    }

    grid::GridColumn* column(const char* field) { return view.columns().byFieldName(field); }

    // Replaces the whole criteria, so a new condition takes the place of the last one instead of
    // adding to it.
    void setFilter(const char* field, grid::FilterOperator op, const QVariantList& values)
    {
        view.filterCriteria() = grid::FilterCriteria{};
        view.filterCriteria().root.addItem(field, op, values);
        view.applyFilter();
    }

    // Leaves the record in edit; the calling step has to post, cancel or delete it.
    void editName(int recNo, const QString& name)
    {
        dataset.setRecNo(recNo);
        dataset.edit();
        dataset.fieldByName("ADI").setAsString(name);
    }

    // Leaves the new record unposted. The code follows the id, so id 21 gets "N21".
    void insertAt(int recNo, int id)
    {
        dataset.setRecNo(recNo);
        dataset.insert();
        dataset.fieldByName("ID").setAsInteger(id);
        dataset.fieldByName("KODU").setAsString(QString("N%1").arg(id));
        dataset.fieldByName("KAT").setAsInteger(2);
    }

    void deleteAt(int recNo)
    {
        dataset.setRecNo(recNo);
        dataset.deleteRecord();
    }

    // Edits, inserts and deletes in the middle of the list (where a model
    // that tells its views too late shows the wrong rows).
    std::vector<Step> recordSteps(int firstId)
    {
        // Uses three ids from firstId on: 21 is posted, 22 cancelled and 23 appended. Callers pass
        // 21, 31 and 41 so that their ids do not overlap. The lambdas run after this method has
        // returned, which is why firstId is captured by value.
        return {
            {"edit and post",
             [this] {
                 editName(4, "değişti");
                 dataset.post();
             }},
            {"edit and cancel",
             [this] {
                 editName(5, "a");
                 dataset.cancel();
             }},
            {"insert in the middle and post",
             [this, firstId] {
                 insertAt(3, firstId);
                 dataset.post();
             }},
            {"insert in the middle and cancel",
             [this, firstId] {
                 insertAt(5, firstId + 1);
                 dataset.cancel();
             }},
            {"append and post",
             [this, firstId] {
                 dataset.append();
                 dataset.fieldByName("ID").setAsInteger(firstId + 2);
                 dataset.post();
             }},
            {"delete in the middle", [this] { deleteAt(2); }},
            {"delete the record being edited",
             [this] {
                 // deleteAt moves to record 3 again, the one already in edit, so the delete meets
                 // unposted values.
                 editName(3, "b");
                 deleteAt(3);
             }},
            {"delete the last record", [this] { deleteAt(dataset.recordCount()); }},
        };
    }

    // The message handler writes here through g_faults between SetUp and TearDown.
    QStringList faults;
    QtMessageHandler previousHandler = nullptr;
    grid::GridTableView view;
    std::vector<std::unique_ptr<Tester>> testers;
};

TEST_F(ModelContractTest, TheLocalModelsKeepTheContractThroughLoadsEditsInsertsAndDeletes)
{
    bindView(view, 400);
    watchLocalModels();
    runSteps(recordSteps(21));
    runSteps({
        {"post that the dataset's filter hides",
         [this] {
             // KAT 9 fails "KAT <= 3", so the post itself should take the record out of the
             // visible set.
             dataset.setFilterText("KAT <= 3");
             dataset.setFiltered(true);
             dataset.setRecNo(2);
             dataset.edit();
             dataset.fieldByName("KAT").setAsInteger(9);
             dataset.post();
         }},
        {"dataset filter off", [this] { dataset.setFiltered(false); }},
        {"close", [this] { dataset.close(); }},
        {"open another statement",
         [this] {
             // The dataset was closed by the step before; the new statement brings other rows in
             // another order to models that are still being watched.
             dataset.setSql("SELECT * FROM ODA WHERE KAT > 1 ORDER BY KODU DESC");
             dataset.open();
         }},
        {"refresh a record",
         [this] {
             dataset.setRecNo(3);
             dataset.refreshRecord();
         }},
        {"controls disabled around edits",
         [this] {
             // A delete, an edit and a post happen while controls are disabled, so the models have
             // several changes to catch up with at once.
             dataset.disableControls();
             deleteAt(1);
             editName(2, "x");
             dataset.post();
             dataset.enableControls();
         }},
    });
}

TEST_F(ModelContractTest, TheLocalModelsKeepTheContractWhileSortedFilteredAndGrouped)
{
    bindView(view, 400);
    watchLocalModels();
    runSteps({
        {"sort descending",
         [this] {
             view.setSorting({{column("ADI"), grid::SortOrder::Descending}});
         }},
        {"sort by two columns",
         [this] {
             view.setSorting({{column("KAT"), grid::SortOrder::Ascending},
                              {column("FIYAT"), grid::SortOrder::Descending}});
         }},
        {"filter", [this] { setFilter("FIYAT", grid::FilterOperator::Less, {QVariant(100)}); }},
    });
    // With sorting and a filter on, a row's place in the view need not match its record number, so
    // the models must map each change to the right row.
    runSteps(recordSteps(31));
    // The filter is cleared in effect only: "ID > 0" replaces the FIYAT condition and lets every
    // positive id through.
    runSteps({
        {"filter cleared", [this] { setFilter("ID", grid::FilterOperator::Greater, {QVariant(0)}); }},
        {"unsorted", [this] { view.setSorting({}); }},
        {"group", [this] { view.groupBy(column("KAT")); }},
        {"group on two levels", [this] { view.groupBy(column("AKTIF")); }},
        {"collapse and expand",
         [this] {
             // Group rows stay while their children come and go: all are hidden, then those of the
             // first row shown, then all of them.
             view.grouping()->setAllExpanded(false);
             view.grouping()->setExpanded(0, true);
             view.grouping()->setAllExpanded(true);
         }},
    });
    // The view is now grouped by KAT and then AKTIF, so inserts and deletes may also create or
    // empty whole groups.
    runSteps(recordSteps(41));
    runSteps({
        {"sort while grouped",
         [this] {
             view.setSorting({{column("KODU"), grid::SortOrder::Descending}});
         }},
        {"one level less", [this] { view.ungroup(column("KAT")); }},
        {"ungrouped", [this] { view.ungroupAll(); }},
        {"close", [this] { dataset.close(); }},
    });
}

TEST_F(ModelContractTest, TheServerModeModelKeepsTheContractThroughPagesSortsFiltersAndGroups)
{
    grid::ServerModeModel model{&view.columns()};
    model.setConnection(&connection);
    model.setSql("SELECT ID, KODU, FIYAT, KAT, GIRIS FROM ODA");
    model.setKeyFieldNames({"ID"});
    model.setPageSize(3);
    // Watched before open(), so the change from closed to filled is checked as well.
    watch(&model);
    runSteps({
        {"open", [&] { model.open(); }},
        {"shown in a view",
         [&] {
             // The grouping model is watched only once the view has the server model, so that its
             // tester starts on the new rows.
             view.setServerModel(&model);
             watch(view.grouping());
         }},
        {"sort",
         [&] {
             view.setSorting({{column("KODU"), grid::SortOrder::Descending}});
         }},
        {"filter", [&] { setFilter("KAT", grid::FilterOperator::Greater, {QVariant(2)}); }},
        {"group", [&] { view.groupBy(column("KAT")); }},
        {"collapse and expand",
         [&] {
             view.grouping()->setAllExpanded(false);
             view.grouping()->setAllExpanded(true);
         }},
        {"rows changed on the server and refreshed",
         [&] {
             // The rows vanish behind the model's back while the view is sorted, filtered and
             // grouped; refresh() has to bring all of that in line.
             connection.execute("DELETE FROM ODA WHERE ID IN (5, 6)");
             model.refresh();
         }},
        {"ungrouped", [&] { view.ungroupAll(); }},
        {"closed", [&] { model.close(); }},
    });
}

} // namespace
