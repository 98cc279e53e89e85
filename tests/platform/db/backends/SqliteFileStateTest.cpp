// Failures that come from the database file's state: another program holding
// it, a read-only or full file, a damaged file.
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/backends/SqliteBackend.h"
#include "support/TempFolder.h"
#include "support/UnreadableBytes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using db::Connection;
using db::DbError;
using db::DbErrorKind;

// One row of the classification table: a SQLite result code, the operating system error that came
// with it, and the kind expected. The error number decides just for SQLITE_IOERR_WRITE, which
// gives DiskFull with ENOSPC but Connection with EIO.
struct CodeCase
{
    // Becomes the test's name suffix through the lambda below, so it must be unique in the list
    // and hold nothing but letters, digits and underscores.
    const char* name;
    int code;
    int systemErrno;
    DbErrorKind kind;
};

class SqliteCodeTest : public testing::TestWithParam<CodeCase>
{
};

TEST_P(SqliteCodeTest, ClassifiesTheCause)
{
    const CodeCase& c = GetParam();
    // Calls the classifier directly, so rare causes need no real file in that state.
    EXPECT_EQ(db::sqliteError(c.code, "text", c.systemErrno).kind(), c.kind);
}

// Primary and extended codes are mixed on purpose. An extended code keeps its primary one in the
// low byte: SQLITE_BUSY_SNAPSHOT is 5 + 2 * 256 = 517, so a plain comparison with SQLITE_BUSY (5)
// would miss it.
INSTANTIATE_TEST_SUITE_P(
    Causes, SqliteCodeTest,
    testing::Values(CodeCase{"Busy", SQLITE_BUSY, 0, DbErrorKind::Busy},
                    CodeCase{"BusySnapshot", SQLITE_BUSY_SNAPSHOT, 0, DbErrorKind::Busy},
                    CodeCase{"Locked", SQLITE_LOCKED, 0, DbErrorKind::Busy},
                    CodeCase{"ReadOnly", SQLITE_READONLY, 0, DbErrorKind::ReadOnly},
                    CodeCase{"ReadOnlyDirectory", SQLITE_READONLY_DIRECTORY, 0, DbErrorKind::ReadOnly},
                    CodeCase{"Full", SQLITE_FULL, 0, DbErrorKind::DiskFull},
                    CodeCase{"WriteErrorOfAFullDisk", SQLITE_IOERR_WRITE, ENOSPC, DbErrorKind::DiskFull},
                    CodeCase{"OtherWriteError", SQLITE_IOERR_WRITE, EIO, DbErrorKind::Connection},
                    CodeCase{"Corrupt", SQLITE_CORRUPT, 0, DbErrorKind::Damaged},
                    CodeCase{"CorruptIndex", SQLITE_CORRUPT_INDEX, 0, DbErrorKind::Damaged},
                    CodeCase{"NotADatabase", SQLITE_NOTADB, 0, DbErrorKind::Damaged},
                    CodeCase{"CannotOpen", SQLITE_CANTOPEN, 0, DbErrorKind::Connection},
                    CodeCase{"Unique", SQLITE_CONSTRAINT_UNIQUE, 0, DbErrorKind::PrimaryKey}),
    [](const testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// Two independent connections to one database file, so that one can hold or inspect what the other
// works on. Neither is opened explicitly; the first statement on each has to do that.
class SqliteFileStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // SQLite creates a missing database file but not a missing directory.
        QDir(folder.path()).mkpath("DB");
        file = folder.filePath("DB/KORVANA.db");
        connection.setConnectionString(db::ConnectionString::jetFile(file));
        other.setConnectionString(db::ConnectionString::jetFile(file));
    }

    // Reads the whole file through its own handle, past the database engine. Equal hashes before
    // and after mean no byte changed. If the file cannot be opened the test is marked failed and
    // the hash covers no data.
    QByteArray fileHash() const
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // Runs a statement that has to fail and hands back its error for further checks. When nothing
    // is thrown, the test is marked failed and an error of kind Other comes back, so the caller
    // can go on.
    DbError errorOf(Connection& on, const QString& sql)
    {
        try {
            on.execute(sql);
        } catch (const DbError& e) {
            return e;
        }
        ADD_FAILURE() << "no error for " << sql.toStdString();
        return DbError(DbErrorKind::Other, {});
    }

    // Declared before the connections, so it is destroyed after them: members go in reverse order,
    // and the database handles must not outlive the folder object.
    testsupport::TempFolder folder;
    QString file;
    Connection connection{"DB"};
    Connection other{"Other"};
};

TEST_F(SqliteFileStateTest, AWriteTransactionWaitsForAnotherHolderWithoutBlockingAndThenGivesBusy)
{
    connection.execute("CREATE TABLE T (A INT)");
    other.beginTransaction();
    // A deferred BEGIN takes no lock in SQLite; this insert makes sure the other connection holds
    // the write lock.
    other.execute("INSERT INTO T VALUES (1)");

    int waits = 0;
    QElapsedTimer timer;
    timer.start();
    try {
        // The callback runs between attempts, which lets a caller stay responsive. With 20 ms per
        // call, 600 ms leaves room for about 30 calls; the check below asks for 10, to allow for
        // slow machines.
        connection.beginWriteTransaction(600, [&waits] {
            ++waits;
            QThread::msleep(20);
        });
        ADD_FAILURE() << "the transaction began while another connection held the database";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::Busy);
        // Comparing QFileInfo objects compares the files meant, not the spelling of the paths.
        EXPECT_EQ(QFileInfo(e.filePath()), QFileInfo(file));
    }
    EXPECT_GE(timer.elapsed(), 600);
    EXPECT_LT(timer.elapsed(), 3000); // the engine's own busy wait is not used
    EXPECT_GE(waits, 10);
    // A refused begin must leave no transaction open, or the second attempt below would start
    // inside one.
    EXPECT_FALSE(connection.inTransaction());

    other.commit();
    // The lock is free now and the callback may be empty. The final count of 2 covers the other
    // connection's row 1 and this one's row 2.
    connection.beginWriteTransaction(600, {});
    connection.execute("INSERT INTO T VALUES (2)");
    connection.commit();
    EXPECT_EQ(connection.query("SELECT COUNT(*) FROM T").rows.value(0, 0).toInt(), 2);
}

TEST_F(SqliteFileStateTest, AWriteTransactionIsNotHeldUpByAnAttachedFileAnotherProgramHolds)
{
    // The attached file is given by a bare name, yet logHolder opens it as DB/AUTOLOG.db: the name
    // is resolved against the main file's folder.
    connection.setAttachedDatabases({{"AUTOLOG", "AUTOLOG.db"}});
    connection.execute("CREATE TABLE T (A INT)");
    connection.execute("PRAGMA user_version = 7"); // another program's own mark: kept
    connection.execute("CREATE TABLE AUTOLOG.L (A INT)");
    Connection logHolder{"Log"};
    logHolder.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/AUTOLOG.db")));
    logHolder.beginTransaction();
    // From here the attached file is write-locked. BEGIN IMMEDIATE would ask for the write lock on
    // every attached database and so fail, which is why the begin below must get by with the main
    // file's lock.
    logHolder.execute("INSERT INTO L VALUES (1)");

    connection.beginWriteTransaction(600, {});
    connection.execute("INSERT INTO T VALUES (1)");
    connection.commit();
    logHolder.commit();
    // Read through the connection that has nothing attached, so the row and the user_version are
    // what was really committed to the main file.
    EXPECT_EQ(other.query("SELECT COUNT(*) FROM T").rows.value(0, 0).toInt(), 1);
    EXPECT_EQ(other.query("PRAGMA user_version").rows.value(0, 0).toInt(), 7);

    // The main file held: still refused, named.
    other.beginTransaction();
    other.execute("INSERT INTO T VALUES (2)");
    try {
        // The holder never lets go during this call, so a short limit is enough.
        connection.beginWriteTransaction(100, {});
        ADD_FAILURE() << "the transaction began while another connection held the main file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::Busy);
        EXPECT_EQ(QFileInfo(e.filePath()), QFileInfo(file));
    }
    // Drops row 2 and releases the lock.
    other.rollback();
}

TEST_F(SqliteFileStateTest, AStatementRunUnlessBusyGivesUpAtOnceWhileAnotherHolderWrites)
{
    connection.execute("CREATE TABLE T (A INT)");
    other.beginTransaction();
    other.execute("INSERT INTO T VALUES (1)");
    QElapsedTimer timer;
    timer.start();
    // A busy database is reported as false, not as an exception, and without any waiting.
    EXPECT_FALSE(connection.executeUnlessBusy("INSERT INTO T VALUES (2)"));
    EXPECT_LT(timer.elapsed(), 2000); // the engine's busy wait is five seconds
    other.commit();
    EXPECT_TRUE(connection.executeUnlessBusy("INSERT INTO T VALUES (3)"));
    // The missing 2 shows that the refused statement was dropped, not kept for a later run.
    EXPECT_EQ(connection.query("SELECT GROUP_CONCAT(A) FROM T").rows.value(0, 0).toString(), "1,3");
}

// An attached file whose header or schema is damaged is left unattached: the
// main file opens and works, a statement on the attached one names it.
TEST_F(SqliteFileStateTest, AnAttachedFileWithADamagedHeaderOrSchemaIsLeftOutAndNamed)
{
    // Byte ranges within the first page. The SQLite header takes bytes 0 to 99; the schema table's
    // root follows it, and 100 + 3996 = 4096 ends a page of the default size.
    const struct
    {
        const char* name;
        int from;
        int length;
    } damages[] = {{"header", 0, 100}, {"schema", 100, 3996}};
    connection.execute("CREATE TABLE U (A INT)");
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        const QString side = QStringLiteral("SIDE_%1.db").arg(QLatin1String(damage.name));
        const QString sidePath = folder.filePath(QStringLiteral("DB/") + side);
        Connection withSide{"WithSide"};
        withSide.setConnectionString(db::ConnectionString::jetFile(file));
        withSide.setAttachedDatabases({{"AUTOLOG", side}});
        withSide.execute("CREATE TABLE AUTOLOG.T (A INT)");
        // Closed before the damage, so that the new connection state is read from the changed
        // bytes and not from cached pages.
        withSide.close();
        QFile f(sidePath);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(damage.from);
        // left() keeps the overwrite inside the chosen range; the header case must leave the
        // schema bytes alone.
        f.write(testsupport::pseudoRandomBytes(5).left(damage.length));
        f.seek(0);
        const QByteArray damaged = f.readAll();
        f.close();

        // This reopens the main file with the damaged one beside it. It must succeed although the
        // attachment cannot.
        withSide.execute("INSERT INTO U VALUES (1)");
        for (const char* sql : {"SELECT COUNT(*) FROM AUTOLOG.T", "INSERT INTO AUTOLOG.T VALUES (1)"}) {
            const DbError error = errorOf(withSide, sql);
            EXPECT_EQ(error.kind(), DbErrorKind::Damaged) << sql;
            EXPECT_EQ(QFileInfo(error.filePath()), QFileInfo(sidePath)) << sql;
        }
        withSide.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Byte for byte the same: neither the failed attach nor the refused insert touched the
        // damaged file.
        EXPECT_EQ(f.readAll(), damaged);
    }
    // One insert per kind of damage, both in the main file.
    EXPECT_EQ(other.query("SELECT COUNT(*) FROM U").rows.value(0, 0).toInt(), 2);
}

TEST_F(SqliteFileStateTest, ReadOnlyAndFullFilesAreNamedByTheirCause)
{
    connection.execute("CREATE TABLE T (A TEXT)");
    // Makes the engine refuse writes as read-only without changing file permissions, which a
    // privileged user could bypass.
    connection.execute("PRAGMA query_only=1");
    const DbError readOnly = errorOf(connection, "INSERT INTO T VALUES ('x')");
    EXPECT_EQ(readOnly.kind(), DbErrorKind::ReadOnly);
    EXPECT_EQ(QFileInfo(readOnly.filePath()), QFileInfo(file));
    // Must be lifted first, or the next insert would fail as read-only before it could run out of
    // space.
    connection.execute("PRAGMA query_only=0");

    const int pages = connection.query("PRAGMA page_count").rows.value(0, 0).toInt();
    // Caps the file at its present size. The insert needs 40,000 characters of text, about ten
    // pages of 4096 bytes, so the engine reports a full database while the real disk has room.
    connection.execute(QStringLiteral("PRAGMA max_page_count=%1").arg(pages));
    EXPECT_EQ(errorOf(connection, "INSERT INTO T VALUES (hex(randomblob(20000)))").kind(),
              DbErrorKind::DiskFull);
}

// A table spread over many pages, closed; then one of its pages overwritten.
TEST_F(SqliteFileStateTest, ADamagedFileIsNeitherWrittenNorCheckpointedAfterTheEngineSaysSo)
{
    connection.execute("CREATE TABLE T (A INTEGER PRIMARY KEY, B TEXT)");
    connection.execute("CREATE TABLE U (A INT)");
    // 2000 rows of 200 hex characters make some 400,000 bytes, roughly 100 pages of 4096. U gets
    // its root page before these rows arrive, near the start of the file and away from the page
    // damaged below.
    connection.execute("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<2000) "
                       "INSERT INTO T SELECT I, hex(randomblob(100)) FROM N");
    const int pageSize = connection.query("PRAGMA page_size").rows.value(0, 0).toInt();
    connection.close();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 40 * pageSize);
        // SQLite counts pages from 1, so this offset is the start of page 33. A page filled with
        // 0x5a has no valid b-tree type byte, which the engine notices on reading it.
        f.seek(qint64(pageSize) * 32);
        f.write(QByteArray(pageSize, '\x5a'));
    }
    const QByteArray damaged = fileHash();

    // The sum has to visit every row and so meets the bad page. Until this statement nothing has
    // marked the file as damaged.
    const DbError scan = errorOf(connection, "SELECT SUM(LENGTH(B)) FROM T");
    EXPECT_EQ(scan.kind(), DbErrorKind::Damaged);
    EXPECT_TRUE(db::SqliteBackend::isDamagedFile(file));
    // Writes of this run stay away from the file, on any connection, in or out of a transaction.
    EXPECT_EQ(errorOf(connection, "INSERT INTO U VALUES (1)").kind(), DbErrorKind::Damaged);
    // This connection never read the bad page, and U itself is intact: the refusal comes from a
    // mark kept per file, not per connection.
    EXPECT_EQ(errorOf(other, "INSERT INTO U VALUES (2)").kind(), DbErrorKind::Damaged);
    connection.beginTransaction();
    EXPECT_EQ(errorOf(connection, "CREATE TABLE V (A INT)").kind(), DbErrorKind::Damaged);
    connection.rollback();
    // The error may come from the begin or from the commit; either way no transaction may remain
    // open.
    try {
        connection.beginWriteTransaction(100, {});
        connection.commit();
        ADD_FAILURE() << "a write transaction began on the damaged file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::Damaged);
        EXPECT_FALSE(connection.inTransaction());
    }
    // Reading sound tables still works, and the count shows that no refused insert got through.
    EXPECT_EQ(connection.query("SELECT COUNT(*) FROM U").rows.value(0, 0).toInt(), 0);
    connection.close();
    other.close();
    // Hashed after both closes, since a checkpoint at closing would be the last chance to write
    // into the file.
    EXPECT_EQ(fileHash(), damaged);
}

} // namespace

// The main file and an attached one whose table spreads over many pages; one
// of those pages overwritten with random bytes.
class SqliteAttachedFileDamageTest : public SqliteFileStateTest
{
protected:
    // The base version runs first because it sets the folder, the path and the connection strings
    // used here. A failed ASSERT in SetUp keeps the test body from running on an undamaged file.
    void SetUp() override
    {
        SqliteFileStateTest::SetUp();
        attachedFile = folder.filePath("DB/AUTOLOG.db");
        connection.setAttachedDatabases({{"AUTOLOG", "AUTOLOG.db"}});
        connection.execute("CREATE TABLE U (A INT)");
        connection.execute("CREATE TABLE AUTOLOG.T (A INTEGER PRIMARY KEY, B TEXT)");
        connection.execute("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<2000) "
                           "INSERT INTO AUTOLOG.T SELECT I, hex(randomblob(100)) FROM N");
        // Asked of the attached schema, since each database file has a page size of its own.
        const int pageSize = connection.query("PRAGMA AUTOLOG.page_size").rows.value(0, 0).toInt();
        connection.close();
        QFile f(attachedFile);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 40 * pageSize);
        f.seek(qint64(pageSize) * 32);
        f.write(testsupport::pseudoRandomBytes(33).left(pageSize));
        f.close();
        // The reference hash is taken after the damage, so later checks compare with the damaged
        // bytes.
        damaged = hashOf(attachedFile);
    }

    static QByteArray hashOf(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // The main file took the writes and stays writable; the attached one is as it was.
    void expectOnlyTheAttachedFileBlocked()
    {
        // Call this after a statement has met the bad page, which is what marks the file, and with
        // U still empty: the two inserts below must be its whole content.
        EXPECT_TRUE(db::SqliteBackend::isDamagedFile(attachedFile));
        EXPECT_FALSE(db::SqliteBackend::isDamagedFile(file));
        const DbError write = errorOf(connection, "INSERT INTO AUTOLOG.T (B) VALUES ('x')");
        EXPECT_EQ(write.kind(), DbErrorKind::Damaged);
        EXPECT_EQ(QFileInfo(write.filePath()), QFileInfo(attachedFile));
        connection.execute("INSERT INTO U VALUES (1)");
        connection.beginWriteTransaction(600, {});
        connection.execute("INSERT INTO U VALUES (2)");
        connection.commit();
        connection.close();
        EXPECT_EQ(hashOf(attachedFile), damaged);
        EXPECT_EQ(other.query("SELECT COUNT(*) FROM U").rows.value(0, 0).toInt(), 2);
        // The other connection has nothing attached, so this checks the main file alone.
        EXPECT_EQ(other.query("PRAGMA integrity_check").rows.value(0, 0).toString(), "ok");
    }

    QString attachedFile;
    QByteArray damaged;
};

TEST_F(SqliteAttachedFileDamageTest, AStatementOnTheAttachedFileNamesIt)
{
    const DbError scan = errorOf(connection, "SELECT SUM(LENGTH(B)) FROM AUTOLOG.T");
    EXPECT_EQ(scan.kind(), DbErrorKind::Damaged);
    EXPECT_EQ(QFileInfo(scan.filePath()), QFileInfo(attachedFile));
    expectOnlyTheAttachedFileBlocked();
}

TEST_F(SqliteAttachedFileDamageTest, AStatementOnBothFilesNamesTheDamagedOne)
{
    // The damage lies in the source, not in the table written to, and the error must name the
    // source's file.
    const DbError copy = errorOf(connection, "INSERT INTO U SELECT LENGTH(B) FROM AUTOLOG.T");
    EXPECT_EQ(copy.kind(), DbErrorKind::Damaged);
    EXPECT_EQ(QFileInfo(copy.filePath()), QFileInfo(attachedFile));
    // Rows copied before the bad page was reached are undone with the failed statement.
    EXPECT_EQ(connection.query("SELECT COUNT(*) FROM U").rows.value(0, 0).toInt(), 0);
    expectOnlyTheAttachedFileBlocked();
}
