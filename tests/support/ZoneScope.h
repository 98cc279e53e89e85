#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace testsupport {

// The zone of the test process for a scope (Qt reads TZ at each conversion);
// the zone before it comes back at the end.
class ZoneScope
{
public:
    explicit ZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) m_old = old;
        m_hadZone = std::getenv("TZ") != nullptr;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_hadZone)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::string m_old;
    bool m_hadZone = false;
};

} // namespace testsupport
