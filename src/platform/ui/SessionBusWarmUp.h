#pragma once

#include "platform/thread/SideThread.h"

#include <QString>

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

    // Whether a platform's windows speak to screen readers over the session bus.
    static bool platformSpeaksOverTheBus(const QString& platformName);
    bool started() const { return m_thread.started(); }

private:
    threads::SideThread m_thread;
};

} // namespace ui
