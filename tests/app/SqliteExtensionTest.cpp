// The program's database in the Debian sqlite3 shell, with and without the
// program's SQLite extension.
#include "ProgramFixture.h"
#include "support/TurkishLikeCases.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The result of one shell run. The exit code starts at -1, so an unfilled result never looks like
// success, which is 0.
struct ShellRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The sqlite3 shell on the program's database, the extension loaded first when asked.
ShellRun sqliteShell(const QString& database, const QString& sql, bool withExtension)
{
    // Looks the shell up in the PATH. A missing shell throws, so the test fails with the reason
    // and is not passed over.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) throw std::runtime_error("sqlite3 is not installed (tools/install-deps)");
    // With -bail the shell stops at the first failing statement and exits with a non-zero code,
    // which is what the tests check. The .load goes in through -cmd because the shell runs that
    // before the SQL argument.
    QStringList arguments{QStringLiteral("-bail"), QStringLiteral("-batch")};
    if (withExtension)
        arguments << QStringLiteral("-cmd")
                  << QStringLiteral(".load ") + QStringLiteral(KORVANA_SQLITE_EXTENSION);
    arguments << database << sql;
    QProcess process;
    process.start(shell, arguments);
    // Ends the shell's standard input, so it cannot sit waiting for more statements until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) throw std::runtime_error("sqlite3 did not finish");
    // Trimming drops the final line break, but also any empty lines at either end of the output. A
    // query whose answer may be empty has to print a marker of its own.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

QStringList lines(const QString& text)
{
    // Splitting an empty string gives a list of one empty string, so no output would count as one
    // row without this case.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

class SqliteExtension : public ::testing::Test
{
protected:
    // The program creates the table and gives its own answers first. It is stopped before a test
    // opens the same file with the shell, so the two never work on the database at once.
    void SetUp() override
    {
        program.start();
        program.execute(QStringLiteral("CREATE TABLE TRSORT (ID INTEGER PRIMARY KEY, AD NVARCHAR(10) COLLATE "
                                       "TURKISH_CI)"));
        // The ids number the names as inserted: z is 1, Ş 2, İ 3, ı 4, ş 5, I 6 and i 7. They
        // decide the order of names that differ only in case.
        int id = 0;
        for (const QString& name :
             {QStringLiteral("z"), QStringLiteral("Ş"), QStringLiteral("İ"), QStringLiteral("ı"),
              QStringLiteral("ş"), QStringLiteral("I"), QStringLiteral("i")})
            program.execute(
                QStringLiteral("INSERT INTO TRSORT (ID,AD) VALUES (%1,'%2')").arg(++id).arg(name));
        configRows = program.rows(QStringLiteral("SELECT * FROM CONFIG WHERE PROGNAME='HOTEL'"));
        programOrder = program.rows(QStringLiteral("SELECT AD FROM TRSORT ORDER BY AD, ID"));
        program.stop();
        database = program.folder.filePath(QStringLiteral("DB/KORVANA.db"));
    }

    ProgramFixture program;
    QString database;
    QStringList configRows;
    QStringList programOrder;
};

} // namespace

TEST_F(SqliteExtension, LiesBesideTheProgram)
{
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(KORVANA_SQLITE_EXTENSION)));
}

TEST_F(SqliteExtension, ShellReadsConfigAndOrdersTurkishTextAsTheProgram)
{
    const ShellRun config =
        sqliteShell(database, QStringLiteral("SELECT * FROM CONFIG WHERE PROGNAME='HOTEL'"), true);
    ASSERT_EQ(config.exitCode, 0) << config.err.toStdString();
    ASSERT_FALSE(configRows.isEmpty());
    // Only the number of rows is compared, one output line against one entry of the program's
    // answer.
    EXPECT_EQ(lines(config.out).size(), configRows.size());

    const ShellRun order =
        sqliteShell(database, QStringLiteral("SELECT AD FROM TRSORT ORDER BY AD, ID"), true);
    ASSERT_EQ(order.exitCode, 0) << order.err.toStdString();
    // Under TURKISH_CI the pairs ı/I, İ/i and Ş/ş are equal, so ID orders each pair: ı (4) before
    // I (6), İ (3) before i (7), Ş (2) before ş (5). The dotless pair sorts before the dotted one.
    const QStringList expected = {QStringLiteral("ı"), QStringLiteral("I"), QStringLiteral("İ"),
                                  QStringLiteral("i"), QStringLiteral("Ş"), QStringLiteral("ş"),
                                  QStringLiteral("z")};
    EXPECT_EQ(programOrder, expected);
    EXPECT_EQ(lines(order.out), expected);
}

TEST_F(SqliteExtension, ShellHasTheProgramsFunctions)
{
    const ShellRun run = sqliteShell(
        database,
        QStringLiteral("SELECT UPPER('ıiş'), LOWER('IİŞ'), LEN('ab  '), length(NEWID()), length(GETDATE()), "
                       "'a ' = 'A' COLLATE TURKISH_CI"),
        true);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The shell separates columns with a bar. LEN leaves out the two trailing blanks of 'ab  ' and
    // gives 2, while the last column is 1 because the collation ignores both case and the trailing
    // blank.
    EXPECT_EQ(run.out, QStringLiteral("IİŞ|ıiş|2|36|23|1"));
}

TEST_F(SqliteExtension, ShellLikeFoldsTurkishLettersAsTheProgram)
{
    // A temporary table lives only as long as its connection, so the table, its rows and all the
    // queries go to the shell in one run. The program's database keeps no trace of it.
    QStringList sql{QStringLiteral("CREATE TEMP TABLE U (ID INT, AD TEXT);")};
    int id = 0;
    for (const char* name : testsupport::turkishLikeNames)
        sql << QStringLiteral("INSERT INTO U VALUES (%1,'%2');").arg(++id).arg(QString::fromUtf8(name));
    // Each case prints one line, such as =1,3 for the ids 1 and 3. With no match group_concat
    // gives NULL, which ifnull turns into an empty text; the equals sign keeps that line from
    // being trimmed away, so the answers stay in step with the cases.
    for (const auto& c : testsupport::turkishLikeCases)
        sql << QStringLiteral("SELECT '=' || ifnull(group_concat(ID),'') FROM (SELECT ID FROM U WHERE AD %1 "
                              "ORDER BY ID);")
                   .arg(QString::fromUtf8(c.condition));
    const ShellRun run = sqliteShell(database, sql.join(QLatin1Char('\n')), true);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList answers = lines(run.out);
    // The loop below indexes the answers by case, so a wrong count has to end the test here.
    ASSERT_EQ(answers.size(), qsizetype(std::size(testsupport::turkishLikeCases)));
    for (std::size_t i = 0; i < std::size(testsupport::turkishLikeCases); ++i)
        EXPECT_EQ(answers[qsizetype(i)],
                  QLatin1Char('=') + QString::fromUtf8(testsupport::turkishLikeCases[i].ids))
            << testsupport::turkishLikeCases[i].condition;
}

TEST_F(SqliteExtension, WithoutItTheShellGivesSqlitesOwnError)
{
    const ShellRun run =
        sqliteShell(database, QStringLiteral("SELECT * FROM CONFIG WHERE PROGNAME='HOTEL'"), false);
    // Comparing PROGNAME needs the collation, so the statement fails before it gives a row and the
    // output stays empty.
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no such collation sequence: TURKISH_CI")))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}
