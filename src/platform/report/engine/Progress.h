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

// Tells a listener (when there is one) that a run starts, and that it ends
// when the scope is left, also by an exception.
class ProgressScope
{
public:
    ProgressScope(ProgressListener* listener, ProgressKind kind) : m_listener(listener), m_kind(kind)
    {
        if (m_listener) m_listener->progressStarted(m_kind);
    }
    ~ProgressScope()
    {
        if (m_listener) m_listener->progressFinished(m_kind);
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    ProgressListener* m_listener;
    ProgressKind m_kind;
};

} // namespace report
