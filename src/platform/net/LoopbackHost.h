#pragma once

#include <QString>

namespace net {

// True for localhost, 127.0.0.0/8 and ::1.
bool isLoopbackHost(const QString& host);

// Whether address is plain http:// to a host other than this computer: the
// address a key or a password must not travel to.
bool isPlainHttpOffThisComputer(const QString& address);

} // namespace net
