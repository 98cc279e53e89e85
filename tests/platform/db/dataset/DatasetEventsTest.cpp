/*
 * These tests cover how a dataset event keeps and runs its handlers: several can be added,
 * assignment replaces them, and an exception from a before-handler stops the action. Handlers made
 * by note() write their names into a shared list, so the order of calls can be compared.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Dataset.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class DatasetEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(folder.path()).mkpath("DB");
        connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
        connection.execute("CREATE TABLE M (ID INTEGER PRIMARY KEY, ADI NVARCHAR(30))");
        connection.execute("INSERT INTO M VALUES (1,'bir'), (2,'iki'), (3,'üç')");
        dataset.setConnection(&connection);
        dataset.setSql("SELECT * FROM M ORDER BY ID");
    }

    // A handler that writes its name into calls.
    db::DatasetEvents::Handler note(const QString& name)
    {
        // The name is copied into the handler, which outlives the argument.
        return [this, name](db::Dataset&) { calls << name; };
    }

    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
    db::Dataset dataset{"qM"};
    QStringList calls;
};

TEST_F(DatasetEventsTest, EveryHandlerRunsInTheOrderItWasAdded)
{
    dataset.events.afterOpen = note("base");
    dataset.events.afterOpen += note("form");
    dataset.events.afterOpen.add(note("window"));
    dataset.open();
    // Added after the open, because opening raises afterScroll too and would log one more
    // "scroll".
    dataset.events.afterScroll += note("scroll");
    dataset.next();
    EXPECT_EQ(calls, QStringList({"base", "form", "window", "scroll"}));
    EXPECT_EQ(dataset.events.afterOpen.count(), 3);
}

TEST_F(DatasetEventsTest, AssigningReplacesTheHandlersAndAnEmptyOneClearsThem)
{
    dataset.events.afterOpen += note("first");
    dataset.events.afterOpen += note("second");
    dataset.events.afterOpen = note("only");
    dataset.open();
    EXPECT_EQ(calls, QStringList({"only"}));

    // Saved and put back, as a window does around a print.
    dataset.events.afterScroll = note("scroll");
    // A copy of the event keeps its handlers, so clearing the original does not empty it. The
    // first next() therefore logs nothing and the second, after the restore, logs "scroll" once.
    const db::DatasetEvents::Event saved = dataset.events.afterScroll;
    dataset.events.afterScroll = {};
    EXPECT_FALSE(dataset.events.afterScroll);
    dataset.next();
    dataset.events.afterScroll = saved;
    dataset.next();
    EXPECT_EQ(calls, QStringList({"only", "scroll"}));
}

TEST_F(DatasetEventsTest, AThrowingBeforeHandlerVetoesTheActionAndTheHandlersAfterIt)
{
    dataset.open();
    dataset.events.beforeDelete += note("checked");
    dataset.events.beforeDelete += [](db::Dataset&) { throw std::runtime_error("in use"); };
    dataset.events.beforeDelete += note("never");
    dataset.events.afterDelete += note("deleted");
    // The exception ends the run at the second handler. The third handler, the delete itself and
    // afterDelete are all skipped, so three records remain and just "checked" is logged.
    EXPECT_THROW(dataset.deleteRecord(), std::runtime_error);
    EXPECT_EQ(dataset.recordCount(), 3);
    EXPECT_EQ(calls, QStringList({"checked"}));

    dataset.edit();
    dataset.fieldByName("ADI").setAsString("değişti");
    dataset.events.beforePost += [](db::Dataset&) { throw std::runtime_error("refused"); };
    EXPECT_THROW(dataset.post(), std::runtime_error);
    // A vetoed post keeps the record in edit, so the change is still there to correct or cancel.
    EXPECT_EQ(dataset.state(), db::DatasetState::Edit);
}

} // namespace
