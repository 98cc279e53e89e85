#include "platform/ui/FontConfigLoading.h"

#include <QByteArray>
#include <QThread>
#include <QtGlobal>

#include <fontconfig/fontconfig.h>
#include <system_error>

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
{
    if (platformHasAServer() && QThread::idealThreadCount() >= 2) {
        try {
            m_thread = std::thread([this] {
                (void)FcInit(); // a failure is met again, and reported, where Qt loads it
                m_done.count_down();
            });
            return;
        } catch (const std::system_error&) {
            // No thread to be had: fontconfig loads on first use.
        }
    }
    m_done.count_down();
}

FontConfigLoading::~FontConfigLoading()
{
    if (m_thread.joinable()) m_thread.join();
}

void FontConfigLoading::wait() const
{
    m_done.wait();
}

} // namespace ui
