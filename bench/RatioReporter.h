#pragma once

// A console reporter that keeps the time of every benchmark that did not fail
// (the median when run with --benchmark_repetitions), so that a benchmark's
// main can print the ratio of a measured benchmark to its bare baseline at the
// end. With KORVANA_BENCH_RATIOS naming a file, each ratio is also appended to
// it as a line "measured / bare<TAB>ratio<TAB>goal" (`make bench` prints them
// as one table, tools/bench-table).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !m_medians.count(name)))
                m_times[name] = run.GetAdjustedRealTime();
            if (median) m_medians.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // goal may be null when the pair has none. False when either time is missing.
    bool printRatio(const char* measured, const char* bare, const char* goal) const
    {
        const auto m = m_times.find(measured);
        const auto b = m_times.find(bare);
        if (m == m_times.end() || b == m_times.end() || b->second <= 0) return false;
        const double ratio = m->second / b->second;
        std::printf("%s / %s: %.2fx", measured, bare, ratio);
        if (goal) std::printf(" (goal: at most %s)", goal);
        std::printf("\n");
        appendToRatioFile(measured, bare, ratio, goal);
        return true;
    }

private:
    static void appendToRatioFile(const char* measured, const char* bare, double ratio, const char* goal)
    {
        const char* path = std::getenv("KORVANA_BENCH_RATIOS");
        if (!path || !*path) return;
        if (std::FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s / %s\t%.2f\t%s\n", measured, bare, ratio, goal ? goal : "");
            std::fclose(file);
        }
    }

    std::map<std::string, double> m_times;
    std::set<std::string> m_medians;
};
