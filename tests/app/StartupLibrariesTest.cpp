// The program process up to its main window: the libraries of rarely used
// work (network, raw printing, scanning, archives, QR codes, charts) stay
// unloaded.
#include "platform/ui/StartProbe.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The loader's trace of a start of the program in its own folder (twice: the
// first start creates the databases); empty when it did not show its window.
QString startTrace(const testsupport::TempFolder& folder)
{
    // The program is started under this fixed name, so a test has to put it into the folder as
    // pardune.
    const QString program = folder.filePath(QStringLiteral("pardune"));
    QString trace;
    // Each start overwrites the trace, so the one returned is from the second start, when the
    // databases already exist.
    for (int start = 0; start < 2; ++start) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // With this variable set the program prints the probe line, which is taken as proof that
        // its window was shown. It also has to end by itself, since nothing here closes it.
        environment.insert(QString::fromLatin1(startprobe::Variable), QStringLiteral("1"));
        // Makes the dynamic loader write its library searches to standard error, which is read as
        // the trace below.
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
        process.setProcessEnvironment(environment);
        process.start(program, {});
        // A start that takes longer than a minute counts as failed. The empty trace then fails the
        // caller's libQt6Widgets check.
        if (!process.waitForFinished(60000)) return {};
        if (!process.readAllStandardOutput().contains(startprobe::StartProbeLine)) return {};
        trace = QString::fromLocal8Bit(process.readAllStandardError());
    }
    return trace;
}

// A file of the build copied into folder under its own name.
bool copyInto(const testsupport::TempFolder& folder, const QString& file)
{
    // The copy fails if the folder already holds a file of that name, and the result is then
    // false.
    return QFile::copy(file, folder.filePath(QFileInfo(file).fileName()));
}

} // namespace

TEST(StartupLibraries, TheRarelyUsedLibrariesAreNotLoadedAtStart)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANA_PROGRAM), folder.filePath(QStringLiteral("pardune"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANA_SQLITE_EXTENSION),
                            folder.filePath(QStringLiteral("korvana_sqlite.so"))));
    const QString trace = startTrace(folder);
    // An empty trace contains none of the unwanted names and would pass the loop below. A library
    // every start needs must therefore appear first.
    ASSERT_TRUE(trace.contains(QLatin1String("libQt6Widgets"))) << "no loader trace of a start";
    // The names carry no version number, so libcurl.so also matches libcurl.so.4 in the trace.
    for (const char* library : {"libcurl.so", "libcups.so", "libsane.so", "libarchive.so", "libqrencode.so"})
        EXPECT_FALSE(trace.contains(QLatin1String(library))) << library << " was loaded at start";
}

TEST(StartupLibraries, QtChartsIsNotLoadedAtStartThoughItsModuleLiesBesideTheProgram)
{
    testsupport::TempFolder folder;
    // The charts module is put beside the program, so its absence from the trace cannot come from
    // a missing file. The libraries it would bring in are checked as well as the module itself.
    for (const char* file : {KORVANA_PROGRAM, KORVANA_SQLITE_EXTENSION, KORVANA_CHARTS_MODULE})
        ASSERT_TRUE(copyInto(folder, QString::fromUtf8(file))) << file;
    const QString trace = startTrace(folder);
    ASSERT_TRUE(trace.contains(QLatin1String("libQt6Widgets"))) << "no loader trace of a start";
    for (const char* library :
         {"korvana_charts.so", "libQt6Charts.so", "libQt6OpenGL.so", "libQt6OpenGLWidgets.so"})
        EXPECT_FALSE(trace.contains(QLatin1String(library))) << library << " was loaded at start";
}

TEST(StartupLibraries, QtSqlAndPrintSupportAreNotLoadedAtStartThoughTheirModulesLieBesideTheProgram)
{
    testsupport::TempFolder folder;
    // Both modules are there to be found, as with the charts, so only a program that leaves them
    // alone until needed passes.
    for (const char* file :
         {KORVANA_PROGRAM, KORVANA_SQLITE_EXTENSION, KORVANA_ODBC_MODULE, KORVANA_PRINT_MODULE})
        ASSERT_TRUE(copyInto(folder, QString::fromUtf8(file))) << file;
    const QString trace = startTrace(folder);
    ASSERT_TRUE(trace.contains(QLatin1String("libQt6Widgets"))) << "no loader trace of a start";
    for (const char* library :
         {"korvana_odbc.so", "libQt6Sql.so", "libodbc.so", "korvana_print.so", "libQt6PrintSupport.so"})
        EXPECT_FALSE(trace.contains(QLatin1String(library))) << library << " was loaded at start";
}
