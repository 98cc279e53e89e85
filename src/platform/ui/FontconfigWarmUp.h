#pragma once

#include <latch>
#include <thread>

namespace ui {

// Starts fontconfig's own set-up (its configuration files and its caches of the
// installed fonts, the larger part of filling Qt's font database) on a thread
// of its own at once, before there is an application object, which it needs
// nothing of. Qt's font database, filled later, finds it done. With one
// processor, or no thread to be had, nothing starts ahead and Qt sets
// fontconfig up on first use. The object ends after the thread.
class FontconfigWarmUp
{
public:
    FontconfigWarmUp();
    ~FontconfigWarmUp();
    FontconfigWarmUp(const FontconfigWarmUp&) = delete;
    FontconfigWarmUp& operator=(const FontconfigWarmUp&) = delete;

    // Waits for the set-up; any thread may ask, as often as it likes.
    void wait() const;

private:
    std::latch m_done{1};
    std::thread m_thread;
};

} // namespace ui
