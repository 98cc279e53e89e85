#pragma once

#include "platform/soap/values/XmlNode.h"

#include <QString>

#include <vector>

namespace soap {

class Binding;
class Remotable;
class XmlOut;

// What a hand-written writing sees: the output positioned inside the parent
// element, and the default writing of an object.
class WriteContext
{
public:
    virtual ~WriteContext() = default;

    virtual XmlOut& out() = 0;
    virtual const Binding& binding() const = 0;
    virtual bool rpcStyle() const = 0;
    virtual QString envelopeNamespace() const = 0;
    // Writes obj as the element ns:name by the descriptors, with extra attributes.
    // A non-empty childNamespace holds the members that are neither ref nor
    // registered with a namespace of their own.
    virtual void writeDefault(const Remotable& obj, const QString& ns, const QString& name,
                              const std::vector<XmlAttribute>& extraAttributes = {},
                              const QString& childNamespace = {}) = 0;
};

} // namespace soap
