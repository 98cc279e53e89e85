/*
 * Default serialization hooks, which a message class overrides only where needed.
 */
#include "platform/soap/client/Remotable.h"

namespace soap {

bool Remotable::writeElement(WriteContext&, const QString&, const QString&) const
{
    return false;
}

void Remotable::afterRead(ReadContext&, const XmlNode&) {}

} // namespace soap
