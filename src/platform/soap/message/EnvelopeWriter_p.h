#pragma once

#include "platform/soap/client/Binding.h"
#include "platform/soap/client/Invocation.h"

#include <QByteArray>

#include <vector>

namespace soap {
class SoapHeader;
}

namespace soap::detail {

// The request envelope of an invocation, with the outgoing headers, in the
// envelope namespace given (SOAP 1.1 or 1.2).
QByteArray writeRequest(const Binding& binding, const Invocation& call,
                        const std::vector<const SoapHeader*>& headers, const QString& envelopeNs);

} // namespace soap::detail
