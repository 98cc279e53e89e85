// A SQL Server connection of a program whose folder holds no usable ODBC
// module. The child is this test program copied into a temporary folder and
// run there for the OdbcModuleChild test, so that its own folder has no
// module, or one that is no library.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const char* const ChildVariable = "KORVANA_ODBC_MODULE_CHILD";
const char* const ErrorMark = "CONNECTION-ERROR: ";

// The child's report of one failed open: whether it was a connection error, and its text.
void printOpenError(db::Connection& connection)
{
    try {
        connection.execute(QStringLiteral("SELECT 1"));
        std::printf("%sopened\n", ErrorMark);
    } catch (const db::DbError& e) {
        std::printf("%s%s %s\n", ErrorMark, e.isConnectionError() ? "connection" : "other",
                    e.text().toUtf8().replace('\n', ' ').constData());
    }
    std::fflush(stdout);
}

} // namespace

// Child: opens a SQL Server connection twice, as the program does, and prints both failures.
TEST(OdbcModuleChild, OpensASqlServerConnection)
{
    if (!qEnvironmentVariableIsSet(ChildVariable)) GTEST_SKIP() << "runs as the child of OdbcModuleMissing";
    db::Connection connection(QStringLiteral("DB"));
    connection.setConnectionString(QStringLiteral(
        "Provider=SQLOLEDB;User ID=sa;Password=x;Initial Catalog=OTEL;Data Source=127.0.0.1,1"));
    printOpenError(connection);
    EXPECT_FALSE(connection.isOpen());
    printOpenError(connection);
}

TEST(OdbcModuleMissing, TheConnectionSaysWhichFileItCouldNotLoadAndWhy)
{
    struct Case
    {
        const char* name;
        QByteArray moduleBytes; // empty: no module file at all
    };
    for (const Case& c : {Case{"missing", {}}, Case{"not a library", "not a shared object"}}) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        const QString program =
            folder.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
        if (!c.moduleBytes.isEmpty()) folder.writeFile(QStringLiteral("korvana_odbc.so"), c.moduleBytes);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.start(program, {QStringLiteral("--gtest_filter=OdbcModuleChild.OpensASqlServerConnection")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();

        QStringList errors;
        for (const QString& line : output.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String(ErrorMark))) errors << line.mid(int(qstrlen(ErrorMark)));
        ASSERT_EQ(errors.size(), 2) << output.toStdString();
        const QString expected = QStringLiteral("connection SQL Server modülü yüklenemedi: %1 Nedeni: ")
                                     .arg(folder.filePath(QStringLiteral("korvana_odbc.so")));
        EXPECT_TRUE(errors.first().startsWith(expected)) << errors.first().toStdString();
        EXPECT_GT(errors.first().size(), expected.size()) << "no reason given";
        EXPECT_EQ(errors.last(), errors.first()) << "the second open failed otherwise";
    }
}
