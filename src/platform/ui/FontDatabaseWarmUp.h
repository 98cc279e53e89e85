#pragma once

#include <QFont>
#include <QList>
#include <QThread>
#include <memory>

namespace ui {

class FontConfigLoading;

// Fills the font database on a thread of its own while start-up goes on, and,
// where another processor is free, looks up the fallback families of the
// application font and of the given fonts, which Qt keeps for every thread. The first text laid out on the
// main thread then finds both ready (a call that comes before waits for the font database). Create after the
// application object; the thread is waited for when this object ends. Given the fontconfig loading started
// before the application object, the thread waits for it first, so that fontconfig is not loaded twice.
class FontDatabaseWarmUp
{
public:
    explicit FontDatabaseWarmUp(const QList<QFont>& fonts = {}, const FontConfigLoading* loading = nullptr);
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};

} // namespace ui
