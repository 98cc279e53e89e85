// Program start to the main window shown (first start and an existing
// database) and the button's seven writes, beside a bare window of the same size.
#include "BenchmarkProgram.h"
#include "app/Pardune.h"
#include "app/ProgramStart.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "platform/ui/Application.h"
#include "platform/ui/UiServices.h"
#include "support/TempFolder.h"

#include <QPointer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Messages would open modal dialogs: counted instead.
class CountingUiServices : public ui::UiServices
{
public:
    // The count covers the whole process and is not reset between benchmarks, so a message from an
    // earlier start is counted as well.
    int messages = 0;
    void message(ui::MessageKind, const QString&, const QString&) override { ++messages; }
    // Questions are answered with No and the inputs below with no value, as if cancelled, so no
    // benchmark waits for a user. Only message() counts.
    ui::Answer ask(const QString&, bool, const QString&) override { return ui::Answer::No; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&, bool) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseOpenFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseSaveFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

CountingUiServices& services()
{
    // A function-local static lives past the end of main, so the pointer given to the program
    // stays valid during the whole run.
    static CountingUiServices counting;
    return counting;
}

// Each start begins from the program's start state.
void resetRun()
{
    ResetProgramGlobals();
    ClearConfigCache();
}

TFPardune* startProgram(const QString& folder)
{
    // The reset has to come before the folder and the globals are set, or it could undo them.
    resetRun();
    SetProgramFolder(folder);
    SetProgramGlobals();
    TFPardune* window = CreateProgramWindows();
    // Handles the events queued by showing the window, so a start is timed up to that point and
    // not just to the creation of the objects.
    QCoreApplication::processEvents();
    return window;
}

void endProgram(TFPardune* window)
{
    // Closing may delete the window, and the QPointer then turns null. This tells whether the form
    // still has to be destroyed, and avoids deleting it twice.
    QPointer<TFPardune> open = window;
    window->close();
    // No event loop is running to carry out deleteLater(), so the pending deletions are sent by
    // hand. It is done again after DestroyForm, so that the window is gone before EndProgram.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (open) DestroyForm(open);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EndProgram();
}

void BM_BareWindow(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(480, 231);
        window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->isVisible());
    }
}

void BM_StartFirst(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass gets a new folder, so each start has to create its files. Making the folder
        // and ending the program are kept out of the timing.
        testsupport::TempFolder folder;
        state.ResumeTiming();
        TFPardune* window = startProgram(folder.path());
        state.PauseTiming();
        endProgram(window);
        state.ResumeTiming();
    }
}

void BM_StartExisting(benchmark::State& state)
{
    testsupport::TempFolder folder;
    // One untimed start and end leaves the program's files in the folder, so every timed start
    // finds them there.
    endProgram(startProgram(folder.path()));
    for (auto _ : state) {
        TFPardune* window = startProgram(folder.path());
        state.PauseTiming();
        endProgram(window);
        state.ResumeTiming();
    }
}

// The main window alone, the data module already created.
void BM_MainWindowOnly(benchmark::State& state)
{
    testsupport::TempFolder folder;
    endProgram(startProgram(folder.path()));
    // This second start stays open during the loop and provides what the program creates besides
    // the window; each pass then adds only another main window next to it.
    TFPardune* first = startProgram(folder.path());
    for (auto _ : state) {
        auto* window = CreateForm<TFPardune>();
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        DestroyForm(window);
        // The deletion is completed while the timing is paused, so it neither counts nor leaves
        // old windows to pile up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    endProgram(first);
}

void BM_SevenWrites(benchmark::State& state)
{
    testsupport::TempFolder folder;
    TFPardune* window = startProgram(folder.path());
    // The handler is called directly, without a mouse event. Window and folder stay the same, so
    // later passes write to a database that already holds the earlier writes.
    for (auto _ : state)
        window->btnEArsivClick();
    if (services().messages != 0) state.SkipWithError("the writes showed errors");
    endProgram(window);
}

} // namespace

BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartFirst)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));
BENCHMARK(BM_StartExisting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SevenWrites)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    // Points FreeTDS to a configuration path in a temporary folder, so the machine's own settings
    // are not used. The folder lives until main ends, and the variable is set before the layers
    // are registered.
    testsupport::TempFolder tds;
    qputenv("FREETDSCONF", tds.filePath(QStringLiteral("freetds.conf")).toUtf8());
    RegisterLayers();
    // The previous services are kept and put back after the run, so the application object is not
    // left with the counting ones when it is destroyed.
    ui::UiServices& before = ui::uiServices();
    ui::setUiServices(&services());
    const int result = bench::runBenchmarksWithRatios(
        argc, argv,
        {{"BM_StartFirst", "BM_BareWindow", nullptr}, {"BM_StartExisting", "BM_BareWindow", nullptr}});
    ui::setUiServices(&before);
    return result;
}
