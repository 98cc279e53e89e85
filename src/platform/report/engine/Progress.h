#pragma once

namespace report {

enum class ProgressKind
{
    Preparing,
    Exporting,
    Printing
};

// Told about long runs (preparing, exporting, printing): position is the
// page being done, total the page count when known (else 0). A listener can
// ask to stop; the run then ends as cancelled.
class ProgressListener
{
public:
    virtual ~ProgressListener() = default;
    virtual void progressStarted(ProgressKind) {}
    virtual void progressChanged(ProgressKind, int /*position*/, int /*total*/) {}
    virtual void progressFinished(ProgressKind) {}
    virtual bool cancelRequested() const { return false; }
};

} // namespace report
