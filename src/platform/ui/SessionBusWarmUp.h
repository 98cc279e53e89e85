#pragma once

#include <QString>
#include <thread>

namespace ui {

// Dials the desktop's session bus on a thread of its own, once the
// application object exists. On a platform whose windows speak to screen
// readers over that bus, the bridge dials it when the first window sets its
// first caption, and waits for the answer (without a bus, until the bus
// launcher has been looked for); that answer is then ready, or on its way.
// Nothing is started on other platforms, on one processor, or without a
// thread to be had. The object ends after the thread.
class SessionBusWarmUp
{
public:
    // platformName: the application's platform.
    explicit SessionBusWarmUp(const QString& platformName);
    ~SessionBusWarmUp();
    SessionBusWarmUp(const SessionBusWarmUp&) = delete;
    SessionBusWarmUp& operator=(const SessionBusWarmUp&) = delete;

    // Whether a platform's windows speak to screen readers over the session bus.
    static bool platformSpeaksOverTheBus(const QString& platformName);
    bool started() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

} // namespace ui
