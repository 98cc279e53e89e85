#pragma once

#include "platform/soap/contract/Descriptors.h"

namespace soap {

class XmlNode;
class ReadContext;
class WriteContext;

// Base of every message class. Members are described by the class's TypeInfo;
// the instance carries its own serialization options on top of the registered ones.
class Remotable
{
public:
    Remotable() = default;
    Remotable(Remotable&&) = default;
    Remotable& operator=(Remotable&&) = default;
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;
    virtual ~Remotable() = default;

    // Descriptor of the dynamic class.
    virtual const TypeInfo& soapTypeInfo() const = 0;

    SerializeOptions serializeOptions() const { return m_options; }
    void setSerializeOptions(SerializeOptions options) { m_options = options; }

    // Hand-written writing: append the object's element under the context's
    // current element and return true; false keeps the default writing.
    virtual bool writeElement(WriteContext& context, const QString& ns, const QString& name) const;
    // Runs after the default reading with the element the object was read from.
    virtual void afterRead(ReadContext& context, const XmlNode& element);

private:
    SerializeOptions m_options = NoOptions;
};

} // namespace soap
