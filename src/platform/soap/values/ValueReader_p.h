#pragma once

#include "platform/soap/client/Binding.h"
#include "platform/soap/message/ReadContext.h"
#include "platform/soap/values/XmlNode.h"

#include <QHash>
#include <QVariant>

namespace soap::detail {

// Reads values by their descriptors from a received envelope tree.
class ValueReader : public ReadContext
{
public:
    ValueReader(const Binding& binding, const XmlNode& envelope, const XmlNode& body);

    const Binding& binding() const override { return m_binding; }
    QString envelopeNamespace() const override { return m_envelope.ns(); }
    const XmlNode& envelope() const override { return m_envelope; }

    // Reads element into the storage of type (an href is followed first).
    void readValue(const TypeInfo& type, void* storage, const XmlNode& element);
    // A new object of the declared class (or the registered class xsi:type names).
    std::unique_ptr<Remotable> readObject(const TypeInfo& declared, const XmlNode& element);
    // Members of obj from the children and attributes of element.
    void readMembers(Remotable& obj, const XmlNode& element);

    const XmlNode& dereference(const XmlNode& element);
    static bool isNil(const XmlNode& element);
    // Copies of the element's children carrying every namespace declaration in scope.
    std::vector<XmlNode> copyChildren(const XmlNode& element) const;

private:
    void readMember(Remotable& obj, const struct MemberLayout& m, const XmlNode& child);
    QVariant variantOf(const XmlNode& element) const;
    const TypeInfo& dynamicClass(const TypeInfo& declared, const XmlNode& element) const;
    bool findPath(const XmlNode& from, const XmlNode* target, std::vector<const XmlNode*>& path) const;

    const Binding& m_binding;
    const TypeRegistry& m_types;
    const XmlNode& m_envelope;
    const XmlNode& m_body;
    QHash<QString, const XmlNode*> m_ids;
    bool m_idsIndexed = false;
};

} // namespace soap::detail
