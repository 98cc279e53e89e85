// The program killed or terminated in the middle of its work. The child is
// this test program run again for one of the ProgramChild tests, on the
// parent's program folder.
#include "ProgramFixture.h"

#include "app/TerminationSignal.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

namespace {

const char* const ChildFolderVariable = "KORVANA_CHILD_PROGRAM_FOLDER";

// The child's program folder; empty when this process is no child.
QString childFolder()
{
    return qEnvironmentVariable(ChildFolderVariable);
}

void sayReady()
{
    std::puts("CHILD-READY");
    std::fflush(stdout);
}

class Child
{
public:
    Child(const QString& folder, const char* test)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildFolderVariable), folder);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=ProgramChild.") + QString::fromLatin1(test)});
    }
    ~Child()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    bool waitUntilReady()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 120000) {
            if (output.contains("CHILD-READY")) return true;
            if (!process.waitForReadyRead(1000) && process.state() == QProcess::NotRunning) break;
            output += process.readAll();
        }
        output += process.readAll();
        return output.contains("CHILD-READY");
    }

    QProcess process;
    QByteArray output;
};

QString databaseFile(const QString& folder)
{
    return folder + QStringLiteral("/DB/KORVANA.db");
}

// The activation rows of HOTEL that hold "1".
int activatedRows(const QString& folder)
{
    db::Connection connection(QStringLiteral("Check"));
    connection.setConnectionString(db::ConnectionString::jetFile(databaseFile(folder)));
    return connection
        .query(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME='HOTEL' AND VALUESTR='1' AND "
                              "SECTIONSTR IN ('EFatura','EFaturaEnt')"))
        .rows.value(0, 0)
        .toInt();
}

} // namespace

// Child: activates again and again until it is killed.
TEST(ProgramChild, ActivatesUntilKilled)
{
    if (childFolder().isEmpty()) GTEST_SKIP() << "runs as the child of AnActivationKilledAtAnyMoment...";
    ProgramFixture program(childFolder());
    TFPardune& window = program.start();
    sayReady();
    for (;;) {
        program.execute(QStringLiteral(
            "DELETE FROM CONFIG WHERE PROGNAME='HOTEL' AND SECTIONSTR IN ('EFatura','EFaturaEnt')"));
        window.btnEArsivClick();
    }
}

// Child: runs the message loop until a signal ends it, then ends the run as the program does.
TEST(ProgramChild, RunsUntilTerminated)
{
    if (childFolder().isEmpty()) GTEST_SKIP() << "runs as the child of ATerminatedProgram...";
    ProgramFixture program(childFolder());
    TFPardune& window = program.start();
    window.btnEArsivClick();
    InstallTerminationHandler();
    sayReady();
    QCoreApplication::exec();
    program.stop();
}

TEST(ProgramUnderFaults, AnActivationKilledAtAnyMomentLeavesAllSevenRowsOrNone)
{
    testsupport::TempFolder folder;
    std::mt19937 random(44);
    std::uniform_int_distribution<int> delayMs(0, 250);
    {
        // A first start killed half-way: the next start completes it.
        Child first(folder.path(), "ActivatesUntilKilled");
        QThread::msleep(700);
        first.process.kill();
        ASSERT_TRUE(first.process.waitForFinished(30000));
    }
    for (int run = 0; run < 12; ++run) {
        Child child(folder.path(), "ActivatesUntilKilled");
        ASSERT_TRUE(child.waitUntilReady()) << child.output.toStdString();
        QThread::msleep(run == 0 ? 50 : delayMs(random));
        child.process.kill();
        ASSERT_TRUE(child.process.waitForFinished(30000));
        const int rows = activatedRows(folder.path());
        EXPECT_TRUE(rows == 0 || rows == 7) << "run " << run << ": " << rows << " of the 7 rows";
    }
}

TEST(ProgramUnderFaults, ATerminatedProgramClosesItsConnectionsAsANormalCloseDoes)
{
    testsupport::TempFolder folder;
    Child child(folder.path(), "RunsUntilTerminated");
    ASSERT_TRUE(child.waitUntilReady()) << child.output.toStdString();
    const QString wal = databaseFile(folder.path()) + QStringLiteral("-wal");
    ASSERT_TRUE(QFile::exists(wal)); // the open connection's log of the activation

    child.process.terminate(); // SIGTERM
    ASSERT_TRUE(child.process.waitForFinished(30000));
    EXPECT_EQ(child.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.process.exitCode(), 0) << child.process.readAll().toStdString();
    // Closed connections have written their log into the database and removed it.
    EXPECT_FALSE(QFile::exists(wal));
    EXPECT_EQ(activatedRows(folder.path()), 7);
}
