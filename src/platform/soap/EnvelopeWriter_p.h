#pragma once

#include "platform/soap/Binding.h"
#include "platform/soap/Invocation.h"

#include <QByteArray>

#include <vector>

namespace soap {
class SoapHeader;
}

namespace soap::detail {

// The request envelope of an invocation, with the outgoing headers.
QByteArray writeRequest(const Binding& binding, const Invocation& call,
                        const std::vector<const SoapHeader*>& headers);

} // namespace soap::detail
