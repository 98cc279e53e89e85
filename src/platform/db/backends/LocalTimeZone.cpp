/*
 * Points TZ at the system's zone file once per process, if TZ is unset and that file exists.
 */
#include "platform/db/backends/LocalTimeZone.h"

#include <QFile>
#include <mutex>
#include <time.h>

namespace db {

void pinLocalTimeZone()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet("TZ") || !QFile::exists(QStringLiteral("/etc/localtime"))) return;
        qputenv("TZ", ":/etc/localtime");
        tzset();
    });
}

} // namespace db
