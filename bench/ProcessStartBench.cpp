// The whole program process, from its start to its main window shown, on an
// existing embedded database, against a bare Qt program showing the main
// window's own controls at its size, and beside it against one showing an
// empty window of that size, all started the same way in the same run
// (offscreen).
#include "BenchmarkProgram.h"
#include "platform/ui/StartProbe.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int StartTimeoutMs = 60000;

// Runs the program once with the probe; the seconds to its line, or a negative value on failure.
double startToShown(const QString& program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(startprobe::Variable), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray output;
    while (!output.contains(startprobe::StartProbeLine)) {
        if (!process.waitForReadyRead(StartTimeoutMs)) break;
        output += process.readAllStandardOutput();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    process.waitForFinished(StartTimeoutMs);
    if (!output.contains(startprobe::StartProbeLine)) return -1;
    return seconds;
}

void measureStarts(benchmark::State& state, const QString& program)
{
    for (auto _ : state) {
        const double seconds = startToShown(program);
        if (seconds < 0) {
            state.SkipWithError("the program did not report its window");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// The program in a folder of its own (its program folder), its databases created by a first start.
struct ProgramFolder
{
    testsupport::TempFolder dir;
    QString program;

    ProgramFolder()
    {
        program = dir.filePath(QStringLiteral("pardune"));
        const QString extension = QStringLiteral("korvana_sqlite.so");
        if (!QFile::copy(QStringLiteral(KORVANA_PROGRAM), program) ||
            !QFile::copy(QStringLiteral(KORVANA_SQLITE_EXTENSION), dir.filePath(extension))) {
            std::fprintf(stderr, "cannot copy the program into %s\n", qPrintable(dir.path()));
            std::exit(1);
        }
        if (startToShown(program) < 0) {
            std::fprintf(stderr, "the program's first start failed\n");
            std::exit(1);
        }
    }
};

ProgramFolder& programFolder()
{
    static ProgramFolder folder;
    return folder;
}

void BM_BareWindowProcess(benchmark::State& state)
{
    measureStarts(state, QStringLiteral(KORVANA_BARE_WINDOW));
}

void BM_SameControlsWindowProcess(benchmark::State& state)
{
    measureStarts(state, QStringLiteral(KORVANA_SAME_CONTROLS_WINDOW));
}

void BM_ProgramProcess(benchmark::State& state)
{
    measureStarts(state, programFolder().program);
}

} // namespace

BENCHMARK(BM_BareWindowProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(bench::iterations(12));
BENCHMARK(BM_SameControlsWindowProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(bench::iterations(12));
BENCHMARK(BM_ProgramProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(bench::iterations(12));

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    programFolder();
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_ProgramProcess", "BM_SameControlsWindowProcess", "1.2x"},
                                           {"BM_ProgramProcess", "BM_BareWindowProcess", nullptr}});
}
