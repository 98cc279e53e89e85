#pragma once

#include <memory>

namespace report {

class PreparedReport;
class ProgressListener;
class Report;

// Prepares a report: every page of the design, its bands over their data
// sets with groups, details, aggregates and page breaks. Runs twice when a
// memo prints [TotalPages#].
class ReportEngine
{
public:
    ReportEngine(Report& report, ProgressListener* listener);
    ~ReportEngine();

    // The prepared pages; nullptr when the run was cancelled. Throws
    // ReportError when a band or object fails.
    std::unique_ptr<PreparedReport> run();

private:
    class Pass;

    Report& m_report;
    ProgressListener* m_listener;
};

} // namespace report
