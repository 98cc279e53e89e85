#pragma once

#include <future>

namespace ui {

// Starts fontconfig's own set-up (reading its configuration and caches) on a
// thread of its own at once, before there is an application object: the
// font database that Qt fills later finds it done. Qt needs nothing of it;
// the object ends after waiting for the thread.
class FontconfigWarmUp
{
public:
    FontconfigWarmUp();
    ~FontconfigWarmUp();
    FontconfigWarmUp(const FontconfigWarmUp&) = delete;
    FontconfigWarmUp& operator=(const FontconfigWarmUp&) = delete;

    // Waits for the set-up; any thread may ask.
    void wait() const;

private:
    std::shared_future<void> m_done;
};

} // namespace ui
