#pragma once

#include "platform/soap/client/Remotable.h"

#include <QString>

namespace soap {

// Base of header classes: the SOAP header attributes mustUnderstand and actor.
class SoapHeader : public Remotable
{
public:
    bool MustUnderstand = false;
    QString Actor;

    // Element name of an outgoing header; empty writes the class name.
    virtual QString headerElementName() const { return {}; }
};

} // namespace soap
