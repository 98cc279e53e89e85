/*
 * Runs a benchmark program from start to exit code. Before main, a static object installs UI
 * services that end the process on an unscripted message or question. runBenchmarksWithRatios then
 * initialises the library, runs the registered benchmarks, prints the ratios and calls the
 * releases queued by atRunEnd. The smoke switch read from the environment shrinks sizes,
 * iterations and times throughout.
 */
#include "BenchmarkProgram.h"

#include "RatioReporter.h"
#include "support/UnscriptedUiServices.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

namespace {

[[noreturn]] void endWithReport(const std::string& report)
{
    std::fflush(stdout);
    std::fprintf(stderr, "benchmark ended: %s\n", report.c_str());
    std::fflush(stderr);
    // _Exit runs no static destructors or atexit handlers and need not flush streams, hence the
    // explicit flushes above.
    std::_Exit(EXIT_FAILURE);
}

struct UnscriptedUiAtStart
{
    testsupport::UnscriptedUiServices services{endWithReport};
    UnscriptedUiAtStart() { ui::setUiServices(&services); }
};

const UnscriptedUiAtStart unscriptedUi;

// A smoke run's default: one iteration of every benchmark the registration leaves to the time.
std::vector<std::function<void()>>& runEndReleases()
{
    // Built on first call, so a release can be queued whatever the order of static initialisation.
    static std::vector<std::function<void()>> releases;
    return releases;
}

char smokeMinTime[] = "--benchmark_min_time=0.000000001";

} // namespace

bool smokeRun()
{
    static const bool smoke = [] {
        const char* value = std::getenv("KORVANA_BENCH_SMOKE");
        return value && *value && std::string(value) != "0";
    }();
    return smoke;
}

int size(int full, int smoke)
{
    return smokeRun() ? smoke : full;
}

int iterations(int full)
{
    return smokeRun() ? 1 : full;
}

double seconds(double full)
{
    return smokeRun() ? 1e-9 : full;
}

void atRunEnd(std::function<void()> release)
{
    runEndReleases().push_back(std::move(release));
}

int runBenchmarksWithRatios(int argc, char** argv, std::initializer_list<BenchmarkRatio> ratios)
{
    std::vector<char*> arguments(argv, argv + argc);
    // Goes right after the program name, so a --benchmark_min_time given on the command line is
    // parsed later and wins.
    if (smokeRun()) arguments.insert(arguments.begin() + 1, smokeMinTime);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int missing = 0;
    for (const BenchmarkRatio& ratio : ratios)
        if (!reporter.printRatio(ratio.measured, ratio.bare, ratio.goal)) {
            std::printf("%s / %s: no ratio (a benchmark failed or did not run)\n", ratio.measured,
                        ratio.bare);
            ++missing;
        }
    benchmark::Shutdown();
    // Newest first: a fixture that was built on top of an earlier one is freed before it.
    for (auto release = runEndReleases().rbegin(); release != runEndReleases().rend(); ++release)
        (*release)();
    runEndReleases().clear();
    return smokeRun() && missing ? EXIT_FAILURE : EXIT_SUCCESS;
}

} // namespace bench
