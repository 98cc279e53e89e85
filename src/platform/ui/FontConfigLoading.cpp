#include "platform/ui/FontConfigLoading.h"

#include <QByteArray>
#include <QtGlobal>

#include <fontconfig/fontconfig.h>

namespace ui {

namespace {

// The platform the application object will use waits for a display server.
bool platformHasAServer()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return !platform.startsWith("offscreen") && !platform.startsWith("minimal");
}

} // namespace

FontConfigLoading::FontConfigLoading()
    : m_thread(platformHasAServer() ? std::function<void()>([this] {
          (void)FcInit(); // a failure is met again, and reported, where Qt loads it
          m_done.count_down();
      })
                                    : std::function<void()>())
{
    if (!m_thread.started()) m_done.count_down(); // fontconfig loads on first use
}

void FontConfigLoading::wait() const
{
    m_done.wait();
}

} // namespace ui
