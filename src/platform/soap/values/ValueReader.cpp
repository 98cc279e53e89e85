/*
 * Turns a parsed SOAP element tree into C++ values, choosing the conversion by the kind in each
 * TypeInfo. readValue is the central step: it follows a local href, leaves storage untouched for a
 * nil element, then converts text, fills an array or hands a class to readObject. readObject
 * creates the object, fills it through readMembers and then calls afterRead; readMembers comes
 * back to readValue for child elements, so nested data is read by recursion. Nodes are kept by
 * reference and searched by address, so the envelope and body must outlive the reader and stay
 * unmoved.
 */
#include "platform/soap/values/ValueReader_p.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/client/Remotable.h"
#include "platform/soap/message/SoapNamespaces.h"
#include "platform/soap/values/ValueText_p.h"
#include "platform/soap/values/XmlData.h"

#include <QVariant>

#include <limits>

namespace soap::detail {

namespace {

// Converts text into storage; a refused value names where it was found.
void convertText(const TypeInfo& type, void* storage, const QString& text, const QString& where)
{
    // The parser knows only the text, so the error is thrown again with the element or attribute
    // in front of its message. Exceptions of other types pass through unchanged.
    try {
        type.scalar.fromText(storage, text);
    } catch (const ConversionError& e) {
        throw ConversionError(QStringLiteral("%1: %2").arg(where, e.message()));
    }
}

// A SOAP-encoded array that is partial or sparse (offset, position) would put
// its items in the wrong places: refused.
void refuseSparseArray(const XmlNode& array)
{
    // The mere presence of the attribute refuses the array, whatever its value. readValue calls
    // this before it clears the target, so a refused array keeps its old contents.
    if (array.attribute(soapEncodingNs(), QStringLiteral("offset")))
        throw ConversionError(
            QStringLiteral("%1: partially transmitted arrays (SOAP-ENC offset) are not supported")
                .arg(array.name()));
    for (const XmlNode& item : array.children())
        if (item.isElement() && item.attribute(soapEncodingNs(), QStringLiteral("position")))
            throw ConversionError(
                QStringLiteral("%1: sparse arrays (SOAP-ENC position) are not supported").arg(array.name()));
}

} // namespace

ValueReader::ValueReader(const Binding& binding, const XmlNode& envelope, const XmlNode& body)
    : m_binding(binding), m_types(binding.types()), m_envelope(envelope), m_body(body)
{
}

// Both spellings of a true xsi:nil count, "true" and "1". The comparison is exact, and an
// attribute called nil in another namespace is passed over.
bool ValueReader::isNil(const XmlNode& element)
{
    for (const XmlAttribute& a : element.attributes())
        if (a.name == QLatin1String("nil") && a.ns == xsiNs())
            return a.value == QLatin1String("true") || a.value == QLatin1String("1");
    return false;
}

// Follows one local reference per call: href "#id1" looks up "id1" among the id attributes in the
// body. An element without such an href is returned as it is, and a reference with no matching id
// throws. The result refers into the received tree, not to a copy.
const XmlNode& ValueReader::dereference(const XmlNode& element)
{
    const XmlAttribute* href = element.attribute(QString(), QStringLiteral("href"));
    if (!href || !href->value.startsWith(QLatin1Char('#'))) return element;
    // The body is walked once, at the first local href, and messages without references never pay
    // for it. An explicit stack replaces recursion here. If an id occurs twice, the node visited
    // later replaces the earlier one.
    if (!m_idsIndexed) {
        m_idsIndexed = true;
        std::vector<const XmlNode*> stack{&m_body};
        while (!stack.empty()) {
            const XmlNode* n = stack.back();
            stack.pop_back();
            if (const XmlAttribute* id = n->attribute(QString(), QStringLiteral("id")))
                m_ids.insert(id->value, n);
            for (const XmlNode& c : n->children())
                if (c.isElement()) stack.push_back(&c);
        }
    }
    const XmlNode* target = m_ids.value(href->value.mid(1));
    if (!target) throw ConversionError(QStringLiteral("unresolved reference %1").arg(href->value));
    return *target;
}

// Picks the class to create from xsi:type. For "p:Dog" the colon is at 1, giving prefix "p" and
// local name "Dog"; without a colon the prefix is empty and the whole value is the local name. A
// type that resolveClass does not resolve falls back to the declared class instead of failing.
const TypeInfo& ValueReader::dynamicClass(const TypeInfo& declared, const XmlNode& element) const
{
    const XmlAttribute* type = element.attribute(xsiNs(), QStringLiteral("type"));
    if (!type) return declared;
    const qsizetype colon = type->value.indexOf(QLatin1Char(':'));
    const QString prefix = colon < 0 ? QString() : type->value.left(colon);
    const QString local = colon < 0 ? type->value : type->value.mid(colon + 1);
    // The prefix is declared on the element or an ancestor.
    std::vector<const XmlNode*> path;
    QString ns;
    // The path runs from the envelope down to the element, so walking it backwards meets the
    // innermost declaration first, as XML scoping requires. An element outside the envelope tree
    // leaves ns empty.
    if (findPath(m_envelope, &element, path)) {
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            if (const QString* uri = (*it)->ownNamespaceFor(prefix)) {
                ns = *uri;
                break;
            }
    }
    const TypeInfo* derived = m_types.resolveClass(ns, local, declared);
    return derived ? *derived : declared;
}

// Depth-first search by node address. On success path holds the chain from the start node to the
// target; on failure each call removes what it pushed, so path ends as it began. A copy of a node
// is not found, even with equal content.
bool ValueReader::findPath(const XmlNode& from, const XmlNode* target,
                           std::vector<const XmlNode*>& path) const
{
    path.push_back(&from);
    if (&from == target) return true;
    for (const XmlNode& c : from.children())
        if (c.isElement() && findPath(c, target, path)) return true;
    path.pop_back();
    return false;
}

// Raw XML is kept after it leaves its parents, so prefixes declared further up must travel with
// it. Without this step a child using an outer prefix could no longer be resolved.
std::vector<XmlNode> ValueReader::copyChildren(const XmlNode& element) const
{
    std::vector<XmlNode> copies = element.children();
    std::vector<const XmlNode*> path;
    if (!findPath(m_envelope, &element, path)) return copies;
    std::vector<XmlNamespaceDeclaration> inScope;
    // Goes from the element outwards and keeps the first declaration of each prefix. If the
    // element binds p to A and the envelope binds p to B, only A is kept.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        for (const XmlNamespaceDeclaration& d : (*it)->namespaceDeclarations()) {
            bool shadowed = false;
            for (const auto& s : inScope)
                shadowed = shadowed || s.prefix == d.prefix;
            if (!shadowed) inScope.push_back(d);
        }
    for (XmlNode& c : copies) {
        if (!c.isElement()) continue;
        // A prefix the child declares itself stays untouched, since its own binding overrides the
        // outer one.
        for (const auto& d : inScope)
            if (!c.ownNamespaceFor(d.prefix)) c.declareNamespace(d.prefix, d.uri);
    }
    return copies;
}

// The element must already be dereferenced. afterRead runs last, so it sees an object whose
// members have been filled.
std::unique_ptr<Remotable> ValueReader::readObject(const TypeInfo& declared, const XmlNode& element)
{
    const TypeInfo& dyn = dynamicClass(declared, element);
    std::unique_ptr<Remotable> obj(dyn.cls->create());
    readMembers(*obj, element);
    obj->afterRead(*this, element);
    return obj;
}

void ValueReader::readValue(const TypeInfo& type, void* storage, const XmlNode& original)
{
    const XmlNode& element = dereference(original);
    // Nil is tested on the referenced element, and before the array is cleared or an object
    // created, so storage keeps whatever value it had.
    if (isNil(element)) return;
    switch (type.kind) {
    case TypeKind::Class:
        type.object.set(storage, readObject(type, element));
        return;
    case TypeKind::Array: {
        refuseSparseArray(element);
        const TypeInfo& item = type.array.item();
        type.array.clear(storage);
        // The slot is appended before the item is read, so a nil item still takes its place with
        // the slot's initial value and later items keep their positions.
        for (const XmlNode& child : element.children())
            if (child.isElement()) readValue(item, type.array.append(storage), child);
        return;
    }
    case TypeKind::Enum: {
        const QString text = element.textContent().trimmed();
        for (std::size_t i = 0; i < type.enumeration.count; ++i) {
            const EnumValueInfo& e = type.enumeration.values[i];
            if (text == QString::fromUtf8(*e.xmlName ? e.xmlName : e.name)) {
                // What is stored is the position in the table, not the text; enumText uses the
                // same position when writing.
                type.enumeration.set(storage, int(i));
                return;
            }
        }
        throw ConversionError(QStringLiteral("%1: \"%2\" is not a value of %3")
                                  .arg(element.name(), text, QString::fromUtf8(type.name)));
    }
    case TypeKind::RawXml: {
        auto raw = std::make_unique<XmlData>(copyChildren(element));
        raw->setAttributes(element.attributes());
        type.raw.set(storage, std::move(raw));
        return;
    }
    case TypeKind::Variant:
        *static_cast<QVariant*>(storage) = variantOf(element);
        return;
    default:
        convertText(type, storage, element.textContent(), element.name());
        return;
    }
}

// The type prefix is dropped without being resolved: "xsd:int" has its colon at 3, so mid(4) gives
// "int", and with no colon indexOf gives -1 and mid(0) keeps it all. A missing or unlisted type
// yields the text as a string.
QVariant ValueReader::variantOf(const XmlNode& element) const
{
    // anyType: the xsi:type of a built-in simple type picks the value's type.
    const QString text = element.textContent();
    const XmlAttribute* type = element.attribute(xsiNs(), QStringLiteral("type"));
    const QString local = type ? type->value.mid(type->value.indexOf(QLatin1Char(':')) + 1) : QString();
    if (local == QLatin1String("int") || local == QLatin1String("short"))
        return QVariant(qint32(detail::textToInteger(text, std::numeric_limits<qint32>::min(),
                                                     std::numeric_limits<qint32>::max(), "int")));
    if (local == QLatin1String("long"))
        return QVariant(detail::textToInteger(text, std::numeric_limits<qint64>::min(),
                                              std::numeric_limits<qint64>::max(), "long"));
    if (local == QLatin1String("boolean")) return QVariant(detail::textToBool(text));
    if (local == QLatin1String("double") || local == QLatin1String("float"))
        return QVariant(detail::textToDouble(text));
    return QVariant(text);
}

void ValueReader::readMember(Remotable& obj, const MemberLayout& m, const XmlNode& child)
{
    void* field = m.info->field(obj);
    const XmlNode& element = dereference(child);
    if (isNil(element)) return;
    // An inlined array has no wrapper element: each matching child is one item. Two such children
    // cause two calls, and each appends to what the earlier one left.
    const bool inlined = m.type->kind == TypeKind::Array &&
                         ((m.flags & Unbounded) || (m_types.options(*m.type) & InlineArrays));
    if (inlined)
        readValue(m.type->array.item(), m.type->array.append(field), element);
    else
        readValue(*m.type, field, element);
    // Reached only after a successful read, so a nil child does not mark the member as specified.
    if (m.info->specified) *m.info->specified(obj) = true;
}

// The order is attributes, text, holder members, then child elements. The layout comes from the
// object's own class, so members of a class chosen by xsi:type are read too.
void ValueReader::readMembers(Remotable& obj, const XmlNode& element)
{
    const ClassLayout& layout = m_types.layout(obj.soapTypeInfo());
    for (int index : layout.attributeMembers) {
        const MemberLayout& m = layout.members[std::size_t(index)];
        const XmlAttribute* a =
            m.ns.isEmpty() ? element.attribute(QString(), m.xmlName) : element.attribute(m.ns, m.xmlName);
        // An attribute not found under the expected namespace is accepted by its name alone.
        if (!a) a = element.attributeByName(m.xmlName);
        if (!a) continue;
        void* field = m.info->field(obj);
        // Enumerations are matched inside readValue, which needs an element, so the attribute
        // value is wrapped in a temporary one. Its name, such as order/@state, shows up in the
        // error message.
        if (m.type->kind == TypeKind::Enum) {
            XmlNode holder = XmlNode::element({}, element.name() + QStringLiteral("/@") + m.xmlName);
            holder.append(XmlNode::text(a->value));
            readValue(*m.type, field, holder);
        } else if (isSimpleKind(m.type->kind)) {
            convertText(*m.type, field, a->value, element.name() + QStringLiteral("/@") + m.xmlName);
        }
        if (m.info->specified) *m.info->specified(obj) = true;
    }
    if (layout.textMember >= 0) {
        const MemberLayout& m = layout.members[std::size_t(layout.textMember)];
        if (isSimpleKind(m.type->kind)) {
            convertText(*m.type, m.info->field(obj), element.textContent(), element.name());
            if (m.info->specified) *m.info->specified(obj) = true;
        }
    }
    // A holder member has no element of its own; its members lie directly in this element, so it
    // is read from the same node. It is created even when none of its members are present.
    if (layout.hasHolderMembers) {
        for (const MemberLayout& m : layout.members) {
            if (m.type->kind != TypeKind::Class || !(m_types.options(*m.type) & HolderClass)) continue;
            m.type->object.set(m.info->field(obj), readObject(*m.type, element));
            if (m.info->specified) *m.info->specified(obj) = true;
        }
    }
    for (const XmlNode& child : element.children()) {
        if (!child.isElement()) continue;
        // Children are looked up by name without comparing namespaces, so their order in the
        // message does not matter.
        const auto it = layout.elementByName.constFind(child.name());
        if (it == layout.elementByName.cend()) continue; // unknown elements are ignored
        readMember(obj, layout.members[std::size_t(*it)], child);
    }
}

} // namespace soap::detail
