#pragma once

#include "platform/soap/BindingSettings.h"

#include <QString>

namespace soap::detail {

// True for localhost, 127.0.0.0/8 and ::1.
bool isLoopbackHost(const QString& host);

// Throws TransportError (PlainHttpRefused) when address is http:// and the
// policy does not allow it; other schemes and empty addresses pass.
void checkPlainHttp(const QString& address, BindingSettings::PlainHttp policy);

} // namespace soap::detail
