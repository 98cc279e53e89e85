/*
 * Serialises an Invocation into a request envelope: document start, prefixes, optional Header,
 * then Body. One ValueWriter carries the output, the style and the envelope namespace through all
 * the helpers, and they write straight into the same stream, so call order is element order. The
 * body is either a bare literal element or an element named after the operation with one child per
 * argument.
 */
#include "platform/soap/message/EnvelopeWriter_p.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/message/SoapHeader.h"
#include "platform/soap/message/SoapNamespaces.h"
#include "platform/soap/values/ValueWriter_p.h"
#include "platform/soap/values/XmlOut.h"

namespace soap::detail {

namespace {

// The interface's header registration overrides the type's own namespace. Types are compared by
// descriptor address, so this relies on each type having a single TypeInfo object.
QString headerNamespace(const Binding& binding, const InterfaceRegistration& iface, const TypeInfo& type)
{
    for (const HeaderRegistration& h : iface.headers)
        if (h.type == &type) return h.ns;
    const TypeRegistration* reg = binding.types().find(type);
    return reg ? reg->ns : QString();
}

void writeHeaders(ValueWriter& writer, const Binding& binding, const InterfaceRegistration& iface,
                  const std::vector<const SoapHeader*>& headers)
{
    // Without headers no Header element is written at all.
    if (headers.empty()) return;
    XmlOut& out = writer.out();
    const QString envelopeNs = writer.envelopeNamespace();
    out.startElement(envelopeNs, QStringLiteral("Header"));
    for (const SoapHeader* h : headers) {
        const TypeInfo& type = h->soapTypeInfo();
        QString name = h->headerElementName();
        if (name.isEmpty()) name = QString::fromUtf8(type.name);
        const QString ns = headerNamespace(binding, iface, type);
        // A true result means the header has written itself, so the default writing, including
        // mustUnderstand and actor, is skipped.
        if (h->writeElement(writer, ns, name)) continue;
        std::vector<XmlAttribute> extra;
        if (h->MustUnderstand)
            extra.push_back({envelopeNs, QStringLiteral("mustUnderstand"), QStringLiteral("1"), {}});
        if (!h->Actor.isEmpty()) extra.push_back({envelopeNs, QStringLiteral("actor"), h->Actor, {}});
        writer.writeObject(*h, type, ns, name, extra);
    }
    out.endElement();
}

// Writes the operation element with the arguments in declared order; op.params must have an entry
// for each argument.
void writeWrappedOrRpc(ValueWriter& writer, const InterfaceRegistration& iface,
                       const OperationRegistration& op, const Invocation& call, bool rpc)
{
    XmlOut& out = writer.out();
    out.startElement(iface.ns, op.xmlName);
    if (rpc) out.attribute(writer.envelopeNamespace(), QStringLiteral("encodingStyle"), soapEncodingNs());
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        const ParamRegistration& p = op.params[i];
        const ValueRef& arg = call.arguments[i];
        // Only document style falls back to the interface namespace. With iface.ns "urn:a" and an
        // empty p.ns, document style uses "urn:a" and rpc keeps the empty namespace.
        const QString ns = rpc ? p.ns : (p.ns.isEmpty() ? iface.ns : p.ns);
        writer.writeValue(*arg.type, arg.data, ns, p.xmlName, p.flags, p.itemName, arg.direct);
    }
    out.endElement();
}

void writeLiteral(ValueWriter& writer, const Binding& binding, const OperationRegistration& op,
                  const Invocation& call)
{
    // The size test comes first, so arguments[0] is not touched when there are no arguments.
    const bool objectOrArray =
        call.arguments.size() == 1 &&
        (call.arguments[0].type->kind == TypeKind::Class || call.arguments[0].type->kind == TypeKind::Array);
    if (!objectOrArray)
        throw ConversionError(
            QStringLiteral("operation %1 needs one object or array parameter").arg(op.xmlName));
    // An array travels as its type's element; its items take the parameter's item name,
    // else their type's XML name.
    const ValueRef& arg = call.arguments[0];
    const TypeRegistration* reg = binding.types().find(*arg.type);
    // An unregistered type goes out under its descriptor name without a namespace.
    const QString name = reg ? reg->xmlName : QString::fromUtf8(arg.type->name);
    writer.writeValue(*arg.type, arg.data, reg ? reg->ns : QString(), name, op.params[0].flags,
                      op.params[0].itemName, arg.direct);
}

} // namespace

QByteArray writeRequest(const Binding& binding, const Invocation& call,
                        const std::vector<const SoapHeader*>& headers, const QString& envelopeNs)
{
    const InterfaceRegistration& iface = *call.interface;
    const OperationRegistration& op = iface.operations[call.slot];
    const bool rpc = !(iface.options & Document);

    QByteArray bytes;
    bytes.reserve(4096);
    XmlOut out(&bytes);
    ValueWriter writer(out, binding, rpc, envelopeNs);
    out.startDocument();
    // All prefixes must be announced before Envelope is opened, since they are declared on the
    // outermost element.
    out.predeclare(QStringLiteral("soap"), envelopeNs);
    out.predeclare(QStringLiteral("xsi"), xsiNs());
    out.predeclare(QStringLiteral("xsd"), xsdNs());
    if (rpc) out.predeclare(QStringLiteral("soapenc"), soapEncodingNs());
    if (!iface.ns.isEmpty()) out.predeclare(QStringLiteral("ns1"), iface.ns);
    out.startElement(envelopeNs, QStringLiteral("Envelope"));
    writeHeaders(writer, binding, iface, headers);
    out.startElement(envelopeNs, QStringLiteral("Body"));
    // The same test as in readResponse; the two must change together, or the reply would be read
    // in another style than the request was written.
    if (!rpc && (iface.options & Literal))
        writeLiteral(writer, binding, op, call);
    else
        writeWrappedOrRpc(writer, iface, op, call, rpc);
    out.endElement();
    out.endElement();
    out.endDocument();
    return bytes;
}

} // namespace soap::detail
