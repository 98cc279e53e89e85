#pragma once

// What every benchmark program shares. Linking it makes the unscripted UI
// double the program's UI services from its start: a message or question no
// benchmark scripted ends the program with its text instead of waiting for a
// click.
//
// With KORVANA_BENCH_SMOKE set, a run only checks that every benchmark starts,
// runs and gets its ratio: the fixtures shrink to their smoke sizes, every
// benchmark runs once without warm-up, and a missing ratio fails the program.
// Nothing is timed against a goal.
#include <benchmark/benchmark.h>
#include <functional>
#include <initializer_list>

namespace bench {

bool smokeRun();
// full, or smoke in a smoke run.
int size(int full, int smoke);
// Registration settings: a smoke run makes them one iteration and no warm-up.
int iterations(int full);
double seconds(double full);

struct BenchmarkRatio
{
    const char* measured;
    const char* bare;
    const char* goal; // "2x", or null when the pair has none
};

// Runs release when the benchmarks have run, before the application object goes.
void atRunEnd(std::function<void()> release);

// The fixture the benchmarks of a program share, made on first use and freed
// when they have run (its windows and connections go before the application).
template <class Fixture> Fixture& sharedFixture()
{
    static Fixture* fixture = nullptr;
    if (!fixture) {
        fixture = new Fixture;
        atRunEnd([] {
            delete fixture;
            fixture = nullptr;
        });
    }
    return *fixture;
}

// Runs the registered benchmarks, prints the ratios at the end and frees the
// shared fixtures. Non-zero
// when a smoke run could not get every ratio.
int runBenchmarksWithRatios(int argc, char** argv, std::initializer_list<BenchmarkRatio> ratios);

} // namespace bench
