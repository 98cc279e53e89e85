/*
 * Turns C++ values into XML elements on an XmlOut, choosing the form by the kind in each TypeInfo.
 * writeValue dispatches: classes go to writeObject, arrays to writeArray and plain values to
 * writeSimple, while objects and arrays call back into writeValue for their contents. An object's
 * attributes are written before its content, because XML attributes belong in the start tag. The
 * m_rpc flag sets the style throughout: it adds xsi:type, encodes arrays the SOAP way and leaves
 * member names unqualified by default. A null object, raw XML or simple value is omitted unless
 * Nillable asks for an xsi:nil element.
 */
#include "platform/soap/values/ValueWriter_p.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/client/Remotable.h"
#include "platform/soap/message/SoapNamespaces.h"
#include "platform/soap/values/XmlData.h"

namespace soap::detail {

// The stored number is a position in the enumeration table. With a count of 3, positions 0 to 2
// are accepted; the negative test must come first, because -1 cast to size_t would become a huge
// number. An entry without an XML name is written under its C++ name.
QString enumText(const TypeInfo& type, const void* storage)
{
    const int v = type.enumeration.get(storage);
    if (v < 0 || std::size_t(v) >= type.enumeration.count)
        throw ConversionError(
            QStringLiteral("value %1 is outside enumeration %2").arg(v).arg(QString::fromUtf8(type.name)));
    const EnumValueInfo& e = type.enumeration.values[v];
    return QString::fromUtf8(*e.xmlName ? e.xmlName : e.name);
}

namespace {

// The XML Schema type of an anyType value by what it holds.
const char* variantXsdType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
        return "int";
    case QMetaType::LongLong:
        return "long";
    case QMetaType::Bool:
        return "boolean";
    case QMetaType::Double:
    case QMetaType::Float:
        return "double";
    default:
        return "string";
    }
}

} // namespace

// An empty envelopeNs selects the namespace from soapEnvelopeNs().
ValueWriter::ValueWriter(XmlOut& out, const Binding& binding, bool rpc, const QString& envelopeNs)
    : m_out(out), m_binding(binding), m_types(binding.types()), m_rpc(rpc),
      m_envelopeNs(envelopeNs.isEmpty() ? soapEnvelopeNs() : envelopeNs), m_xsi(xsiNs())
{
}

QString ValueWriter::envelopeNamespace() const
{
    return m_envelopeNs;
}

// Writes the object as a plain element without calling its writeElement, so a writeElement
// override can use this without calling itself again. The element is written for holder classes
// too, and extraAttributes come before the object's own.
void ValueWriter::writeDefault(const Remotable& obj, const QString& ns, const QString& name,
                               const std::vector<XmlAttribute>& extraAttributes,
                               const QString& childNamespace)
{
    const TypeInfo& dyn = obj.soapTypeInfo();
    const ClassLayout& layout = m_types.layout(dyn);
    m_out.startElement(ns, name);
    for (const XmlAttribute& a : extraAttributes)
        m_out.attribute(a.ns, a.name, a.value);
    if (m_rpc) writeXsiType(dyn);
    writeMemberAttributes(obj, layout);
    writeMemberContent(obj, layout, childNamespace);
    m_out.endElement();
}

void ValueWriter::writeNil(const QString& ns, const QString& name)
{
    m_out.startElement(ns, name);
    m_out.attribute(m_xsi, QStringLiteral("nil"), QStringLiteral("true"));
    m_out.endElement();
}

// Finds the name to put in xsi:type or arrayType. A type with a simpleBase uses its own
// registration if it has one, otherwise the search continues with the base. Built-in simple types
// get the XML Schema namespace, and a type that is neither built in nor registered is written as
// its bare name.
QString ValueWriter::typeQName(const TypeInfo& type)
{
    if (type.simpleBase) {
        const TypeRegistration* reg = m_types.find(type);
        return reg ? m_out.qualifiedName(reg->ns, reg->xmlName) : typeQName(type.simpleBase());
    }
    if (isSimpleKind(type.kind) || type.kind == TypeKind::RawXml)
        return m_out.qualifiedName(xsdNs(), QString::fromUtf8(type.name));
    if (const TypeRegistration* reg = m_types.find(type)) return m_out.qualifiedName(reg->ns, reg->xmlName);
    return QString::fromUtf8(type.name);
}

void ValueWriter::writeXsiType(const TypeInfo& type)
{
    m_out.attribute(m_xsi, QStringLiteral("type"), typeQName(type));
}

void ValueWriter::writeSimple(const TypeInfo& type, const void* storage, const QString& ns,
                              const QString& name)
{
    m_out.startElement(ns, name);
    // An anyType value carries its type in either style: a reader cannot tell it otherwise.
    if (type.kind == TypeKind::Variant)
        m_out.attribute(m_xsi, QStringLiteral("type"),
                        m_out.qualifiedName(xsdNs(), QString::fromLatin1(variantXsdType(
                                                         *static_cast<const QVariant*>(storage)))));
    else if (m_rpc)
        writeXsiType(type);
    m_out.characters(type.scalar.toText(storage));
    m_out.endElement();
}

// With direct set, storage is the object itself; otherwise it is the field from which the object
// pointer is fetched. The flag matters only for classes. An enumeration has no null test, so its
// element is written whenever this is called.
void ValueWriter::writeValue(const TypeInfo& type, const void* storage, const QString& ns,
                             const QString& name, MemberFlags flags, const QString& itemName, bool direct)
{
    switch (type.kind) {
    case TypeKind::Class: {
        const Remotable* obj = direct ? static_cast<const Remotable*>(storage) : type.object.get(storage);
        if (obj)
            writeObject(*obj, type, ns, name);
        else if (flags & Nillable)
            writeNil(ns, name);
        return;
    }
    case TypeKind::Array:
        writeArray(type, storage, ns, name, flags, itemName);
        return;
    case TypeKind::Enum:
        m_out.startElement(ns, name);
        if (m_rpc) writeXsiType(type);
        m_out.characters(enumText(type, storage));
        m_out.endElement();
        return;
    case TypeKind::RawXml: {
        const XmlData* raw = type.raw.get(storage);
        if (!raw) {
            if (flags & Nillable) writeNil(ns, name);
            return;
        }
        m_out.startElement(ns, name);
        // No xsi:type is added for raw XML, even in RPC style: the stored attributes are written
        // back as they are, and the reader keeps all of the element's attributes there.
        for (const XmlAttribute& a : raw->attributes())
            m_out.attribute(a.ns, a.name, a.value);
        for (const XmlNode& n : raw->nodes())
            m_out.node(n);
        m_out.endElement();
        return;
    }
    default:
        if (type.scalar.isNull(storage)) {
            if (flags & Nillable) writeNil(ns, name);
            return;
        }
        writeSimple(type, storage, ns, name);
        return;
    }
}

// Outside RPC style xsi:type appears only where the reader could not infer the class. A field
// declared Animal that holds a registered Dog with a different XML type gets it; one holding an
// Animal does not.
void ValueWriter::writeObject(const Remotable& obj, const TypeInfo& declared, const QString& ns,
                              const QString& name, const std::vector<XmlAttribute>& extraAttributes)
{
    // The object may write itself and return true, which ends the work here. That call has no
    // parameter for extra attributes, so when there are some the default form is used and they are
    // not lost.
    if (extraAttributes.empty() && obj.writeElement(*this, ns, name)) return;
    const TypeInfo& dyn = obj.soapTypeInfo();
    const ClassLayout& layout = m_types.layout(dyn);
    // A holder adds no element: its members go into the one currently open. Either the class
    // layout or the single object can ask for this.
    if ((layout.options | obj.serializeOptions()) & HolderClass) {
        writeMemberAttributes(obj, layout);
        writeMemberContent(obj, layout);
        return;
    }
    m_out.startElement(ns, name);
    for (const XmlAttribute& a : extraAttributes)
        m_out.attribute(a.ns, a.name, a.value);
    // A leaf of a generator-suffix pair travels under its base's name, and a class
    // with no registration of its own as the declared type: no xsi:type.
    if (m_rpc || (&dyn != &declared && m_types.find(dyn) && !m_types.sameXmlType(dyn, declared)))
        writeXsiType(dyn);
    writeMemberAttributes(obj, layout);
    writeMemberContent(obj, layout);
    m_out.endElement();
}

// Opens and closes no element, so the caller must have started one and written no content yet,
// because attributes come first.
void ValueWriter::writeMembers(const Remotable& obj)
{
    const ClassLayout& layout = m_types.layout(obj.soapTypeInfo());
    writeMemberAttributes(obj, layout);
    writeMemberContent(obj, layout);
}

void ValueWriter::writeMemberAttributes(const Remotable& obj, const ClassLayout& layout)
{
    // The field and specified accessors take a non-const object. The cast serves only to call
    // them; the values are just read.
    auto& o = const_cast<Remotable&>(obj);
    for (int index : layout.attributeMembers) {
        const MemberLayout& m = layout.members[std::size_t(index)];
        // A member without a specified accessor counts as present; one with it is written only
        // while its flag is true.
        if (m.info->specified && !*m.info->specified(o)) continue;
        const void* field = m.info->field(o);
        if (m.type->kind == TypeKind::Enum) {
            m_out.attribute(m.ns, m.xmlName, enumText(*m.type, field));
        } else if (isSimpleKind(m.type->kind) && !m.type->scalar.isNull(field)) {
            m_out.attribute(m.ns, m.xmlName, m.type->scalar.toText(field));
        }
    }
}

void ValueWriter::writeMemberContent(const Remotable& obj, const ClassLayout& layout,
                                     const QString& childNamespace)
{
    auto& o = const_cast<Remotable&>(obj);
    // The elements follow the order of layout.members, which therefore decides the sequence on the
    // wire.
    for (const MemberLayout& m : layout.members) {
        const MemberFlags flags = m.flags;
        if (flags & Attribute) continue;
        if (m.info->specified && !*m.info->specified(o)) continue;
        const void* field = m.info->field(o);
        if (flags & Text) {
            if (m.type->kind == TypeKind::Enum)
                m_out.characters(enumText(*m.type, field));
            else if (isSimpleKind(m.type->kind) && !m.type->scalar.isNull(field))
                m_out.characters(m.type->scalar.toText(field));
            continue;
        }
        // A Ref member or one with a namespace label keeps m.ns in either style. With m.ns A and
        // childNamespace B, an ordinary member is written in B, a Ref member in A and an
        // Unqualified one in A outside RPC style. childNamespace is not passed further down, so
        // nested objects keep their own namespaces.
        const bool ownNamespace = (flags & Ref) || *m.info->nsLabel;
        QString ns = m_rpc && !ownNamespace ? QString() : m.ns;
        if (!childNamespace.isEmpty() && !ownNamespace && !(flags & Unqualified)) ns = childNamespace;
        writeValue(*m.type, field, ns, m.xmlName, flags, m.itemName);
    }
}

void ValueWriter::writeArray(const TypeInfo& type, const void* storage, const QString& ns,
                             const QString& name, MemberFlags flags, const QString& itemName)
{
    const TypeInfo& item = type.array.item();
    const std::size_t count = type.array.size(storage);
    const bool inlined = (flags & Unbounded) || (m_types.options(type) & InlineArrays);
    // Each item becomes an element with the member's own name, and an empty array leaves no trace.
    // Only Nillable is passed on: with Unbounded kept, an item that is itself an array would be
    // flattened as well.
    if (inlined) {
        for (std::size_t i = 0; i < count; ++i)
            writeValue(item, type.array.at(storage, i), ns, name, flags & Nillable, QString());
        return;
    }
    // The wrapper is written even for zero items, so an empty array stays visible to the reader.
    m_out.startElement(ns, name);
    const TypeRegistration* reg = m_types.find(type);
    QString itemNs = reg ? reg->ns : ns;
    QString itemElement = itemName;
    if (m_rpc) {
        m_out.attribute(m_xsi, QStringLiteral("type"),
                        m_out.qualifiedName(soapEncodingNs(), QStringLiteral("Array")));
        // The size is part of the type: three items give the item's type name followed by [3].
        m_out.attribute(soapEncodingNs(), QStringLiteral("arrayType"),
                        typeQName(item) + QStringLiteral("[%1]").arg(count));
        itemNs.clear();
        if (itemElement.isEmpty()) itemElement = QStringLiteral("item");
    } else {
        // The items of an unqualified member's wrapper are unqualified as well.
        if (flags & Unqualified) itemNs.clear();
        // A name given by the member wins; then comes the registered XML name of the item type,
        // and last its plain type name.
        if (itemElement.isEmpty()) {
            const TypeRegistration* itemReg = m_types.find(item);
            itemElement = itemReg ? itemReg->xmlName : QString::fromUtf8(item.name);
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        writeValue(item, type.array.at(storage, i), itemNs, itemElement, None, {});
    m_out.endElement();
}

} // namespace soap::detail
