#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/backends/OdbcBackend.h"
#include "support/QtWarningTrap.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// Debian's SQLite ODBC driver, by its library when found, else by its
// registered name; it reads the file name bare. A lock is given up after 300 ms.
QString sqliteOdbcString(const QString& file)
{
    const QString library = QStringLiteral(SQLITE3_ODBC_DRIVER_LIBRARY);
    return QStringLiteral("DRIVER=") +
           ConnectionString::braceQuoted(library.isEmpty() ? "SQLite3" : library) +
           QStringLiteral(";Database=") + file + QStringLiteral(";Timeout=300");
}

qlonglong rowCount(OdbcBackend& backend)
{
    return backend.query(QStringLiteral("SELECT COUNT(*) FROM T"), {}, -1).rows.row(0)[0].toLongLong();
}

} // namespace

// A connection closed inside a transaction is really closed: its work is
// rolled back and the database is free for others and for the reopened connection.
TEST(OdbcTransactionCloseTest, ClosingInsideATransactionRollsBackAndLetsOthersWrite)
{
    testsupport::TempFolder folder;
    const QString file = folder.filePath(QStringLiteral("t.db"));
    testsupport::QtWarningTrap warnings;
    OdbcBackend first(sqliteOdbcString(file), QString(), 5);
    first.open();
    first.execute(QStringLiteral("CREATE TABLE T (ID INTEGER)"), {}, -1);
    first.beginTransaction();
    first.execute(QStringLiteral("INSERT INTO T VALUES (1)"), {}, -1);
    first.close();
    EXPECT_FALSE(first.isOpen());

    OdbcBackend second(sqliteOdbcString(file), QString(), 5);
    second.open();
    EXPECT_NO_THROW(second.execute(QStringLiteral("INSERT INTO T VALUES (2)"), {}, -1));
    EXPECT_EQ(rowCount(second), 1);

    first.open();
    first.beginTransaction();
    EXPECT_NO_THROW(first.execute(QStringLiteral("INSERT INTO T VALUES (3)"), {}, -1));
    first.commit();
    EXPECT_EQ(rowCount(second), 2);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}
