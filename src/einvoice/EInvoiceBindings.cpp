#include "einvoice/EInvoiceBindings.h"

#include "platform/soap/RegistrationDeclaration.h"
#include "platform/soap/client/Bindings.h"

SOAP_DECLARE_REGISTRATION(EntCyberSoft)
SOAP_DECLARE_REGISTRATION(EntUyumSoft)
SOAP_DECLARE_REGISTRATION(UBLTR21)
SOAP_DECLARE_REGISTRATION(WSDLCyberSoft)
SOAP_DECLARE_REGISTRATION(WSDLCyberSoftArsiv)
SOAP_DECLARE_REGISTRATION(WSDLEDM)
SOAP_DECLARE_REGISTRATION(WSDLEdokSis1)
SOAP_DECLARE_REGISTRATION(WSDLEntegrasyon)
SOAP_DECLARE_REGISTRATION(WSDLIngBank)
SOAP_DECLARE_REGISTRATION(WSDLIzibiz)
SOAP_DECLARE_REGISTRATION(WSDLIziBizArsiv)
SOAP_DECLARE_REGISTRATION(WSDLKocSistem)
SOAP_DECLARE_REGISTRATION(WSDLKocSistemArsiv)
SOAP_DECLARE_REGISTRATION(WSDLLinkEnt)
SOAP_DECLARE_REGISTRATION(WSDLTurkKEP)
SOAP_DECLARE_REGISTRATION(WSDLUyumSoft)

void RegisterEInvoiceBindings(const QHash<QString, soap::BindingSettings>& settingsByUnit)
{
    // Each unit registers its interfaces and types on the first use of its binding.
    const auto defer = [&settingsByUnit](const QString& unit,
                                         void (*registerUnit)(const soap::BindingSettings&)) {
        soap::deferRegistration(unit, registerUnit, settingsByUnit.value(unit));
    };
    defer(QStringLiteral("EntUyumSoft"), EntUyumSoft::RegisterEntUyumSoft);
    defer(QStringLiteral("EntCyberSoft"), EntCyberSoft::RegisterEntCyberSoft);
    defer(QStringLiteral("WSDLEntegrasyon"), WSDLEntegrasyon::RegisterWSDLEntegrasyon);
    defer(QStringLiteral("UBLTR21"), UBLTR21::RegisterUBLTR21);
    defer(QStringLiteral("WSDLCyberSoft"), WSDLCyberSoft::RegisterWSDLCyberSoft);
    defer(QStringLiteral("WSDLCyberSoftArsiv"), WSDLCyberSoftArsiv::RegisterWSDLCyberSoftArsiv);
    defer(QStringLiteral("WSDLUyumSoft"), WSDLUyumSoft::RegisterWSDLUyumSoft);
    defer(QStringLiteral("WSDLIzibiz"), WSDLIzibiz::RegisterWSDLIzibiz);
    defer(QStringLiteral("WSDLIziBizArsiv"), WSDLIziBizArsiv::RegisterWSDLIziBizArsiv);
    defer(QStringLiteral("WSDLEDM"), WSDLEDM::RegisterWSDLEDM);
    defer(QStringLiteral("WSDLTurkKEP"), WSDLTurkKEP::RegisterWSDLTurkKEP);
    defer(QStringLiteral("WSDLIngBank"), WSDLIngBank::RegisterWSDLIngBank);
    defer(QStringLiteral("WSDLKocSistem"), WSDLKocSistem::RegisterWSDLKocSistem);
    defer(QStringLiteral("WSDLKocSistemArsiv"), WSDLKocSistemArsiv::RegisterWSDLKocSistemArsiv);
    defer(QStringLiteral("WSDLLinkEnt"), WSDLLinkEnt::RegisterWSDLLinkEnt);
    defer(QStringLiteral("WSDLEdokSis1"), WSDLEdokSis1::RegisterWSDLEdokSis1);
}
