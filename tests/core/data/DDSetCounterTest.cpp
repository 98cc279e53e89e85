/*
 * Checks how SayacBul hands out id numbers per table. On the fixture's database a table's SAYACLAR
 * row stores the number to give next, so a call returns SIRANO and leaves it one higher; with no
 * number there, the count starts above the largest id in the key column. Later tests put that step
 * inside a transaction and under two racing threads. The SQL Server tests use a recorded backend
 * and look at the procedure call instead.
 */
#include "DDSetFixture.h"

#include "core/data/DDSetCounter.h"
#include "platform/db/DbError.h"

#include <QSet>
#include <thread>

namespace {

using CounterTest = DDSetFixture;

// Needs a counter row for the table, so call SayacBul first: rows[0] is read without a check. A
// NULL number would read as 0.
int sirano(DDSetFixture& f, const QString& table)
{
    return f.sdm->DB->query("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME=?", {table}).rows[0][0].toInt();
}

TEST_F(CounterTest, AFirstCallStartsAfterTheLargestIdThenCountsOn)
{
    exec("UPDATE T SET TID = 41");
    EXPECT_EQ(SayacBul(*sdm->DB, "T", "TID"), 42);
    EXPECT_EQ(sirano(*this, "T"), 43);
    EXPECT_EQ(SayacBul(*sdm->DB, "T", "TID"), 43);
    EXPECT_EQ(sirano(*this, "T"), 44);
}

TEST_F(CounterTest, ATableThatDoesNotExistOrNoKeyStartsAtOne)
{
    EXPECT_EQ(SayacBul(*sdm->DB, "YOKTABLO", "ID"), 1);
    EXPECT_EQ(sirano(*this, "YOKTABLO"), 2);
    // T holds row 12, yet without a key column there is no largest id to look up, so the count
    // starts at 1.
    EXPECT_EQ(SayacBul(*sdm->DB, "T", ""), 1);
}

TEST_F(CounterTest, ARowWithoutNumberIsSeededAgain)
{
    // A NULL SIRANO counts as no number: the largest TID, 12, gives 13, and 14 is stored.
    exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('T', NULL)");
    EXPECT_EQ(SayacBul(*sdm->DB, "T", "TID"), 13);
    EXPECT_EQ(sirano(*this, "T"), 14);
}

TEST_F(CounterTest, ATableNameWithAQuoteCountsItsOwnRow)
{
    EXPECT_EQ(SayacBul(*sdm->DB, "O'T", ""), 1);
    EXPECT_EQ(SayacBul(*sdm->DB, "O'T", ""), 2);
    EXPECT_EQ(sirano(*this, "O'T"), 3);
    EXPECT_EQ(SayacBul(*sdm->DB, "T", "TID"), 13);
    EXPECT_EQ(SayacBul(*sdm->DB, "O'T", ""), 3);
}

TEST_F(CounterTest, ANumberTakenForOneTableIsNeverTheFirstOfAnother)
{
    exec("UPDATE T SET TID = 41");
    EXPECT_EQ(SayacBul(*sdm->DB, "T", "TID"), 42);
    EXPECT_EQ(SayacBul(*sdm->DB, "T", "TID"), 43);
    EXPECT_EQ(SayacBul(*sdm->DB, "YOKTABLO", "ID"), 1);
    EXPECT_EQ(SayacBul(*sdm->DB, "T", "TID"), 44);
    EXPECT_EQ(SayacBul(*sdm->DB, "YOKTABLO", "ID"), 2);
}

TEST_F(CounterTest, InsideAnOpenTransactionTheCounterJoinsIt)
{
    sdm->DB->beginTransaction();
    EXPECT_EQ(SayacBul(*sdm->DB, "T", "TID"), 13);
    sdm->DB->rollback();
    EXPECT_EQ(SayacBul(*sdm->DB, "T", "TID"), 13); // the rolled back number is handed out again
}

TEST_F(CounterTest, TwoConnectionsRacingNeverGetTheSameNumber)
{
    const QString connectionString = sdm->DB->connectionString();
    ASSERT_FALSE(connectionString.isEmpty());
    constexpr int PerRacer = 150;
    QList<int> got[2];
    QString errors[2];
    const auto race = [&](int racer) {
        // A connection per thread, under its own name, makes the two racers compete inside the
        // database.
        db::Connection connection(QStringLiteral("racer%1").arg(racer));
        connection.setConnectionString(connectionString);
        try {
            for (int i = 0; i < PerRacer; ++i)
                got[racer].append(SayacBul(connection, "T", "TID"));
        } catch (const db::DbError& e) {
            // An exception leaving a thread function would end the whole program, so the text is
            // kept and compared after the joins.
            errors[racer] = e.text();
        }
        connection.close();
    };
    std::thread first(race, 0);
    std::thread second(race, 1);
    first.join();
    second.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    QSet<int> all;
    for (const QList<int>& numbers : got)
        for (int n : numbers)
            all.insert(n);
    // 300 different numbers from 13 to 312 leave room for neither a duplicate nor a gap.
    EXPECT_EQ(all.size(), 2 * PerRacer);
    EXPECT_EQ(*std::min_element(all.begin(), all.end()), 13);
    EXPECT_EQ(*std::max_element(all.begin(), all.end()), 12 + 2 * PerRacer);
}

class CounterSqlServerTest : public DataModuleFixture, public ::testing::Test
{
protected:
    CounterSqlServerTest() : recording(useRecordedSqlServer()) {}
    db::RecordingBackend& recording;
};

TEST_F(CounterSqlServerTest, TheCounterProcedureAnswers)
{
    recording.answer("EXEC SPREADID2", db::ResultSet::fromValues({""}, {{42}}));
    EXPECT_EQ(SayacBul(*sdm->DB, "O'T", "TID"), 42);
    EXPECT_EQ(recording.statements().last(),
              "DECLARE @ID INT\rEXEC SPREADID2 'O''T','TID', @ID OUTPUT\rSELECT @ID");
}

TEST_F(CounterSqlServerTest, AnAnswerWithoutNumberIsAnError)
{
    // A NULL answer must throw; read as an integer it would become id 0.
    recording.answer("EXEC SPREADID2", db::ResultSet::fromValues({""}, {{QVariant()}}));
    EXPECT_THROW(SayacBul(*sdm->DB, "T", "TID"), db::DbError);
}

} // namespace
