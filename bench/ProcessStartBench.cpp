// The whole program process, from its start to its main window shown, on an
// existing embedded database, against a bare Qt program showing the main
// window's own controls at its size, and beside it against one showing an
// empty window of that size, all started the same way in the same run: on
// the X server DISPLAY names when there is one, offscreen otherwise and in a
// smoke run. The three are started in turn, round after round, so that a
// change in the machine's load falls on all of them alike; each benchmark
// then reports its own starts.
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
#include <vector>

namespace {

constexpr int StartTimeoutMs = 60000;

// A smoke run shows nothing on the display.
QString windowPlatform()
{
    return qEnvironmentVariableIsEmpty("DISPLAY") || bench::smokeRun() ? QStringLiteral("offscreen")
                                                                       : QStringLiteral("xcb");
}

// Runs the program once with the probe; the seconds to its line, or a negative value on failure.
double startToShown(const QString& program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), windowPlatform());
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

enum class Started
{
    BareWindow,
    SameControlsWindow,
    Program,
    Count
};

const int Rounds = bench::iterations(20);

// Every program's start times, from rounds in which each was started once in turn.
struct InterleavedStarts
{
    ProgramFolder folder;
    std::vector<double> seconds[int(Started::Count)];
    bool failed = false;

    InterleavedStarts()
    {
        const QString programs[] = {QStringLiteral(KORVANA_BARE_WINDOW),
                                    QStringLiteral(KORVANA_SAME_CONTROLS_WINDOW), folder.program};
        for (int round = 0; round < Rounds && !failed; ++round)
            for (int started = 0; started < int(Started::Count); ++started) {
                const double time = startToShown(programs[started]);
                failed = failed || time < 0;
                seconds[started].push_back(time);
            }
    }
};

InterleavedStarts& interleavedStarts()
{
    static InterleavedStarts starts;
    return starts;
}

void reportStarts(benchmark::State& state, Started started)
{
    const InterleavedStarts& starts = interleavedStarts();
    if (starts.failed) {
        state.SkipWithError("a program did not report its window");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state)
        state.SetIterationTime(starts.seconds[int(started)][next++]);
}

void BM_BareWindowProcess(benchmark::State& state)
{
    reportStarts(state, Started::BareWindow);
}

void BM_SameControlsWindowProcess(benchmark::State& state)
{
    reportStarts(state, Started::SameControlsWindow);
}

void BM_ProgramProcess(benchmark::State& state)
{
    reportStarts(state, Started::Program);
}

} // namespace

BENCHMARK(BM_BareWindowProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Rounds);
BENCHMARK(BM_SameControlsWindowProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Rounds);
BENCHMARK(BM_ProgramProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Rounds);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Windows shown on the %s platform.\n", qPrintable(windowPlatform()));
    interleavedStarts();
    return bench::runBenchmarksWithRatios(argc, argv,
                                          {{"BM_ProgramProcess", "BM_SameControlsWindowProcess", "1.2x"},
                                           {"BM_ProgramProcess", "BM_BareWindowProcess", nullptr}});
}
