#include "platform/ui/SessionBusWarmUp.h"

#include <QDBusConnection>
#include <QThread>

#include <system_error>

namespace ui {

bool SessionBusWarmUp::platformSpeaksOverTheBus(const QString& platformName)
{
    return platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland"));
}

SessionBusWarmUp::SessionBusWarmUp(const QString& platformName)
{
    if (!platformSpeaksOverTheBus(platformName) || QThread::idealThreadCount() < 2) return;
    try {
        // The connection is kept by Qt and shared with every later caller.
        m_thread = std::thread([] { (void)QDBusConnection::sessionBus(); });
    } catch (const std::system_error&) {
        // No thread to be had: the bridge dials the bus itself.
    }
}

SessionBusWarmUp::~SessionBusWarmUp()
{
    if (m_thread.joinable()) m_thread.join();
}

} // namespace ui
