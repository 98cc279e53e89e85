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
    const QString once = QStringLiteral("a one-shot handler whose text lives in its capture");
    dataset.events.afterOpen = [this, once](db::Dataset&) {
        dataset.events.afterOpen = {};
        calls << once;
    };
    dataset.events.afterOpen += [this](db::Dataset&) { calls << "second"; };
    dataset.open();
    reopen();
    EXPECT_EQ(calls, QStringList({once, "second"}));

    calls.clear();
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
    dataset.open();
    dataset.events.afterScroll += [this](db::Dataset&) {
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
        dataset.events.beforeOpen = {};
        throw std::runtime_error("not now");
    };
    EXPECT_THROW(dataset.open(), std::runtime_error);
    EXPECT_FALSE(dataset.isActive());
    dataset.open();
    EXPECT_TRUE(dataset.isActive());
}

} // namespace
