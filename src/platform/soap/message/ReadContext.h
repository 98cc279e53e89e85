#pragma once

#include <QString>

namespace soap {

class Binding;
class XmlNode;

// What a hand-written reading sees after the default reading.
class ReadContext
{
public:
    virtual ~ReadContext() = default;

    virtual const Binding& binding() const = 0;
    virtual QString envelopeNamespace() const = 0;
    // The envelope the element belongs to.
    virtual const XmlNode& envelope() const = 0;
};

} // namespace soap
