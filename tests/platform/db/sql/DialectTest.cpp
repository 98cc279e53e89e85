/*
 * Pins the SQL fragments that the two dialects produce for the same request, side by side. Callers
 * are meant to glue the pieces together without asking which database is in use, so blanks and
 * empty pieces are part of the contract. Two further tests cover whole texts: splitting a batch
 * into statements and adapting a fixed T-SQL statement.
 */
#include "platform/db/sql/SqlDialect.h"

#include <gtest/gtest.h>

namespace {

using db::SqlDialect;

TEST(DialectTest, LiteralsOfBothDialects)
{
    const SqlDialect& ms = SqlDialect::sqlServer();
    const SqlDialect& lite = SqlDialect::sqlite();
    EXPECT_EQ(SqlDialect::quoted("O'Neil"), "'O''Neil'");
    EXPECT_EQ(SqlDialect::quoted(""), "''");
    EXPECT_EQ(ms.nationalQuoted("Şube'm"), "N'Şube''m'");
    EXPECT_EQ(lite.nationalQuoted("Şube'm"), "'Şube''m'");
    const QDateTime when(QDate(2024, 3, 14), QTime(9, 5, 7));
    EXPECT_EQ(ms.dateLiteral(when.date()), "'2024-03-14'");
    // The date and time literal is month first on SQL Server, while its plain date literal above
    // is year first.
    EXPECT_EQ(ms.dateTimeLiteral(when), "'03.14.2024 09:05:07'");
    EXPECT_EQ(lite.dateTimeLiteral(when), "'2024-03-14 09:05:07'");
    EXPECT_EQ(ms.timeLiteral(when.time()), "'09:05:07'");
}

TEST(DialectTest, SelectPiecesAndFunctions)
{
    const SqlDialect& ms = SqlDialect::sqlServer();
    const SqlDialect& lite = SqlDialect::sqlite();
    // The same concatenation must work for both: top() brings its own trailing blank and limit()
    // its leading one, and each is empty on the dialect that uses the other.
    EXPECT_EQ("SELECT " + ms.top(5) + "A FROM T" + ms.noLockHint() + ms.limit(5),
              "SELECT TOP 5 A FROM T WITH(NOLOCK)");
    EXPECT_EQ("SELECT " + lite.top(5) + "A FROM T" + lite.noLockHint() + lite.limit(5),
              "SELECT A FROM T LIMIT 5");
    EXPECT_EQ(ms.offsetFetch(20, 10), " OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY");
    // The arguments are offset, then count; SQLite writes them the other way round.
    EXPECT_EQ(lite.offsetFetch(20, 10), " LIMIT 10 OFFSET 20");
    EXPECT_EQ(ms.isNull("ADI", "KODU"), "ISNULL(ADI,KODU)");
    EXPECT_EQ(lite.isNull("ADI", "KODU"), "IFNULL(ADI,KODU)");
    EXPECT_EQ(ms.concat({"A", "'-'", "B"}), "A+'-'+B");
    EXPECT_EQ(lite.concat({"A", "'-'", "B"}), "A||'-'||B");
}

TEST(DialectTest, BatchSplitting)
{
    const QString batch = "DELETE FROM T WHERE A='x;y';\n-- c;\nINSERT INTO T VALUES (1);  ";
    EXPECT_EQ(SqlDialect::sqlServer().splitBatch(batch), QStringList{batch});
    // Semicolons in the literal and in the comment do not split, the comment stays with the
    // statement after it, and the trailing blanks make no empty third statement.
    EXPECT_EQ(SqlDialect::sqlite().splitBatch(batch),
              (QStringList{"DELETE FROM T WHERE A='x;y'", "-- c;\nINSERT INTO T VALUES (1)"}));
    // The semicolons between BEGIN and END belong to the trigger, so only the one after END
    // splits: the trigger and SELECT 1.
    const QString trigger = "CREATE TRIGGER TR AFTER INSERT ON T BEGIN UPDATE T SET A=1; END; SELECT 1";
    EXPECT_EQ(SqlDialect::sqlite().splitBatch(trigger).size(), 2);
}

TEST(DialectTest, FixedStatementsAdaptOnlyOnSqlite)
{
    const QString sql = "SELECT TOP 1 A FROM T WITH(NOLOCK)";
    EXPECT_EQ(SqlDialect::sqlServer().adaptFixedStatement(sql), sql);
    EXPECT_EQ(SqlDialect::sqlite().adaptFixedStatement(sql), "SELECT A FROM T LIMIT 1");
}

} // namespace
