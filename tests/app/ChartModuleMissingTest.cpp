// The chart window of a program whose folder lacks the chart module. The
// child is this test program copied alone into a temporary folder and run
// there for the ChartModuleChild test, so that its own folder has no module.
#include "ProgramFixture.h"

#include "core/desktop/FormRouter.h"
#include "platform/ui/GuardedHandler.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const char* const ChildVariable = "KORVANA_CHART_MODULE_CHILD";
const char* const MessageMark = "CHART-WINDOW-MESSAGE: ";

} // namespace

// Child: opens the chart window as a menu command does and prints the messages shown.
TEST(ChartModuleChild, OpensTheChartWindow)
{
    if (!qEnvironmentVariableIsSet(ChildVariable)) GTEST_SKIP() << "runs as the child of ChartModuleMissing";
    ProgramFixture program;
    program.start();
    QWidget* opened = nullptr;
    ui::runGuarded([&] { OpenForm(QStringLiteral("TFGrafik"), opened); });
    EXPECT_EQ(opened, nullptr);
    for (const QString& message : program.ui->messageTexts())
        std::printf("%s%s\n", MessageMark, message.toUtf8().replace('\n', ' ').constData());
    std::fflush(stdout);
}

TEST(ChartModuleMissing, TheChartWindowSaysWhichFileItCouldNotLoadAndWhy)
{
    testsupport::TempFolder folder;
    const QString program = folder.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(program, {QStringLiteral("--gtest_filter=ChartModuleChild.OpensTheChartWindow")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();

    QStringList messages;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String(MessageMark))) messages << line.mid(int(qstrlen(MessageMark)));
    ASSERT_EQ(messages.size(), 1) << output.toStdString();
    const QString expected = QStringLiteral("Grafik modülü yüklenemedi: %1 Nedeni: ")
                                 .arg(folder.filePath(QStringLiteral("korvana_charts.so")));
    EXPECT_TRUE(messages.first().startsWith(expected)) << messages.first().toStdString();
    EXPECT_GT(messages.first().size(), expected.size()) << "no reason given";
}
