#pragma once

#include <QApplication>

#include <functional>

namespace ui {

// The program's application object: notify swallows SilentAbort and shows any
// other exception through the UI services; the window that raised it stays open.
// It is the last resort: handlers connected to Qt's signals are guarded
// (GuardedHandler.h), since an exception that unwinds through Qt leaks.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an exception that escaped an event handler (not SilentAbort).
    static void showException(const std::exception& e);
    // A later layer's own presentation of some exceptions: true when it showed e.
    static void setExceptionPresenter(std::function<bool(const std::exception&)> presenter);
};

// Ends the run: every open modal loop ends (its window is rejected, or hidden
// when it refuses), then the event loop quits. Works before the event loop
// runs: main does not start it once the run was ended.
void terminateApplication();
bool applicationTerminated();
// Called in place of quitting the event loop (tests); empty restores.
void setTerminateHook(std::function<void()> hook);
// Forgets an earlier termination (tests running several starts).
void resetTermination();

} // namespace ui
