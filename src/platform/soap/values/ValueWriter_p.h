/*
 * Declares the writing side of value conversion: a WriteContext that sends typed values to an
 * XmlOut. Callers can hand over a value, an object or just an object's members, and the private
 * methods produce the individual element forms. Style and envelope namespace are set at
 * construction and apply to everything written through the instance.
 */
#pragma once

#include "platform/soap/client/Binding.h"
#include "platform/soap/message/WriteContext.h"
#include "platform/soap/values/XmlOut.h"

namespace soap::detail {

// Writes values by their descriptors: objects, arrays, simple values, raw XML.
class ValueWriter : public WriteContext
{
public:
    // out and binding are kept by reference and must outlive the writer.
    ValueWriter(XmlOut& out, const Binding& binding, bool rpc, const QString& envelopeNs = {});

    XmlOut& out() override { return m_out; }
    const Binding& binding() const override { return m_binding; }
    bool rpcStyle() const override { return m_rpc; }
    QString envelopeNamespace() const override;
    void writeDefault(const Remotable& obj, const QString& ns, const QString& name,
                      const std::vector<XmlAttribute>& extraAttributes = {},
                      const QString& childNamespace = {}) override;

    // One value held at storage (or, with direct, the object itself) as element ns:name.
    void writeValue(const TypeInfo& type, const void* storage, const QString& ns, const QString& name,
                    MemberFlags flags, const QString& itemName, bool direct = false);
    // declared is the class the reader expects at this place; it is compared with obj's own class
    // to decide on xsi:type.
    void writeObject(const Remotable& obj, const TypeInfo& declared, const QString& ns, const QString& name,
                     const std::vector<XmlAttribute>& extraAttributes = {});
    // The members of obj into the current element (holder-class writing).
    void writeMembers(const Remotable& obj);

private:
    void writeNil(const QString& ns, const QString& name);
    void writeSimple(const TypeInfo& type, const void* storage, const QString& ns, const QString& name);
    void writeArray(const TypeInfo& type, const void* storage, const QString& ns, const QString& name,
                    MemberFlags flags, const QString& itemName);
    // Must run before writeMemberContent for the same element.
    void writeMemberAttributes(const Remotable& obj, const ClassLayout& layout);
    void writeMemberContent(const Remotable& obj, const ClassLayout& layout,
                            const QString& childNamespace = {});
    void writeXsiType(const TypeInfo& type);
    QString typeQName(const TypeInfo& type);

    // Elements go out as they are visited, so an exception midway leaves partial output here.
    XmlOut& m_out;
    const Binding& m_binding;
    const TypeRegistry& m_types;
    bool m_rpc;
    QString m_envelopeNs;
    QString m_xsi;
};

// Throws ConversionError when the stored position is outside the enumeration.
QString enumText(const TypeInfo& type, const void* storage);

} // namespace soap::detail
