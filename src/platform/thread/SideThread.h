#pragma once

#include <functional>
#include <thread>

namespace threads {

// Work run on a thread of its own beside the main thread, for start-up work
// that only pays where a second processor takes it. Nothing is started for
// empty work, on one processor, or without a thread to be had: the work is
// then left to be done where it is first needed. The object ends after the
// thread.
class SideThread
{
public:
    explicit SideThread(std::function<void()> work);
    ~SideThread();
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    bool started() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

} // namespace threads
