#pragma once

#include <QThread>
#include <memory>

namespace ui {

// Fills the font database on a thread of its own while start-up goes on, so
// that the first text laid out on the main thread finds it ready (a call that
// comes before waits for it). Create after the application object; the
// thread is waited for when this object ends.
class FontDatabaseWarmUp
{
public:
    FontDatabaseWarmUp();
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};

} // namespace ui
