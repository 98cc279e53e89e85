#include "einvoice/EInvoiceBindings.h"

#include "platform/soap/RegistrationDeclaration.h"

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
    EntUyumSoft::RegisterEntUyumSoft(settingsByUnit.value(QStringLiteral("EntUyumSoft")));
    EntCyberSoft::RegisterEntCyberSoft(settingsByUnit.value(QStringLiteral("EntCyberSoft")));
    WSDLEntegrasyon::RegisterWSDLEntegrasyon(settingsByUnit.value(QStringLiteral("WSDLEntegrasyon")));
    UBLTR21::RegisterUBLTR21(settingsByUnit.value(QStringLiteral("UBLTR21")));
    WSDLCyberSoft::RegisterWSDLCyberSoft(settingsByUnit.value(QStringLiteral("WSDLCyberSoft")));
    WSDLCyberSoftArsiv::RegisterWSDLCyberSoftArsiv(settingsByUnit.value(QStringLiteral("WSDLCyberSoftArsiv")));
    WSDLUyumSoft::RegisterWSDLUyumSoft(settingsByUnit.value(QStringLiteral("WSDLUyumSoft")));
    WSDLIzibiz::RegisterWSDLIzibiz(settingsByUnit.value(QStringLiteral("WSDLIzibiz")));
    WSDLIziBizArsiv::RegisterWSDLIziBizArsiv(settingsByUnit.value(QStringLiteral("WSDLIziBizArsiv")));
    WSDLEDM::RegisterWSDLEDM(settingsByUnit.value(QStringLiteral("WSDLEDM")));
    WSDLTurkKEP::RegisterWSDLTurkKEP(settingsByUnit.value(QStringLiteral("WSDLTurkKEP")));
    WSDLIngBank::RegisterWSDLIngBank(settingsByUnit.value(QStringLiteral("WSDLIngBank")));
    WSDLKocSistem::RegisterWSDLKocSistem(settingsByUnit.value(QStringLiteral("WSDLKocSistem")));
    WSDLKocSistemArsiv::RegisterWSDLKocSistemArsiv(
        settingsByUnit.value(QStringLiteral("WSDLKocSistemArsiv")));
    WSDLLinkEnt::RegisterWSDLLinkEnt(settingsByUnit.value(QStringLiteral("WSDLLinkEnt")));
    WSDLEdokSis1::RegisterWSDLEdokSis1(settingsByUnit.value(QStringLiteral("WSDLEdokSis1")));
}
