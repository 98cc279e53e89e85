#include "platform/ui/FontconfigWarmUp.h"

#include <QThread>

#include <fontconfig/fontconfig.h>
#include <system_error>

namespace ui {

FontconfigWarmUp::FontconfigWarmUp()
{
    // It pays off only beside the thread that starts the application.
    if (QThread::idealThreadCount() < 2) {
        m_done.count_down();
        return;
    }
    try {
        m_thread = std::thread([this] {
            (void)FcInit();
            m_done.count_down();
        });
    } catch (const std::system_error&) {
        m_done.count_down(); // no thread to be had: Qt sets it up on first use
    }
}

FontconfigWarmUp::~FontconfigWarmUp()
{
    if (m_thread.joinable()) m_thread.join();
}

void FontconfigWarmUp::wait() const
{
    m_done.wait();
}

} // namespace ui
