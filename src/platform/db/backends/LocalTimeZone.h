#pragma once

namespace db {

// While TZ is unset, the C library checks /etc/localtime again on every
// local-time conversion, and a fetched result converts every date-time it
// holds. Setting TZ to ":/etc/localtime" (the same zone) once per process
// keeps those conversions in memory. Does nothing when TZ is set.
void pinLocalTimeZone();

} // namespace db
