/*
 * Checks db::Connection over SQLite files, from lazy opening and error kinds to the SQL Server
 * functions and syntax the application's statements use. Each test gets a temporary folder and a
 * connection whose file does not exist until a statement opens it. Several tests open a second
 * connection on the same file to show what belongs to one handle and what is shared through the
 * file. The later ones run the same statement text repeatedly, since prepared statements are kept
 * by text and must not carry over old parameters, schemas or positions.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/TableDefinition.h"
#include "support/TempFolder.h"
#include "support/TurkishLikeCases.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using db::Connection;
using db::DbError;
using db::DbErrorKind;

// The connection is declared after the folder and is therefore destroyed first, while the folder
// object still exists.
class SqliteConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the folder is made here; the database file is left for the connection to create.
        QDir(folder.path()).mkpath("DB");
        // The path mixes both kinds of slash on purpose. Outside Windows a backslash is an
        // ordinary file name character, so the connection has to translate it to reach
        // DB/KORVANA.db.
        connection.setConnectionString(db::ConnectionString::jetFile(folder.path() + "/DB\\KORVANA.db"));
    }

    // Runs a statement that is expected to fail and returns the kind of its error. A statement
    // that succeeds is recorded as a test failure, so the Other returned at the end cannot pass
    // for a real result.
    DbErrorKind errorOf(const QString& sql)
    {
        try {
            connection.execute(sql);
        } catch (const DbError& e) {
            return e.kind();
        }
        ADD_FAILURE() << "no error for " << sql.toStdString();
        return DbErrorKind::Other;
    }

    testsupport::TempFolder folder;
    Connection connection{"DB"};
};

TEST_F(SqliteConnectionTest, OpensLazilyOnTheFirstStatementThroughTheBackslashPath)
{
    EXPECT_FALSE(connection.isOpen());
    connection.execute("CREATE TABLE T (A INT)");
    EXPECT_TRUE(connection.isOpen());
    EXPECT_TRUE(QFile::exists(folder.filePath("DB/KORVANA.db")));
    EXPECT_EQ(connection.defaultDatabase(), "KORVANA.db");
    // For an INSERT, execute() returns the number of rows written, here two.
    EXPECT_EQ(connection.execute("INSERT INTO T VALUES (1),(2)"), 2);
    EXPECT_EQ(connection.query("SELECT journal_mode FROM pragma_journal_mode").rows.value(0, 0), "wal");
}

TEST_F(SqliteConnectionTest, ANonSqliteFileIsReportedByNameAndLeftAlone)
{
    // The length is given because the text contains NUL bytes, at which a QByteArray made from the
    // bare pointer would stop: 15 letters, 10 written NULs and the literal's own terminator make
    // 26.
    const QByteArray jet("Standard Jet DB\0\0\0\0\0\0\0\0\0\0", 26);
    folder.writeFile("DB/KORVANA.db", jet);
    try {
        connection.execute("SELECT 1");
        FAIL() << "opened a non-SQLite file";
    } catch (const DbError& e) {
        // A failure of the file's state: the operator's message names the file.
        EXPECT_EQ(e.kind(), DbErrorKind::Damaged);
        EXPECT_TRUE(db::isNotADatabase(e));
        EXPECT_TRUE(e.filePath().endsWith("DB/KORVANA.db")) << e.filePath().toStdString();
    }
    // The bytes must be the same after the failed opening, so nothing was written over the foreign
    // file.
    EXPECT_EQ(folder.readFile("DB/KORVANA.db"), jet);
}

TEST_F(SqliteConnectionTest, AMissingFolderIsAClearErrorAndNothingIsCreated)
{
    connection.setConnectionString(db::ConnectionString::jetFile(folder.path() + "/NODB/KORVANA.db"));
    try {
        connection.execute("SELECT 1");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::Configuration);
        EXPECT_TRUE(e.text().contains("NODB"));
    }
    // SQLite does not create folders, and the connection must not do so on its behalf.
    EXPECT_FALSE(QDir(folder.filePath("NODB")).exists());
}

TEST_F(SqliteConnectionTest, AnEmptyConnectionStringNamesTheConnection)
{
    // No connection string is set, so the connection's own name is what the message has to
    // identify it by.
    Connection empty("DBSetup");
    try {
        empty.execute("SELECT 1");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::Configuration);
        EXPECT_TRUE(e.text().startsWith("DBSetup"));
    }
}

TEST_F(SqliteConnectionTest, ErrorsAreClassifiedAndKeepTheDriverText)
{
    connection.execute("CREATE TABLE P (ID INT PRIMARY KEY)");
    connection.execute("CREATE TABLE C (ID INT, PID INT REFERENCES P(ID))");
    connection.execute("INSERT INTO P VALUES (1)");
    EXPECT_EQ(errorOf("INSERT INTO P VALUES (1)"), DbErrorKind::PrimaryKey);
    // P holds only ID 1, so 7 has no parent row. SQLite normally enforces foreign keys only after
    // they are switched on for a connection, so this also shows that opening does that.
    EXPECT_EQ(errorOf("INSERT INTO C VALUES (1, 7)"), DbErrorKind::ForeignKey);
    EXPECT_EQ(errorOf("SELECT NOPE FROM P"), DbErrorKind::MissingColumn);
    EXPECT_EQ(errorOf("INSERT INTO P (NOPE) VALUES (1)"), DbErrorKind::MissingColumn);
    // A syntax error has no kind of its own and falls under Other.
    EXPECT_EQ(errorOf("SELEC 1"), DbErrorKind::Other);
    try {
        connection.execute("SELECT NOPE FROM P");
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), "no such column: NOPE");
    }
}

TEST_F(SqliteConnectionTest, TurkishCollationAndFunctions)
{
    connection.execute("CREATE TABLE U (KODU NVARCHAR(15) COLLATE TURKISH_CI)");
    connection.execute("INSERT INTO U VALUES ('istanbul'), ('IRMAK  ')");
    auto count = [&](const QString& where) {
        return connection.query("SELECT COUNT(*) FROM U WHERE " + where).rows.value(0, 0).toInt();
    };
    EXPECT_EQ(count("KODU='İSTANBUL'"), 1);
    EXPECT_EQ(count("KODU='ISTANBUL'"), 0); // I is the capital of ı, not of i
    EXPECT_EQ(count("KODU='ırmak'"), 1);    // trailing blanks ignored
    const auto result = connection.query(
        "SELECT UPPER('istanbul'), LOWER('IŞIK'), LEN('ab  '), LENGTH(NEWID()), ISNULL(NULL, 'x')");
    EXPECT_EQ(result.rows.value(0, 0), "İSTANBUL");
    EXPECT_EQ(result.rows.value(0, 1), "ışık");
    // LEN leaves out trailing blanks as SQL Server does: 'ab  ' has four characters and counts as
    // 2.
    EXPECT_EQ(result.rows.value(0, 2).toInt(), 2);
    // 32 digits and 4 hyphens, so NEWID() gives its text without braces.
    EXPECT_EQ(result.rows.value(0, 3).toInt(), 36);
    EXPECT_EQ(result.rows.value(0, 4), "x");
    EXPECT_EQ(connection.query("SELECT GETDATE()").rows.value(0, 0).toString().left(10),
              QDate::currentDate().toString("yyyy-MM-dd"));
}

TEST_F(SqliteConnectionTest, AKeptValueIsGivenBackOnItsOwnConnectionOnly)
{
    EXPECT_TRUE(connection.query("SELECT KEPTVALUE()").rows.value(0, 0).isNull()); // nothing kept yet
    connection.execute("CREATE TABLE C (K NVARCHAR(10), N INT)");
    connection.execute("INSERT INTO C VALUES ('A', 41), ('B', NULL)");
    // KEEPVALUE passes its argument through while storing it, so one UPDATE raises N from 41 to 42
    // and leaves the old 41 to be read afterwards.
    connection.execute("UPDATE C SET N=KEEPVALUE(N)+1 WHERE K='A'");
    EXPECT_EQ(connection.query("SELECT KEPTVALUE()").rows.value(0, 0).toInt(), 41);
    EXPECT_EQ(connection.query("SELECT N FROM C WHERE K='A'").rows.value(0, 0).toInt(), 42);
    EXPECT_EQ(connection.query("SELECT KEEPVALUE('metin')").rows.value(0, 0), "metin");
    EXPECT_EQ(connection.query("SELECT KEPTVALUE()").rows.value(0, 0), "metin");
    // N is NULL in row B. The kept NULL must replace 'metin' and not leave it standing.
    connection.execute("UPDATE C SET N=KEEPVALUE(N)+1 WHERE K='B'");
    EXPECT_TRUE(connection.query("SELECT KEPTVALUE()").rows.value(0, 0).isNull()); // a kept NULL

    Connection other{"OTHER"}; // the same file on a connection of its own
    other.setConnectionString(db::ConnectionString::jetFile(folder.path() + "/DB\\KORVANA.db"));
    connection.execute("SELECT KEEPVALUE(7)");
    EXPECT_TRUE(other.query("SELECT KEPTVALUE()").rows.value(0, 0).isNull());
}

TEST_F(SqliteConnectionTest, TheConnectionReadsTheKeptValueWithoutAStatement)
{
    EXPECT_TRUE(connection.keptValue().isNull()); // not open yet
    // One case for each SQLite storage class, with the type the value should have in a QVariant.
    // The blob contains a zero byte, so its length is given explicitly.
    const struct
    {
        const char* sql;
        QVariant kept;
    } cases[] = {
        {"SELECT KEEPVALUE(41)", qlonglong(41)},
        {"SELECT KEEPVALUE(2.5)", 2.5},
        {"SELECT KEEPVALUE('şeker')", QString("şeker")},
        {"SELECT KEEPVALUE(x'00ff')", QByteArray("\x00\xff", 2)},
        {"SELECT KEEPVALUE(NULL)", QVariant()},
    };
    for (const auto& c : cases) {
        connection.query(c.sql);
        EXPECT_EQ(connection.keptValue(), c.kept) << c.sql;
        // Checked besides equality, so that the NULL case does not rest on how QVariant compares
        // empty values.
        EXPECT_EQ(connection.keptValue().isNull(), c.kept.isNull()) << c.sql;
    }
    connection.query("SELECT KEEPVALUE(7)");
    Connection other{"OTHER"};
    other.setConnectionString(db::ConnectionString::jetFile(folder.path() + "/DB\\KORVANA.db"));
    // Opened explicitly, so that the null below comes from a live handle and not from a closed
    // connection.
    other.open();
    EXPECT_TRUE(other.keptValue().isNull());
    connection.close();
    EXPECT_TRUE(connection.keptValue().isNull()); // went with the handle
    connection.open();
    // Reopening gives a new handle, which starts with nothing kept; the earlier 7 must not come
    // back.
    EXPECT_TRUE(connection.keptValue().isNull());
}

TEST_F(SqliteConnectionTest, LikeFoldsTurkishLettersAsTheCollationDoes)
{
    connection.execute("CREATE TABLE U (ID INT, AD NVARCHAR(15))");
    int id = 0;
    // The names are numbered from 1 in the order of the shared list, and the expected results
    // refer to these numbers.
    for (const char* name : testsupport::turkishLikeNames)
        connection.execute("INSERT INTO U VALUES (?, ?)", {++id, QString::fromUtf8(name)});
    // Each condition is put after the column name, and the matching IDs, joined by commas, are
    // compared with the list in the case.
    for (const auto& c : testsupport::turkishLikeCases) {
        QStringList ids;
        for (const auto& row : connection
                                   .query(QStringLiteral("SELECT ID FROM U WHERE AD %1 ORDER BY ID")
                                              .arg(QString::fromUtf8(c.condition)))
                                   .rows)
            ids << row[0].toString();
        EXPECT_EQ(ids.join(','), QString::fromUtf8(c.ids)) << c.condition;
    }
    // ESCAPE takes a single character; two of them must raise an error instead of being cut to
    // one.
    EXPECT_EQ(errorOf("SELECT 1 FROM U WHERE AD LIKE 'a' ESCAPE '!!'"), DbErrorKind::Other);
}

TEST_F(SqliteConnectionTest, SiblingDatabasesAreAttachedUnderTheirNames)
{
    // The files are given by name only and are expected beside the main database in the DB folder.
    connection.setAttachedDatabases({{"DIVEROVIVI", "DIVEROVIVI.db"}, {"AUTOLOG", "AUTOLOG.db"}});
    connection.execute("CREATE TABLE DIVEROVIVI.LANGCODE (KOD TEXT)");
    // SQLite knows neither the DBO level, the empty ".." level nor the NOLOCK hint. The connection
    // has to accept these SQL Server forms and lead them to the attached file.
    connection.execute("INSERT INTO DIVEROVIVI.DBO.LANGCODE VALUES ('tr')");
    EXPECT_EQ(connection.query("SELECT KOD FROM DIVEROVIVI..LANGCODE WITH(NOLOCK)").rows.value(0, 0), "tr");
    EXPECT_TRUE(QFile::exists(folder.filePath("DB/DIVEROVIVI.db")));
    // No statement here names AUTOLOG, yet its file is expected to be there as well.
    EXPECT_TRUE(QFile::exists(folder.filePath("DB/AUTOLOG.db")));
}

TEST_F(SqliteConnectionTest, ColumnsAreKnownToExistOnlyWhenEveryOneIsInATableOfSomeFile)
{
    // Builds a definition with names only, since the check is about existence and not about types.
    auto table = [](const QString& name, const QStringList& columns) {
        db::TableDefinition definition;
        definition.name = name;
        for (const QString& column : columns) {
            db::ColumnDefinition definitionOfColumn;
            definitionOfColumn.name = column;
            definition.columns.append(definitionOfColumn);
        }
        return definition;
    };
    EXPECT_FALSE(connection.columnsKnownToExist({table("T", {"A"})})) << "closed";
    connection.setAttachedDatabases({{"DIVEROVIVI", "DIVEROVIVI.db"}});
    connection.execute("CREATE TABLE T (A INT, [USER] TEXT)");
    connection.execute("CREATE TABLE DIVEROVIVI.S (K TEXT)");
    connection.execute("CREATE VIEW V AS SELECT A FROM T");
    // Added after the table was created, so the answer must follow later schema changes too; the
    // first case asks for B.
    connection.execute("ALTER TABLE T ADD COLUMN B INT");
    // Names match regardless of case, and a table may be in the main or the attached file. An
    // empty list is true, while one missing column or table makes the whole answer false.
    const struct
    {
        QList<db::TableDefinition> tables;
        bool known;
    } cases[] = {
        {{table("T", {"A", "USER", "B"}), table("S", {"K"})}, true},
        {{table("t", {"a", "user"}), table("s", {"k"})}, true},
        {{}, true},
        {{table("T", {"A", "C"})}, false},
        {{table("T", {"A"}), table("NONE", {"A"})}, false},
        {{table("V", {"A"})}, false}, // a view: left to the catalogue
    };
    for (const auto& c : cases)
        EXPECT_EQ(connection.columnsKnownToExist(c.tables), c.known) << c.tables.size();
}

TEST_F(SqliteConnectionTest, BatchesRunEveryStatementAndReturnTheFirstResult)
{
    // The INSERT and the SELECTs depend on the statements before them, so the batch has to run in
    // order. The first SELECT supplies the result, 4, and the row of SELECT 9 is not added to it.
    const auto result =
        connection.query("CREATE TABLE B (A INT); INSERT INTO B VALUES (4); SELECT A FROM B; SELECT 9");
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows.value(0, 0).toInt(), 4);
    EXPECT_EQ(connection.query("SELECT A FROM B WHERE A = ?", {4}).rows.size(), 1u);
}

TEST_F(SqliteConnectionTest, BeforeConnectMayOpenTheConnectionItself)
{
    // A connection without a string: the handler supplies it, so it must run before the path is
    // needed.
    Connection db("DB");
    int beforeCalls = 0, afterCalls = 0;
    db.setBeforeConnect([&](Connection& c) {
        ++beforeCalls;
        c.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/KORVANA.db")));
        // This query opens the connection from inside its own opening. The handler must not be
        // entered again for it, and the outer call must go on with the handle already open; hence
        // the count of 1.
        c.query("SELECT 1"); // a dialog that opens the connection on its own
    });
    db.setAfterConnect([&](Connection& c) {
        ++afterCalls;
        // The first query below reads table A, so this handler has to finish before that statement
        // is run.
        c.execute("CREATE TABLE IF NOT EXISTS A (X INT)");
    });
    db.query("SELECT COUNT(*) FROM A");
    db.query("SELECT COUNT(*) FROM A");
    EXPECT_EQ(beforeCalls, 1);
    EXPECT_EQ(afterCalls, 1);
    db.close();
    db.query("SELECT 1");
    // Closing makes the next statement connect anew, and the handler is called a second time.
    EXPECT_EQ(beforeCalls, 2);
}

TEST_F(SqliteConnectionTest, StatementHandlersSeeTextAndOutcome)
{
    QStringList seen;
    QStringList outcomes;
    connection.setWillExecute([&](Connection& c, const QString& sql) { seen << c.objectName() + ":" + sql; });
    // The error pointer is null after a success and is tested before use. The handler is called
    // for failed statements as well.
    connection.setExecuteComplete([&](Connection&, const QString&, qint64 elapsed, const DbError* error) {
        EXPECT_GE(elapsed, 0);
        outcomes << (error ? error->text() : "ok");
    });
    connection.execute("CREATE TABLE H (A INT)");
    // Two values for a one-column table. The failure must reach both the handler and the caller,
    // as an exception.
    EXPECT_THROW(connection.execute("INSERT INTO H VALUES (1,2)"), DbError);
    EXPECT_EQ(seen, (QStringList{"DB:CREATE TABLE H (A INT)", "DB:INSERT INTO H VALUES (1,2)"}));
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_EQ(outcomes[0], "ok");
    EXPECT_NE(outcomes[1], "ok");
}

TEST_F(SqliteConnectionTest, TransactionsRollBack)
{
    connection.execute("CREATE TABLE R (A INT)");
    connection.beginTransaction();
    connection.execute("INSERT INTO R VALUES (1)");
    connection.rollback();
    EXPECT_EQ(connection.query("SELECT COUNT(*) FROM R").rows.value(0, 0).toInt(), 0);
    // A second transaction on the same connection also shows that the rollback ended the first
    // one, since SQLite does not nest BEGIN.
    connection.beginTransaction();
    connection.execute("INSERT INTO R VALUES (1)");
    connection.commit();
    EXPECT_EQ(connection.query("SELECT COUNT(*) FROM R").rows.value(0, 0).toInt(), 1);
}

// Statements are kept and reused by their text; these cases run each text twice.
TEST_F(SqliteConnectionTest, AReusedStatementTakesNewParametersAndMissingOnesAreNull)
{
    connection.execute("CREATE TABLE P (A INT PRIMARY KEY, B TEXT)");
    const QString insert = "INSERT INTO P VALUES (?, ?)";
    connection.execute(insert, {1, "bir"});
    // Two markers and one value: the second must be bound as NULL. SQLite keeps bindings across a
    // reset, so without clearing them "bir" from the run before would be stored again.
    connection.execute(insert, {2});
    // Key 1 exists already, so this run stops with an error. The statement has to be reset before
    // the next insert can use it.
    EXPECT_THROW(connection.execute(insert, {1, "yine"}), DbError); // a failed run does not spoil the next
    connection.execute(insert, {3, "üç"});
    const QString select = "SELECT B FROM P WHERE A = ?";
    EXPECT_EQ(connection.query(select, {1}).rows.value(0, 0), "bir");
    EXPECT_TRUE(connection.query(select, {2}).rows.value(0, 0).isNull());
    EXPECT_EQ(connection.query(select, {3}).rows.value(0, 0), "üç");
}

TEST_F(SqliteConnectionTest, AReusedStatementSeesOtherConnectionsWritesAndSchemaChanges)
{
    connection.execute("CREATE TABLE S (A INT)");
    connection.execute("INSERT INTO S VALUES (1)");
    const QString select = "SELECT * FROM S";
    // This run leaves the prepared SELECT behind; the later calls with the same text meet changed
    // data and a changed schema.
    ASSERT_EQ(connection.query(select).rows.size(), 1u);

    Connection other("OTHER");
    other.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/KORVANA.db")));
    other.execute("INSERT INTO S VALUES (2)");
    EXPECT_EQ(connection.query(select).rows.size(), 2u); // no read snapshot left open
    other.execute("ALTER TABLE S ADD COLUMN B NVARCHAR(10) DEFAULT 'x'");
    // The star was expanded when the statement was prepared with one column. The column list must
    // be taken anew, otherwise B would be missing from the result.
    const auto widened = connection.query(select);
    ASSERT_EQ(widened.columns.size(), 2);
    EXPECT_EQ(widened.columns[1].name, "B");
    EXPECT_EQ(widened.columns[1].kind, db::FieldKind::String);
    // Both rows were stored before B was added, so the second one shows the column's default.
    EXPECT_EQ(widened.rows.value(1, 1), "x");

    connection.execute("DROP TABLE S"); // kept statements do not lock the table
    try {
        connection.query(select);
        ADD_FAILURE() << "read a dropped table";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), "no such table: S");
    }
    // The new table has the old name and three other columns, and the same text must be prepared
    // against it after the failed run.
    connection.execute("CREATE TABLE S (C INT, D INT, E INT)");
    EXPECT_EQ(connection.query(select).columns.size(), 3);
}

TEST_F(SqliteConnectionTest, AStatementRunningInsideAnotherOfTheSameTextGetsItsOwn)
{
    connection.execute("CREATE TABLE R (A INT)");
    connection.execute("INSERT INTO R VALUES (1), (2), (3)");
    const QString select = "SELECT A FROM R ORDER BY A";
    connection.query(select); // kept
    // The cursor may take the statement kept by the query above and holds it in mid-run until its
    // rows are used up.
    const auto cursor = connection.openCursor(select);
    db::RowStore rows(1);
    ASSERT_TRUE(cursor->fetch(rows, 1));
    // The cursor has delivered one row of three. Resetting its statement for this query would send
    // it back to the start, so the inner query needs a statement of its own.
    EXPECT_EQ(connection.query(select).rows.size(), 3u); // while the kept one is stepped
    EXPECT_EQ(connection.query(select).rows.size(), 3u);
    // Up to ten rows are asked for and two are left. They are appended to the one already stored,
    // and false says that the end was reached.
    EXPECT_FALSE(cursor->fetch(rows, 10));
    ASSERT_EQ(rows.size(), 3u);
    // The values 1, 2, 3 show that the cursor went on from its place, with no row repeated or
    // skipped by the queries in between.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(rows.row(r)[0].toInt(), r + 1);
    EXPECT_EQ(connection.query(select).rows.size(), 3u);
}

TEST_F(SqliteConnectionTest, AStatementTextWrittenAgainInTheSameBufferIsReadAgain)
{
    connection.execute("CREATE TABLE W (A INT)");
    connection.execute("INSERT INTO W VALUES (1), (2)");
    QString buffer = "SELECT COUNT(*) FROM W WHERE A > 0";
    const auto count = [&] {
        // fromRawData uses the buffer without copying it, so each call passes the same address and
        // length. A lookup that compared only those would miss a change in the letters.
        return connection.query(QString::fromRawData(buffer.constData(), buffer.size()))
            .rows.value(0, 0)
            .toInt();
    };
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count(), 2);
    // The condition becomes A > 1, which only the row with 2 meets, so the count drops from 2 to
    // 1.
    buffer.data()[buffer.size() - 1] = u'1'; // the same place, another statement
    EXPECT_EQ(count(), 1);
    for (int i = 0; i < 40; ++i) // more texts than are kept
        connection.query(QString("SELECT A + %1 FROM W").arg(i));
    EXPECT_EQ(count(), 1);
}

TEST_F(SqliteConnectionTest, ClosingWithManyKeptStatementsReleasesTheFile)
{
    connection.execute("CREATE TABLE K (A INT)");
    // i % 50 gives fifty different texts, each run twice, so that statements are both newly
    // prepared and reused before the close.
    for (int i = 0; i < 100; ++i)
        connection.query(QString("SELECT A + %1 FROM K").arg(i % 50));
    EXPECT_EQ(connection.query("SELECT COUNT(*) FROM K").rows.value(0, 0).toInt(), 0);
    connection.close();
    // SQLite removes the -wal file when the last connection to the database closes cleanly. A
    // statement still held would keep the handle alive and the file in place.
    EXPECT_FALSE(QFile::exists(folder.filePath("DB/KORVANA.db-wal"))); // the last handle has closed
    // The connection opens again by itself, and a text that was kept before the close has to be
    // prepared on the new handle.
    EXPECT_EQ(connection.query("SELECT A + 1 FROM K").rows.size(), 0u);
}

// Every stored form of a date-time, repeated and among many other stamps that
// share table slots with them, reads as its own value.
TEST_F(SqliteConnectionTest, RepeatedDateTimeTextsReadAsTheirOwnValues)
{
    connection.execute("CREATE TABLE T (ID INT, TS DATETIME)");
    // Forms differ in seconds, fraction, separator and time part. A date without a time reads as
    // midnight, and 30 February is no date, so its value is an invalid QDateTime.
    const struct
    {
        const char* text;
        QDateTime value;
    } forms[] = {
        {"2024-03-05 10:07:00", QDateTime(QDate(2024, 3, 5), QTime(10, 7), Qt::UTC)},
        {"2024-03-05 10:07", QDateTime(QDate(2024, 3, 5), QTime(10, 7), Qt::UTC)},
        {"2024-03-05 10:07:00.250", QDateTime(QDate(2024, 3, 5), QTime(10, 7, 0, 250), Qt::UTC)},
        {"2024-03-05T10:07:09", QDateTime(QDate(2024, 3, 5), QTime(10, 7, 9), Qt::UTC)},
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC)},
        {"2024-02-30 10:07:00", QDateTime()},
    };
    std::vector<QDateTime> expected;
    // One transaction spares a commit for each of the 3000 inserts.
    connection.beginTransaction();
    for (int i = 0; i < 3000; ++i) {
        const auto& form = forms[i % std::size(forms)];
        // The day repeats every 40 rows and the time grows by 37 seconds: row 41 gives 2 January,
        // 00:25:17. Past midnight QTime wraps without moving the date, so row 2336 stands at
        // 00:00:32.
        const QDateTime stamp(QDate(2024, 1, 1).addDays(i % 40), QTime(0, 0).addSecs(i * 37), Qt::UTC);
        // Every third row takes one of the fixed forms, so repeated texts lie between the other
        // stamps.
        const bool useForm = i % 3 == 0;
        connection.execute("INSERT INTO T VALUES (?, ?)",
                           {i, useForm ? QString::fromLatin1(form.text)
                                       : stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        // Pushed in the order of the IDs, so that index i matches row i of the ordered SELECT
        // below.
        expected.push_back(useForm ? form.value : stamp);
    }
    connection.commit();
    db::Dataset data;
    data.setConnection(&connection);
    data.setSql("SELECT TS FROM T ORDER BY ID");
    data.open();
    // The dataset moves on together with the index; without data.next() every comparison would
    // read the first row.
    for (std::size_t i = 0; i < expected.size(); ++i, data.next()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data.value(0).toDateTime(), expected[i]);
    }
}

} // namespace

namespace {

TEST_F(SqliteConnectionTest, TextsComeBackAsTheyWereStoredByteOrderMarkIncluded)
{
    connection.execute("CREATE TABLE T (ID INT, S NVARCHAR(10), M NTEXT)");
    const QString Bom = QString(QChar(0xFEFF));
    // A short text, a longer one with line ends, the mark alone and a text without it. Dropping
    // the mark would turn the third into an empty string.
    const QString texts[] = {Bom + "kısa", Bom + "<?xml version=\"1.0\"?>\r\n<a>uzun bir metin</a>\r\n", Bom,
                             "düz"};
    int id = 0;
    // The same text goes into both columns, so NVARCHAR and NTEXT are held to the same
    // expectation.
    for (const QString& text : texts)
        connection.execute("INSERT INTO T VALUES (?, ?, ?)", {++id, text, text});
    for (const char* column : {"S", "M"}) {
        SCOPED_TRACE(column);
        db::Dataset data;
        data.setConnection(&connection);
        data.setSql(QStringLiteral("SELECT %1 FROM T ORDER BY ID").arg(QLatin1String(column)));
        data.open();
        for (const QString& text : texts) {
            EXPECT_EQ(data.value(0).toString(), text);
            data.next();
        }
        // Read once more through query(), so that the mark is checked on this path as well as
        // through Dataset.
        const auto rows =
            connection.query(QStringLiteral("SELECT %1 FROM T ORDER BY ID").arg(QLatin1String(column))).rows;
        EXPECT_EQ(rows.value(0, 0).toString(), texts[0]);
    }
}

} // namespace
