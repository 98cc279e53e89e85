/*
 * Takes a parsed response envelope apart and stores its values through the pointers held by the
 * Invocation. readResponse first locates the body, then raises a fault if there is one, then reads
 * headers, and only then the result and in-out arguments. Where the result sits depends on the
 * interface's Document and Literal options and on its return name. Structural mismatches are
 * reported as ConversionError.
 */
#include "platform/soap/message/EnvelopeReader_p.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/RemoteException.h"
#include "platform/soap/message/SoapNamespaces.h"
#include "platform/soap/values/ValueReader_p.h"

#include <cstdlib>

namespace soap::detail {

namespace {

// Both SOAP versions are accepted, whichever one the request used.
bool isEnvelopeNs(const QString& ns)
{
    return ns == soapEnvelopeNs() || ns == soap12EnvelopeNs();
}

// Returns the first direct child with this name in either envelope namespace, or null; the pointer
// refers into the envelope's tree and lives no longer than it.
const XmlNode* envelopeChild(const XmlNode& envelope, const char* name)
{
    for (const XmlNode& c : envelope.children())
        if (c.isElement() && c.name() == QLatin1String(name) && isEnvelopeNs(c.ns())) return &c;
    return nullptr;
}

const XmlNode& bodyOf(const XmlNode& envelope)
{
    if (!envelope.isElement() || envelope.name() != QLatin1String("Envelope") || !isEnvelopeNs(envelope.ns()))
        throw ConversionError(QStringLiteral("the response is not a SOAP envelope"));
    const XmlNode* body = envelopeChild(envelope, "Body");
    if (!body) throw ConversionError(QStringLiteral("the SOAP envelope has no body"));
    return *body;
}

// Only the body's first element is examined, so a Fault after another element is not taken for
// one.
const XmlNode* faultOf(const XmlNode& body)
{
    const XmlNode* first = body.firstChildElement();
    return first && first->name() == QLatin1String("Fault") && isEnvelopeNs(first->ns()) ? first : nullptr;
}

// Looks up the child, and the nested inner child if one is asked for. A missing element at either
// level gives a null QString rather than an error.
QString childText(const XmlNode& fault, const char* name, const char* inner = nullptr)
{
    const XmlNode* c = fault.childElement(QLatin1String(name));
    if (c && inner) c = c->childElement(QLatin1String(inner));
    return c ? c->textContent().trimmed() : QString();
}

// The faults declared by the interface are tried first, by registered name and namespace; after
// that any registered class with the FaultClass trait may match. Null means the detail element has
// no known class.
const TypeInfo* faultClassFor(const Binding& binding, const InterfaceRegistration& iface,
                              const XmlNode& detailChild)
{
    const TypeRegistry& types = binding.types();
    for (const TypeInfo* f : iface.faults) {
        const TypeRegistration* reg = types.find(*f);
        if (reg && reg->xmlName == detailChild.name() && reg->ns == detailChild.ns()) return f;
    }
    return types.findClassWithTrait(detailChild.ns(), detailChild.name(), FaultClass);
}

// Builds the exception from the fault element and throws it. The typed object comes from the
// detail if a class matches, else a plain RemoteException is used; both then receive the same
// code, text, actor and detail nodes.
[[noreturn]] void raiseFault(const Binding& binding, const InterfaceRegistration& iface,
                             const XmlNode& envelope, const XmlNode& body, const XmlNode& fault)
{
    // The fault's own namespace selects the layout: SOAP 1.2 nests the code in Code/Value and the
    // text in Reason/Text, while 1.1 uses the flat faultcode and faultstring.
    const bool soap12 = fault.ns() == soap12EnvelopeNs();
    const QString code = soap12 ? childText(fault, "Code", "Value") : childText(fault, "faultcode");
    const QString text = soap12 ? childText(fault, "Reason", "Text") : childText(fault, "faultstring");
    const QString actor = soap12 ? childText(fault, "Role") : childText(fault, "faultactor");
    const XmlNode* detail = fault.childElement(soap12 ? QStringLiteral("Detail") : QStringLiteral("detail"));

    ValueReader reader(binding, envelope, body);
    std::unique_ptr<RemoteException> exception;
    if (detail) {
        for (const XmlNode& c : detail->children()) {
            if (!c.isElement()) continue;
            if (const TypeInfo* type = faultClassFor(binding, iface, c)) {
                std::unique_ptr<Remotable> obj = reader.readObject(*type, c);
                // The cast checks that the registered class really is an exception. If so, obj
                // must release it before exception adopts the same object, or both would delete
                // it; if not, obj destroys it and the generic exception is used.
                if (auto* e = dynamic_cast<RemoteException*>(obj.get())) {
                    obj.release();
                    exception.reset(e);
                }
            }
            // Only the first element inside the detail decides the class; later ones survive just
            // as copied nodes.
            break;
        }
    }
    if (!exception) exception = std::make_unique<RemoteException>();
    exception->setFault(code, text, actor, detail ? reader.copyChildren(*detail) : std::vector<XmlNode>());
    exception->raise();
    // Every raise() throws; the compiler cannot see that through the virtual call.
    std::abort();
}

// Matches each header element to the interface's registrations by name and namespace, and appends
// the object read to incoming in document order. Unregistered headers are skipped silently, even
// if marked mustUnderstand.
void readHeaders(const Binding& binding, const InterfaceRegistration& iface, ValueReader& reader,
                 const XmlNode& envelope, std::vector<std::unique_ptr<Remotable>>& incoming)
{
    const XmlNode* header = envelopeChild(envelope, "Header");
    if (!header) return;
    for (const XmlNode& h : header->children()) {
        if (!h.isElement()) continue;
        for (const HeaderRegistration& reg : iface.headers) {
            // Registrations for requests only do not apply to a response.
            if (reg.use == HeaderRegistration::Use::Request) continue;
            if (reg.xmlName != h.name() || reg.ns != h.ns()) continue;
            incoming.push_back(reader.readObject(*reg.type, h));
            // One object per header element, even when several registrations would match.
            break;
        }
    }
    Q_UNUSED(binding);
}

// Finds the element that holds the return value, or null. A configured return name wins; otherwise
// the choice depends on document or rpc style.
const XmlNode* resultElement(const Binding& binding, const InterfaceRegistration& iface,
                             const OperationRegistration& op, const TypeInfo& resultType,
                             const XmlNode& response, std::size_t slot, bool rpc)
{
    const QString returnName = iface.returnNameOf(slot);
    if (!returnName.isEmpty()) return response.childElement(returnName);
    if (!rpc) {
        // Document style without a return name: a result typed as the response
        // element itself (a response wrapper class or array) is read from it;
        // otherwise the service's "<operation>Result", its first child.
        const TypeRegistration* reg = binding.types().find(resultType);
        if (reg && reg->xmlName == response.name() && reg->ns == response.ns()) return &response;
        return response.firstChildElement();
    }
    // An rpc response mixes the return value with in-out parameters, so the result is the first
    // element not named like one. With an in-out "count" and the children count, total, this
    // returns total.
    for (const XmlNode& c : response.children()) {
        if (!c.isElement()) continue;
        bool isInOut = false;
        // op.info->params and op.params describe the same parameters, so one index must fit both.
        for (std::size_t i = 0; i < op.params.size(); ++i)
            isInOut = isInOut || (op.info->params[i].inOut && op.params[i].xmlName == c.name());
        if (!isInOut) return &c;
    }
    return nullptr;
}

// Fills the in-out arguments by element name, then the result. An in-out element absent from the
// response leaves the caller's value as it was, whereas a missing result is an error unless the
// operation's return is flagged Optional.
void readWrappedResult(const Binding& binding, ValueReader& reader, const InterfaceRegistration& iface,
                       const Invocation& call, const XmlNode& response, bool rpc)
{
    const OperationRegistration& op = iface.operations[call.slot];
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        if (!op.info->params[i].inOut) continue;
        if (const XmlNode* el = response.childElement(op.params[i].xmlName))
            reader.readValue(*call.arguments[i].type, call.arguments[i].data, *el);
    }
    if (!call.result.type) return;
    const XmlNode* el = resultElement(binding, iface, op, *call.result.type, response, call.slot, rpc);
    if (el) {
        reader.readValue(*call.result.type, call.result.data, *el);
    } else if (!(op.returnFlags & Optional)) {
        const QString returnName = iface.returnNameOf(call.slot);
        throw ConversionError(
            returnName.isEmpty()
                ? QStringLiteral("the response of %1 holds no result").arg(op.xmlName)
                : QStringLiteral("the response of %1 has no element %2").arg(op.xmlName, returnName));
    }
}

} // namespace

// Anything that is not an envelope with a body counts as "no fault": bodyOf's ConversionError
// becomes false, so callers can probe any tree.
bool isFaultEnvelope(const XmlNode& envelope)
{
    try {
        return faultOf(bodyOf(envelope)) != nullptr;
    } catch (const ConversionError&) {
        return false;
    }
}

void readResponse(const Binding& binding, const Invocation& call, const XmlNode& envelope,
                  std::vector<std::unique_ptr<Remotable>>& incoming)
{
    const InterfaceRegistration& iface = *call.interface;
    const XmlNode& body = bodyOf(envelope);
    // raiseFault does not return, so on a fault neither incoming nor the result and arguments are
    // touched.
    if (const XmlNode* fault = faultOf(body)) raiseFault(binding, iface, envelope, body, *fault);

    ValueReader reader(binding, envelope, body);
    readHeaders(binding, iface, reader, envelope, incoming);

    bool hasInOut = false;
    for (std::size_t i = 0; i < call.arguments.size(); ++i)
        hasInOut = hasInOut || iface.operations[call.slot].info->params[i].inOut;
    // With nothing to fill in, the body content is not checked and may be empty; headers have
    // already been read.
    if (!call.result.type && !hasInOut) return;

    // Rpc is the default: it applies whenever the Document option is absent, and Literal has an
    // effect only together with Document.
    const bool rpc = !(iface.options & Document);
    if (!rpc && (iface.options & Literal)) {
        const TypeRegistration* reg = binding.types().find(*call.result.type);
        // The bare literal style has no wrapper element. A registered type is looked up by its XML
        // name, an unregistered one takes whatever element comes first.
        const XmlNode* el = reg ? body.childElement(reg->xmlName) : body.firstChildElement();
        if (!el)
            throw ConversionError(
                QStringLiteral("the response body has no %1 element").arg(reg ? reg->xmlName : QString()));
        reader.readValue(*call.result.type, call.result.data, *el);
        return;
    }
    const XmlNode* response = body.firstChildElement();
    if (!response) throw ConversionError(QStringLiteral("the response body is empty"));
    readWrappedResult(binding, reader, iface, call, reader.dereference(*response), rpc);
}

} // namespace soap::detail
