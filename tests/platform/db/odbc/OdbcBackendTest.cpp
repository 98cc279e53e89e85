// The ODBC road (QODBC, the unixODBC driver manager, a real driver) on a
// SQLite file through Debian's SQLite ODBC driver. The statements stay plain
// SQL: the subject is the backend, not the dialect.
#include "platform/db/backends/OdbcBackend.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/odbc/SqliteOdbcDriver.h"
#include "platform/text/WallClock.h"
#include "support/TempFolder.h"
#include "support/ZoneScope.h"

#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

using db::DbError;
using db::DbErrorKind;
using db::FieldKind;
using db::OdbcBackend;
using db::ResultSet;

// Gives every test a database file of its own in a new folder, with an open backend on it. The
// helpers shorten the calls and turn an expected exception into a value that can be examined.
class OdbcBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so no test meets the empty
        // backend pointer.
        if (odbctest::sqliteOdbcDriver().isEmpty())
            GTEST_SKIP() << "the SQLite ODBC driver (Debian's libsqliteodbc) is not installed";
        backend = openBackend(folder.filePath("odbc.db"));
    }

    // Static and given the file, so that a test can open a second, independent connection to the
    // same database.
    static std::unique_ptr<OdbcBackend> openBackend(const QString& file)
    {
        auto opened = std::make_unique<OdbcBackend>(odbctest::sqliteOdbcConnectionString(file), "odbc", 5);
        opened->open();
        return opened;
    }

    ResultSet query(const QString& sql, const QVariantList& params = {})
    {
        // The last argument is the statement time-out. Only TheStatementTimeOutEndsALongQuery sets
        // one, by calling the backend directly with 1.
        return backend->query(sql, params, -1);
    }
    qint64 execute(const QString& sql, const QVariantList& params = {})
    {
        return backend->execute(sql, params, -1);
    }
    // Catches DbError alone; another exception passes through and fails the test. If nothing is
    // thrown, the failure is recorded here, so a caller that expects the kind Other cannot pass on
    // the filler returned below.
    DbError errorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const DbError& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return DbError(DbErrorKind::Other, {});
    }

    // Declared before the backend and therefore destroyed after it: the connection is gone before
    // the folder is.
    testsupport::TempFolder folder;
    std::unique_ptr<OdbcBackend> backend;
};

// Goes through text::wallClock because some readings used here, such as 02:15 on 10 March 2024 in
// New York, do not exist on the local clock.
QDateTime wall(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return text::wallClock(QDate(y, mo, d), QTime(h, mi, s, ms));
}

TEST_F(OdbcBackendTest, EveryColumnKindComesBackAsItsFieldKind)
{
    // The declared types decide the kinds: NVARCHAR(50) is expected as String, NVARCHAR(9000) as
    // Memo.
    execute("CREATE TABLE K (SI SMALLINT, I INTEGER, TI TINYINT, BI BIGINT, B BIT, F FLOAT, "
            "D DATE, TM TIME, TS DATETIME, S NVARCHAR(50), L NVARCHAR(9000))");
    // 9001 characters with the only non-ASCII one at the end, so a cut or wrongly decoded tail
    // shows in the comparison.
    const QString longText = QString(9000, QLatin1Char('x')) + QStringLiteral("ş");
    // The BIGINT value ends in 1 on purpose. Doubles of that size are 1024 apart, so a detour
    // through one would lose the digit.
    execute("INSERT INTO K VALUES (-7, 2000000000, 200, 9000000000000000001, 1, 1.25, "
            "'2024-02-29', '23:59:58', '2024-03-14 09:05:07.250', 'Kısa metin', ?)",
            {longText});
    const ResultSet r = query("SELECT * FROM K");
    struct Expected
    {
        const char* name;
        FieldKind kind;
        QVariant value;
    };
    // In the order of the table's columns, since the loop pairs them by index.
    const Expected expected[] = {
        {"SI", FieldKind::SmallInt, -7},
        {"I", FieldKind::Integer, 2000000000},
        {"TI", FieldKind::Word, 200},
        {"BI", FieldKind::LargeInt, qlonglong(9000000000000000001LL)},
        {"B", FieldKind::Boolean, true},
        {"F", FieldKind::Float, 1.25},
        {"D", FieldKind::Date, QDate(2024, 2, 29)},
        {"TM", FieldKind::Time, QTime(23, 59, 58)},
        {"TS", FieldKind::DateTime, wall(2024, 3, 14, 9, 5, 7, 250)},
        {"S", FieldKind::String, QStringLiteral("Kısa metin")},
        {"L", FieldKind::Memo, longText},
    };
    ASSERT_EQ(r.columns.size(), std::size(expected));
    ASSERT_EQ(r.rows.size(), 1);
    for (int i = 0; i < int(std::size(expected)); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(r.columns[i].name, expected[i].name);
        EXPECT_EQ(r.columns[i].kind, expected[i].kind) << db::fieldKindName(r.columns[i].kind).toStdString();
        // Checked apart from the value because QVariant's comparison converts between number
        // types: an int 200 would equal a 200 of the expected type.
        EXPECT_EQ(r.rows.value(0, i).metaType(), db::fieldKindMetaType(expected[i].kind));
        EXPECT_EQ(r.rows.value(0, i), expected[i].value) << r.rows.value(0, i).toString().toStdString();
    }
    // Column 9 is S, declared as NVARCHAR(50).
    EXPECT_EQ(r.columns[9].size, 50);
}

TEST_F(OdbcBackendTest, NullsComeBackNullInEveryKind)
{
    // One column of every kind that is converted on its own path, since a null could otherwise
    // come back as 0, false or an empty text.
    execute("CREATE TABLE N (I INTEGER, B BIT, F FLOAT, M NUMERIC(19,4), D DATE, TM TIME, TS DATETIME, "
            "S NVARCHAR(20))");
    execute("INSERT INTO N VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    const ResultSet r = query("SELECT * FROM N");
    ASSERT_EQ(r.rows.size(), 1);
    for (int i = 0; i < int(r.columns.size()); ++i)
        EXPECT_TRUE(r.rows.value(0, i).isNull()) << r.columns[i].name.toStdString();
}

// A value beyond its column kind's range is an error, never a wrapped number;
// the kind's own ends come back as they are.
TEST_F(OdbcBackendTest, AnIntegerBeyondItsKindIsAnError)
{
    execute("CREATE TABLE G (SI SMALLINT, I INTEGER, TI TINYINT)");
    // The two rows hold the highest and lowest values of the three types: -32768 to 32767,
    // -2147483648 to 2147483647, and 0 to 255 for the unsigned TINYINT.
    execute("INSERT INTO G VALUES (-32768, 2147483647, 255)");
    execute("INSERT INTO G VALUES (32767, -2147483648, 0)");
    const ResultSet ends = query("SELECT * FROM G");
    ASSERT_EQ(ends.rows.size(), 2);
    EXPECT_EQ(ends.rows.value(0, 0), -32768);
    EXPECT_EQ(ends.rows.value(0, 1), 2147483647);
    EXPECT_EQ(ends.rows.value(0, 2), 255);
    EXPECT_EQ(ends.rows.value(1, 0), 32767);
    // Written through numeric_limits because -2147483648 is a minus applied to 2147483648, which
    // does not fit an int.
    EXPECT_EQ(ends.rows.value(1, 1), std::numeric_limits<int>::min());
    EXPECT_EQ(ends.rows.value(1, 2), 0);

    const struct
    {
        const char* column;
        // Kept as text, since it goes into the statement and is then looked for in the error
        // message.
        const char* value;
    } beyond[] = {{"I", "5000000000"}, {"I", "-2147483649"}, {"SI", "32768"},
                  {"SI", "-40000"},    {"TI", "256"},        {"TI", "-1"}};
    for (const auto& c : beyond) {
        SCOPED_TRACE(std::string(c.column) + "=" + c.value);
        execute("DELETE FROM G");
        // SQLite stores the number whatever the column's declared type, so the insert succeeds and
        // the error has to come from reading it back.
        execute(QStringLiteral("INSERT INTO G (%1) VALUES (%2)").arg(c.column, c.value));
        const DbError e = errorOf([&] { query(QStringLiteral("SELECT %1 FROM G").arg(c.column)); });
        EXPECT_EQ(e.kind(), DbErrorKind::Other);
        // The message must show the number as stored. Cut to 32 bits, 5000000000 would read
        // 705032704.
        EXPECT_TRUE(e.text().contains(c.value)) << e.text().toStdString();
    }
}

// Currency and BCD hold doubles: a decimal of up to 15 significant digits
// comes back exact to its scale, a longer one as the nearest double.
TEST_F(OdbcBackendTest, DecimalsKeepEveryDigitADoubleHolds)
{
    execute("CREATE TABLE M (ID INTEGER, A NUMERIC(19,4), B DECIMAL(18,2))");
    // The A value has 18 significant digits, more than a double keeps, so it is compared with the
    // nearest double. The B value has 15.
    execute("INSERT INTO M VALUES (1, 12345678901234.5678, 1234567890123.45)");
    execute("INSERT INTO M VALUES (2, 99999999999.9999, -0.01)");
    const ResultSet r = query("SELECT A, B FROM M ORDER BY ID");
    // The reported kinds show whether this driver knows decimals; without them the comparisons
    // below have no subject.
    if (r.columns[0].kind != FieldKind::Currency || r.columns[1].kind != FieldKind::BCD)
        GTEST_SKIP() << "the SQLite ODBC driver has no decimal type: it reports NUMERIC as a double (SQLite "
                        "keeps 15 digits of it) and DECIMAL as text";
    EXPECT_EQ(r.columns[1].precision, 18);
    EXPECT_EQ(r.columns[1].scale, 2);
    EXPECT_EQ(r.rows.value(0, 0).toDouble(), 12345678901234.5678);
    EXPECT_EQ(r.rows.value(0, 1).toDouble(), 1234567890123.45);
    // Scaled to whole ten-thousandths: 99999999999.9999 becomes 999999999999999, and an error of
    // one in the last decimal place would change the integer.
    EXPECT_EQ(qRound64(r.rows.value(1, 0).toDouble() * 10000), 999999999999999LL);
    EXPECT_EQ(r.rows.value(1, 1).toDouble(), -0.01);
}

TEST_F(OdbcBackendTest, GuidsComeBackInTheStoredTextForm)
{
    execute("CREATE TABLE G (G UNIQUEIDENTIFIER)");
    execute("INSERT INTO G VALUES ('6f9619ff-8b86-d011-b42d-00c04fc964ff')");
    const ResultSet r = query("SELECT G FROM G");
    // A GUID's text has 36 characters, and the braces around it make 38; another size means that
    // the driver reported plain text.
    if (r.columns[0].size != 38)
        GTEST_SKIP() << "the SQLite ODBC driver has no GUID type: it reports UNIQUEIDENTIFIER as text";
    // Stored in lower case without braces, expected in upper case with them.
    EXPECT_EQ(r.rows.value(0, 0), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
}

TEST_F(OdbcBackendTest, EveryValueKindBindsAsAParameter)
{
    execute("CREATE TABLE P (I INTEGER, BI BIGINT, B BIT, F FLOAT, D DATE, TM TIME, TS DATETIME, "
            "S NVARCHAR(40), L NVARCHAR(9000), Z NVARCHAR(10))");
    // Longer than a short text column allows and not ASCII: in UTF-8 the 8500 characters take
    // 17000 bytes, so a length counted in the wrong unit would cut the text.
    const QString longText = QString(8500, QChar(0x011F)); // ğ
    // One value per column of P, in order. The last is a QVariant without any type, which must
    // still bind as a null.
    const QVariantList values{QVariant(-42),
                              QVariant(qlonglong(-9000000000000000001LL)),
                              QVariant(true),
                              QVariant(-0.5),
                              QVariant(QDate(1899, 12, 30)),
                              QVariant(QTime(13, 14, 15)),
                              QVariant(wall(2024, 3, 10, 2, 15, 0, 500)),
                              QVariant(QStringLiteral("Çağrı Öğüş")),
                              QVariant(longText),
                              QVariant()};
    EXPECT_EQ(execute("INSERT INTO P VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", values), 1);
    const ResultSet r = query("SELECT * FROM P");
    ASSERT_EQ(r.rows.size(), 1);
    for (int i = 0; i < int(values.size()); ++i)
        EXPECT_EQ(r.rows.value(0, i), values[i]) << r.columns[i].name.toStdString();
    // A parameter of a WHERE clause, and a typed null.
    EXPECT_EQ(query("SELECT S FROM P WHERE I = ? AND D = ?", {-42, QDate(1899, 12, 30)}).rows.size(), 1);
    // This null does carry a type, QString, unlike the untyped one inserted above.
    EXPECT_EQ(execute("UPDATE P SET S = ? WHERE B = ?", {QVariant(QMetaType::fromType<QString>()), true}), 1);
    EXPECT_TRUE(query("SELECT S FROM P").rows.value(0, 0).isNull());
}

TEST_F(OdbcBackendTest, TurkishAndNonLatinTextTravelBothWays)
{
    execute("CREATE TABLE T (ID INTEGER, S NVARCHAR(100))");
    const QString texts[] = {
        QStringLiteral("İSTANBUL ığüşöç ĞÜŞÖÇ"), QStringLiteral("Ελληνικά Кириллица العربية עברית"),
        QStringLiteral("中文 日本語 한국어"),
        QString::fromUtf8("\xF0\x9F\x8F\xA8 otel"), // a character outside the basic plane
    };
    const int count = int(std::size(texts));
    for (int i = 0; i < count; ++i) {
        // Each text is stored once as a parameter under its index and, except for the last, once
        // inside the statement under 100 plus its index. Reading ordered by ID then gives the
        // parameter rows first.
        execute("INSERT INTO T VALUES (?, ?)", {i, texts[i]});
        // In a statement's text the SQLite driver keeps the basic plane only.
        if (i < count - 1)
            execute(QStringLiteral("INSERT INTO T VALUES (%1, '%2')").arg(100 + i).arg(texts[i]));
    }
    const ResultSet r = query("SELECT ID, S FROM T ORDER BY ID");
    // Four texts give 4 + 3 = 7 rows: 0 to 3 came by parameter, 4 to 6 by statement text.
    ASSERT_EQ(r.rows.size(), 2 * count - 1);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(r.rows.value(i, 1).toString(), texts[i]);
        if (i < count - 1) {
            EXPECT_EQ(r.rows.value(count + i, 1).toString(), texts[i]);
        }
    }
    // Found by the text itself: the statement text goes through the wide calls as well.
    EXPECT_EQ(query(QStringLiteral("SELECT ID FROM T WHERE S = '%1'").arg(texts[0])).rows.size(), 2);
}

// Daylight-saving gaps and overlaps of both zones the suite runs under. A
// wall-clock value is stored and read as written, whatever the zone.
TEST_F(OdbcBackendTest, DateTimesKeepTheirWallClockReadingInEveryZone)
{
    // Built once, before a zone is set, so both zones are measured against the same readings.
    const QDateTime readings[] = {
        wall(2024, 3, 10, 2, 15),         // New York: spring-forward gap
        wall(2024, 11, 3, 1, 30),         // New York: fall-back overlap
        wall(2015, 3, 29, 3, 30),         // Istanbul: gap
        wall(2015, 11, 8, 3, 30),         // Istanbul: overlap
        wall(2024, 6, 1, 12, 0, 59, 999), // milliseconds
    };
    execute("CREATE TABLE W (ID INTEGER, TS DATETIME)");
    for (const char* zone : {"America/New_York", "Europe/Istanbul"}) {
        SCOPED_TRACE(zone);
        // Covers the writing and the reading of one round.
        const testsupport::ZoneScope scope(zone);
        execute("DELETE FROM W");
        int id = 0;
        for (const QDateTime& reading : readings) {
            execute("INSERT INTO W VALUES (?, ?)", {++id, reading});
            // The same reading written as text, which involves no date-time binding. IDs 1 to 5
            // came by parameter and 101 to 105 by text, so row i and row i + 5 must agree.
            execute(QStringLiteral("INSERT INTO W VALUES (%1, '%2')")
                        .arg(100 + id)
                        .arg(reading.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))));
        }
        const ResultSet r = query("SELECT ID, TS FROM W ORDER BY ID");
        ASSERT_EQ(r.rows.size(), 2 * std::size(readings));
        for (int i = 0; i < int(std::size(readings)); ++i) {
            EXPECT_EQ(r.rows.value(i, 1), readings[i]) << r.rows.value(i, 1).toString().toStdString();
            EXPECT_EQ(r.rows.value(i + std::size(readings), 1), readings[i]);
        }
    }
}

TEST_F(OdbcBackendTest, TheFirstResultWithColumnsIsKeptAndTheRestConsumed)
{
    execute("CREATE TABLE R (A INTEGER)");
    try {
        // The UPDATE yields no columns and is passed over, the UNION gives the rows 7 and 8, and
        // the final SELECT must not replace them.
        const ResultSet r = query("UPDATE R SET A = 0; SELECT 7 AS A UNION SELECT 8; SELECT 99");
        ASSERT_EQ(r.columns.size(), 1);
        EXPECT_EQ(r.rows.size(), 2);
        EXPECT_EQ(r.rows.value(0, 0), 7);
        EXPECT_EQ(execute("INSERT INTO R VALUES (1); INSERT INTO R VALUES (2); UPDATE R SET A = 3"), 0);
    } catch (const DbError& e) {
        // Only the driver's known limit leads to a skip; any other error is thrown on and fails
        // the test.
        if (!e.text().contains("only one SQL statement")) throw;
        GTEST_SKIP() << "the SQLite ODBC driver runs one statement at a time: " << e.text().toStdString();
    }
}

TEST_F(OdbcBackendTest, TransactionsCommitRollBackAndOutliveAFailedStatement)
{
    execute("CREATE TABLE X (A INTEGER PRIMARY KEY)");
    backend->beginTransaction();
    execute("INSERT INTO X VALUES (1)");
    backend->commit();
    backend->beginTransaction();
    execute("INSERT INTO X VALUES (2)");
    backend->rollback();
    // Only the committed row 1 is left; row 2 went with the rollback.
    EXPECT_EQ(query("SELECT A FROM X").rows.size(), 1);

    backend->beginTransaction();
    execute("INSERT INTO X VALUES (3)");
    // Repeats the primary key 1 inside an open transaction. The transaction must survive the error
    // so that the rollback can still remove row 3.
    const DbError e = errorOf([&] { execute("INSERT INTO X VALUES (1)"); });
    EXPECT_TRUE(e.text().contains("UNIQUE constraint failed", Qt::CaseInsensitive)) << e.text().toStdString();
    backend->rollback();
    EXPECT_EQ(query("SELECT A FROM X").rows.size(), 1);
    // Back in autocommit: a statement now stays without a commit.
    execute("INSERT INTO X VALUES (4)");
    // Counted through a second connection, because the one that wrote a row would see it even
    // uncommitted. Rows 1 and 4 make 2.
    EXPECT_EQ(openBackend(folder.filePath("odbc.db"))->query("SELECT A FROM X", {}, -1).rows.size(), 2);
}

TEST_F(OdbcBackendTest, TheStatementTimeOutEndsALongQuery)
{
    // Counts up to eight million row by row, meant to run well past the time-out of 1 without
    // needing a filled table.
    const QString longQuery =
        "WITH RECURSIVE C(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM C WHERE N < 8000000) "
        "SELECT COUNT(*) FROM C";
    QElapsedTimer timer;
    timer.start();
    try {
        backend->query(longQuery, {}, 1);
    } catch (const DbError& e) {
        // The bound only tells an interrupted query from one that hangs; the exact moment of the
        // stop is left to the driver.
        EXPECT_LT(timer.elapsed(), 10000);
        return;
    }
    GTEST_SKIP() << "the SQLite ODBC driver does not honour SQL_ATTR_QUERY_TIMEOUT (the query ran "
                 << timer.elapsed() << " ms)";
}

TEST_F(OdbcBackendTest, AFailedStatementIsClassifiedInTheDriversWords)
{
    execute("CREATE TABLE E (A INTEGER)");
    // A misspelt keyword has no kind of its own and stays Other, but the driver's message and the
    // SQLSTATE must still come through.
    const DbError syntax = errorOf([&] { execute("SELEC 1 FROM E"); });
    EXPECT_EQ(syntax.kind(), DbErrorKind::Other);
    EXPECT_TRUE(syntax.text().contains("syntax error")) << syntax.text().toStdString();
    EXPECT_FALSE(syntax.sqlState().isEmpty());

    const DbError column = errorOf([&] { query("SELECT NOPE FROM E", {1}); });
    // A missing column has its own kind, so callers can recognise it without searching the
    // driver's text.
    EXPECT_EQ(column.kind(), DbErrorKind::MissingColumn) << column.text().toStdString();
    EXPECT_TRUE(column.text().contains("NOPE")) << column.text().toStdString();
    // The connection stays usable.
    EXPECT_EQ(query("SELECT COUNT(*) FROM E").rows.value(0, 0), 0);
}

TEST_F(OdbcBackendTest, AFailedOpenIsAConnectionErrorInTheDriversWords)
{
    // Fails in the driver manager, which finds no driver of that name. Its wording may differ, so
    // either of two phrases is accepted.
    OdbcBackend unknownDriver("DRIVER={No Such Driver};Database={x.db}", "x", 5);
    const DbError e = errorOf([&] { unknownDriver.open(); });
    EXPECT_EQ(e.kind(), DbErrorKind::Connection);
    EXPECT_TRUE(e.text().contains("No Such Driver") || e.text().contains("not found", Qt::CaseInsensitive))
        << e.text().toStdString();
    EXPECT_FALSE(unknownDriver.isOpen());

    // Here the driver is found but the folder "none" does not exist, so the failure comes from
    // opening the file.
    OdbcBackend missingFile(odbctest::sqliteOdbcConnectionString(folder.filePath("none/x.db")) + ";NoCreat=1",
                            "x", 5);
    EXPECT_EQ(errorOf([&] { missingFile.open(); }).kind(), DbErrorKind::Connection);
}

// The driver manager reads a written value whole: a password cannot name another driver.
TEST_F(OdbcBackendTest, AnOdbcValueCannotNameAnotherDriver)
{
    // Each value tries to close its own entry with "}" and go on with a DRIVER entry.
    for (const QString value : {"a}DRIVER={No Such Driver}", "}DRIVER=No Such Driver", "a{b}c}DRIVER=x"}) {
        SCOPED_TRACE(value.toStdString());
        // Asked before odbcValue is called, since not every value can be written, and a refused
        // one would make the rest of the round pointless.
        ASSERT_TRUE(db::ConnectionString::canBeOdbcValue(value));
        OdbcBackend written(odbctest::sqliteOdbcConnectionString(folder.filePath("odbc.db")) +
                                ";PWD=" + db::ConnectionString::odbcValue(value),
                            "odbc", 5);
        // A failed open throws, which fails the test; the SELECT then shows that the intended
        // driver answers.
        written.open();
        EXPECT_EQ(written.query("SELECT 1", {}, -1).rows.value(0, 0).toInt(), 1);
    }
}

TEST_F(OdbcBackendTest, TheConnectionClosesAndOpensAgain)
{
    execute("CREATE TABLE C (A INTEGER)");
    execute("INSERT INTO C VALUES (5)");
    backend->close();
    EXPECT_FALSE(backend->isOpen());
    // A closed backend reports an error instead of quietly connecting again.
    EXPECT_EQ(errorOf([&] { query("SELECT A FROM C"); }).kind(), DbErrorKind::Connection);
    backend->open();
    EXPECT_TRUE(backend->isOpen());
    // The row comes from the file, so it outlives the closed connection.
    EXPECT_EQ(query("SELECT A FROM C").rows.value(0, 0), 5);
}

} // namespace
