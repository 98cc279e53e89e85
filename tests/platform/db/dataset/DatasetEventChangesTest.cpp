/*
 * These tests let event handlers interfere with the dataset that is calling them: they clear,
 * replace or add handlers, throw, or close the dataset in the middle of an action. The fixture
 * opens a two-row table, and handlers write into a shared list of calls whose content shows who
 * ran and in what order. The last test goes through a table of events and actions and checks both
 * the dataset's state and the rows left in the database.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/Dataset.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Handlers that change the handlers of the event they run in: the running call keeps the
// handlers it started with (their captures stay alive), the change counts from the next call.
class DatasetEventChangesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(folder.path()).mkpath("DB");
        connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
        connection.execute("CREATE TABLE K (CODE NVARCHAR(10) PRIMARY KEY)");
        connection.execute("INSERT INTO K VALUES ('A')");
        connection.execute("INSERT INTO K VALUES ('B')");
        dataset.setConnection(&connection);
        dataset.setSql("SELECT * FROM K ORDER BY CODE");
    }

    // One call raises both the close and the open events, so handlers of either kind get their
    // next turn.
    void reopen()
    {
        dataset.close();
        dataset.open();
    }

    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
    db::Dataset dataset{"qK"};
    QStringList calls;
};

TEST_F(DatasetEventChangesTest, AHandlerThatClearsOrReplacesItsEventFinishesTheCallItIsIn)
{
    // The text is captured by value and lives inside the handler. If clearing the event destroyed
    // the running handler, the append after the clear would read freed memory.
    const QString once = QStringLiteral("a one-shot handler whose text lives in its capture");
    dataset.events.afterOpen = [this, once](db::Dataset&) {
        dataset.events.afterOpen = {};
        calls << once;
    };
    // The first handler clears this one too, yet it still runs, since it belonged to the call
    // already under way. The reopen afterwards finds no handlers and adds nothing to the list.
    dataset.events.afterOpen += [this](db::Dataset&) { calls << "second"; };
    dataset.open();
    reopen();
    EXPECT_EQ(calls, QStringList({once, "second"}));

    calls.clear();
    // The first reopen closes with this handler, which logs "first" and installs the other. The
    // second reopen closes with the replacement.
    dataset.events.beforeClose = [this](db::Dataset&) {
        dataset.events.beforeClose = [this](db::Dataset&) { calls << "replacement"; };
        calls << "first";
    };
    reopen();
    reopen();
    EXPECT_EQ(calls, QStringList({"first", "replacement"}));
}

TEST_F(DatasetEventChangesTest, HandlersAddedWhileTheEventRunsComeFromTheNextCall)
{
    // Opening raises afterScroll itself, so the handler is added afterwards to make next() its
    // first call.
    dataset.open();
    dataset.events.afterScroll += [this](db::Dataset&) {
        // Adding eight handlers is meant to make the event's list grow while it is being run. The
        // count then is 9, the adder and its eight, though only the adder has been called.
        for (int i = 0; i < 8; ++i)
            dataset.events.afterScroll += [this](db::Dataset&) { calls << "added"; };
        calls << "adder";
    };
    dataset.next();
    EXPECT_EQ(calls, QStringList({"adder"}));
    EXPECT_EQ(dataset.events.afterScroll.count(), 9);
}

TEST_F(DatasetEventChangesTest, AThrowingBeforeHandlerThatClearedItsEventVetoesOnce)
{
    dataset.events.beforeOpen = [this](db::Dataset&) {
        // The clearing must hold although the handler throws straight after it, so the second
        // open() meets no veto.
        dataset.events.beforeOpen = {};
        throw std::runtime_error("not now");
    };
    EXPECT_THROW(dataset.open(), std::runtime_error);
    EXPECT_FALSE(dataset.isActive());
    dataset.open();
    EXPECT_TRUE(dataset.isActive());
}

// A handler that closes its dataset: the action it runs in stops there (or fails with an error),
// nothing is read from the records that went, and the dataset opens again.
TEST_F(DatasetEventChangesTest, AHandlerThatClosesTheDatasetEndsTheActionItRunsIn)
{
    using Event = db::DatasetEvents::Event db::DatasetEvents::*;
    // The event is held as a pointer to a member of DatasetEvents, so one loop can put the closing
    // handler on whichever event a case names.
    struct Case
    {
        const char* name;
        Event event;
        std::function<void(db::Dataset&)> action;
    };
    // The steps carry on after a handler has closed the dataset. With beforeEdit, for instance,
    // edit() stops and the field assignment then meets a closed dataset.
    const auto editCode = [](db::Dataset& d) {
        d.edit();
        d.fieldByName("CODE").setValue("C");
        d.post();
    };
    const auto insertCode = [](db::Dataset& d) {
        d.insert();
        d.fieldByName("CODE").setValue("D");
        d.post();
    };
    const auto deleteOne = [](db::Dataset& d) { d.deleteRecord(); };
    const auto cancelInsert = [](db::Dataset& d) {
        d.insert();
        d.cancel();
    };
    const std::vector<Case> cases = {
        {"before post", &db::DatasetEvents::beforePost, editCode},
        {"after post", &db::DatasetEvents::afterPost, editCode},
        {"before post of an insert", &db::DatasetEvents::beforePost, insertCode},
        {"on new record", &db::DatasetEvents::onNewRecord, insertCode},
        {"after insert", &db::DatasetEvents::afterInsert, insertCode},
        {"before edit", &db::DatasetEvents::beforeEdit, editCode},
        {"after edit", &db::DatasetEvents::afterEdit, editCode},
        {"before delete", &db::DatasetEvents::beforeDelete, deleteOne},
        {"after delete", &db::DatasetEvents::afterDelete, deleteOne},
        {"before cancel", &db::DatasetEvents::beforeCancel, cancelInsert},
        {"after cancel", &db::DatasetEvents::afterCancel, cancelInsert},
        {"before scroll", &db::DatasetEvents::beforeScroll, [](db::Dataset& d) { d.next(); }},
        {"after scroll", &db::DatasetEvents::afterScroll, [](db::Dataset& d) { d.next(); }},
        {"state change", &db::DatasetEvents::onStateChange, editCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handlers are removed before the close and open, so those two do not set off the handler
        // under test.
        dataset.events = {};
        dataset.close();
        dataset.open();
        // Counted anew for each case, since the after-delete case leaves the table with one row
        // instead of two for the cases that follow.
        const std::size_t rowsBefore = connection.query("SELECT CODE FROM K").rows.size();
        dataset.events.*c.event = [](db::Dataset& d) { d.close(); };
        // An action may end quietly or with an error, and both are accepted. What matters is the
        // state it leaves, which is checked next.
        try {
            c.action(dataset);
        } catch (const std::exception&) {
        }
        EXPECT_FALSE(dataset.isActive());
        // Only a delete that was done before its after-handler closed the dataset took a row.
        const std::size_t taken = c.event == &db::DatasetEvents::afterDelete ? 1 : 0;
        EXPECT_EQ(connection.query("SELECT CODE FROM K").rows.size(), rowsBefore - taken);
        dataset.events = {};
        dataset.close();
        dataset.open();
        EXPECT_GE(dataset.recordCount(), 1);
    }
}

} // namespace
