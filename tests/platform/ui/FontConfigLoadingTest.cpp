#include "platform/ui/FontConfigLoading.h"
#include "platform/ui/FontDatabaseWarmUp.h"

#include <QByteArray>
#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

// Started for a platform with a display server, not for the offscreen one:
// either way it is waited for, the warm-up after it ends, and the font
// database answers on the main thread.
TEST(FontConfigLoading, IsWaitedForAndTheWarmUpAfterItEnds)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    for (const char* named : {"xcb", "offscreen"}) {
        SCOPED_TRACE(named);
        qputenv("QT_QPA_PLATFORM", named);
        {
            const ui::FontConfigLoading loading;
            qputenv("QT_QPA_PLATFORM", platform);
            loading.wait();
            loading.wait();
            const ui::FontDatabaseWarmUp warmUp({}, &loading);
        }
        (void)QFontDatabase::families();
    }
}

} // namespace
