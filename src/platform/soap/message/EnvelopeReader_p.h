#pragma once

#include "platform/soap/client/Binding.h"
#include "platform/soap/client/Invocation.h"
#include "platform/soap/client/Remotable.h"
#include "platform/soap/values/XmlNode.h"

#include <memory>
#include <vector>

namespace soap::detail {

// True when the tree is a SOAP envelope whose body holds a fault.
bool isFaultEnvelope(const XmlNode& envelope);

// Reads the response envelope of an invocation into its result and in-out
// arguments, and the registered headers into incoming. A fault is raised as
// its registered fault class or as RemoteException.
void readResponse(const Binding& binding, const Invocation& call, const XmlNode& envelope,
                  std::vector<std::unique_ptr<Remotable>>& incoming);

} // namespace soap::detail
