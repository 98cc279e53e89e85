/*
 * Moves the work into a std::thread when it can run beside the caller.
 */
#include "platform/thread/SideThread.h"

#include <QThread>

#include <system_error>

namespace threads {

SideThread::SideThread(std::function<void()> work)
{
    if (!work || QThread::idealThreadCount() < 2) return;
    try {
        m_thread = std::thread(std::move(work));
    } catch (const std::system_error&) {
        // No thread to be had.
    }
}

SideThread::~SideThread()
{
    // Destroying a joinable std::thread would call std::terminate, so the join comes first.
    if (m_thread.joinable()) m_thread.join();
}

} // namespace threads
