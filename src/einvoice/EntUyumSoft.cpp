/*
 * Adapts a SOAP header class to the envelope: it picks namespace and element name, adds the
 * standard header attributes on writing and takes them back on reading. It also formats date-times
 * as UTC text.
 */
#include "einvoice/EntUyumSoft.h"

#include "einvoice/WsNamespaces.h"
#include "platform/soap/client/Binding.h"
#include "platform/text/WallClock.h"

#define SOAP_UNIT EntUyumSoft
#define SOAP_CONTRACT "einvoice/EntUyumSoft.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace EntUyumSoft {

namespace {

QString headerNamespace(const soap::Binding& binding, const TMndSOAPHeader& header)
{
    // The first source that yields a namespace wins: the header's own field, then the interface
    // registration, then the type registration. If none does, the result is empty.
    if (!header.SHeaderNamespace.isEmpty()) return header.SHeaderNamespace;
    const soap::TypeInfo& type = header.soapTypeInfo();
    const QString registered = binding.interfaces().headerNamespace(type);
    if (!registered.isEmpty()) return registered;
    const soap::TypeRegistration* own = binding.types().find(type);
    return own ? own->ns : QString();
}

} // namespace

bool TMndSOAPHeader::writeElement(soap::WriteContext& context, const QString& ns, const QString& name) const
{
    // Only the first namespace is remembered; one set beforehand or by an earlier write stays.
    if (SNodeNamespace.isEmpty()) SNodeNamespace = ns;
    const QString envelopeNs = context.envelopeNamespace();
    std::vector<soap::XmlAttribute> attributes;
    // There are three outcomes: MustUnderstand writes "1", AlwaysMustUnderstand alone writes "0",
    // and with neither flag the attribute is left out.
    if (MustUnderstand)
        attributes.push_back({envelopeNs, QStringLiteral("mustUnderstand"), QStringLiteral("1"), {}});
    else if (AlwaysMustUnderstand)
        attributes.push_back({envelopeNs, QStringLiteral("mustUnderstand"), QStringLiteral("0"), {}});
    if (!Actor.isEmpty()) attributes.push_back({envelopeNs, QStringLiteral("actor"), Actor, {}});
    context.writeDefault(*this, headerNamespace(context.binding(), *this),
                         SNodeName.isEmpty() ? name : SNodeName, attributes, SChildNamespace);
    return true;
}

void TMndSOAPHeader::afterRead(soap::ReadContext& context, const soap::XmlNode& element)
{
    const QString envelopeNs = context.envelopeNamespace();
    // "1" and "TRUE" give true, and other text such as "0" gives false. When an attribute is
    // absent, its field keeps the value it had.
    if (const soap::XmlAttribute* a = element.attribute(envelopeNs, QStringLiteral("mustUnderstand")))
        MustUnderstand = a->value == QLatin1String("1") ||
                         a->value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (const soap::XmlAttribute* a = element.attribute(envelopeNs, QStringLiteral("actor")))
        Actor = a->value;
}

// Where the wall clock is three hours ahead of UTC, 15:00 is written as 12:00:00Z. The format has
// no fraction, so milliseconds are dropped.
void TXSDateTimeWSE::SetAsDateTime(const QDateTime& value)
{
    // Times marked "Z" are UTC: the program's wall-clock times are converted first.
    setText(text::utcFromWallClock(value).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z'));
}

} // namespace EntUyumSoft
