#pragma once

#include "platform/net/LoopbackHost.h"
#include "platform/soap/client/BindingSettings.h"

#include <QString>

namespace soap::detail {

using net::isLoopbackHost;

// Throws TransportError (PlainHttpRefused) when address is http:// and the
// policy does not allow it; other schemes and empty addresses pass.
void checkPlainHttp(const QString& address, BindingSettings::PlainHttp policy);

} // namespace soap::detail
