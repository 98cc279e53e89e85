#pragma once

#include "platform/thread/SideThread.h"

#include <latch>

namespace ui {

// Loads fontconfig's configuration and font list on a thread of its own, from
// before the application object: where that object's construction waits for
// a display server, the loading goes on meanwhile, and the font database
// later finds it done. Nothing is started where there is no server to wait
// for (the offscreen and minimal platforms: the thread would only slow the
// construction beside it), on one processor, or without a thread to be had;
// fontconfig then loads on first use, as without it. The object ends after
// the thread.
class FontConfigLoading
{
public:
    FontConfigLoading();

    // Returns once the loading has ended; at once when none was started.
    void wait() const;

private:
    std::latch m_done{1};
    threads::SideThread m_thread; // after the latch it counts down
};

} // namespace ui
