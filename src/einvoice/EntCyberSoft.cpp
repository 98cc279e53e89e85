/*
 * Writes a user-name security header straight to the XML output instead of through the generic
 * type-driven writer. The included contract supplies the unit's other definitions.
 */
#include "einvoice/EntCyberSoft.h"

#include "platform/soap/client/Binding.h"
#include "platform/soap/values/XmlOut.h"

#include <QUuid>

// The contract include reads both macros, so they are defined before it and removed after it.
#define SOAP_UNIT EntCyberSoft
#define SOAP_CONTRACT "einvoice/EntCyberSoft.def"
#include "platform/soap/contract/ContractDefinitions.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace EntCyberSoft {

namespace {

const QString kWsse = QStringLiteral("wsse");
const QString kWsu = QStringLiteral("wsu");

void writeTextElement(soap::XmlOut& out, const QString& ns, const QString& name, const QString& text,
                      const std::vector<soap::XmlAttribute>& attributes = {})
{
    out.startElement(ns, name);
    // Attributes must be written while the start tag is still open, before any text.
    for (const soap::XmlAttribute& a : attributes)
        out.attribute(a.ns, a.name, a.value);
    out.characters(text);
    out.endElement();
}

} // namespace

const soap::TypeInfo& WSSecHeaderMdlIsl::soapType()
{
    return soap::handWrittenType<WSSecHeaderMdlIsl, soap::SoapHeader>("WSSecHeaderMdlIsl");
}

// The namespace and name passed in are ignored, because this header has a fixed element of its
// own. The result is true in every case.
bool WSSecHeaderMdlIsl::writeElement(soap::WriteContext& context, const QString&, const QString&) const
{
    const QString secext = QString::fromUtf8(wsns::Secext);
    const QString utility = QString::fromUtf8(wsns::Utility);
    soap::XmlOut& out = context.out();
    // The Header element is already open: the prefixes go on Security.
    out.predeclare(kWsse, secext);
    // A predeclared prefix belongs to the next element started, so these calls come before
    // startElement.
    out.predeclare(kWsu, utility);
    out.startElement(secext, QStringLiteral("Security"));

    out.predeclare(kWsu, utility);
    out.startElement(secext, QStringLiteral("UsernameToken"));
    // The Id has the form "SecurityToken-{...}" with upper-case hex digits. Writing the same
    // object twice gives two different Ids.
    out.attribute(utility, QStringLiteral("Id"),
                  QStringLiteral("SecurityToken-") +
                      QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
    writeTextElement(out, secext, QStringLiteral("Username"), UserName);
    writeTextElement(out, secext, QStringLiteral("Password"), PassWord,
                     {{QString(), QStringLiteral("Type"), QString::fromUtf8(wsns::PasswordText), {}}});
    out.endElement();

    out.endElement();
    return true;
}

} // namespace EntCyberSoft
