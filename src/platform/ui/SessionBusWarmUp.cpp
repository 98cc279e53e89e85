#include "platform/ui/SessionBusWarmUp.h"

#include <QDBusConnection>

namespace ui {

bool SessionBusWarmUp::platformSpeaksOverTheBus(const QString& platformName)
{
    return platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland"));
}

// The connection is kept by Qt and shared with every later caller; when
// nothing was started the bridge dials the bus itself.
SessionBusWarmUp::SessionBusWarmUp(const QString& platformName)
    : m_thread(platformSpeaksOverTheBus(platformName)
                   ? std::function<void()>([] { (void)QDBusConnection::sessionBus(); })
                   : std::function<void()>())
{
}

} // namespace ui
