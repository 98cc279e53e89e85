#pragma once

// A console reporter that keeps the time of every run, so that a benchmark's
// main can print the ratio of a measured run to its bare baseline at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio(const char* measured, const char* bare, const char* goal) const
    {
        const auto m = m_times.find(measured);
        const auto b = m_times.find(bare);
        if (m != m_times.end() && b != m_times.end() && b->second > 0)
            std::printf("%s / %s: %.2fx (goal: at most %s)\n", measured, bare, m->second / b->second, goal);
    }

private:
    std::map<std::string, double> m_times;
};
