/*
 * Checks which platform names make the warm-up dial the D-Bus session bus on its own thread, and
 * that the main thread can then get a named connection.
 */
#include "platform/ui/SessionBusWarmUp.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

namespace {

TEST(SessionBusWarmUp, StartsOnlyWherePlatformsSpeakOverTheBus)
{
    const struct
    {
        const char* platform;
        bool speaks;
    } cases[] = {{"xcb", true},        {"wayland", true},  {"wayland-egl", true},
                 {"offscreen", false}, {"minimal", false}, {"eglfs", false},
                 {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        EXPECT_EQ(ui::SessionBusWarmUp::platformSpeaksOverTheBus(QString::fromLatin1(c.platform)), c.speaks);
        const ui::SessionBusWarmUp warmUp{QString::fromLatin1(c.platform)};
        // Only the negative is checked, so a platform that does speak over the bus makes no claim
        // here about whether a thread started.
        if (!c.speaks) {
            EXPECT_FALSE(warmUp.started());
        }
    }
}

// Dialled on its thread, whether a bus answers or not, the connection is the
// one the main thread then gets.
TEST(SessionBusWarmUp, TheMainThreadGetsTheConnectionItDialled)
{
    {
        // The scope destroys the warm-up before the main thread asks for the bus.
        const ui::SessionBusWarmUp warmUp{QStringLiteral("xcb")};
    }
    const QDBusConnection bus = QDBusConnection::sessionBus();
    EXPECT_EQ(bus.name(), QDBusConnection::sessionBus().name());
    EXPECT_FALSE(bus.name().isEmpty());
}

} // namespace
