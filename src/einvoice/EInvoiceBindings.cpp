/*
 * Ties the SOAP units of the e-invoice layer to their installation settings through one table of
 * unit names and registration functions. EInvoiceBindingSettings walks the table to collect
 * settings by unit name, and RegisterEInvoiceBindings walks it again to hand each unit, with its
 * settings, to the SOAP runtime. The hash made by the first is in the form the second takes, so
 * settings are collected before registration.
 */
#include "einvoice/EInvoiceBindings.h"

#include "platform/soap/RegistrationDeclaration.h"
#include "platform/soap/client/Bindings.h"

// The table below takes the address of each unit's registration function, so a new unit needs a
// declaration here as well as a row there.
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

namespace {

struct EInvoiceBindingUnit
{
    // Also the key into the settings hash, so it must match the name used there exactly; a
    // different spelling finds no entry.
    const char* name;
    void (*registerUnit)(const soap::BindingSettings&);
};

// Every e-invoice unit, in registration order.
const EInvoiceBindingUnit EInvoiceBindingUnits[] = {
    {"EntUyumSoft", EntUyumSoft::RegisterEntUyumSoft},
    {"EntCyberSoft", EntCyberSoft::RegisterEntCyberSoft},
    {"WSDLEntegrasyon", WSDLEntegrasyon::RegisterWSDLEntegrasyon},
    {"UBLTR21", UBLTR21::RegisterUBLTR21},
    {"WSDLCyberSoft", WSDLCyberSoft::RegisterWSDLCyberSoft},
    {"WSDLCyberSoftArsiv", WSDLCyberSoftArsiv::RegisterWSDLCyberSoftArsiv},
    {"WSDLUyumSoft", WSDLUyumSoft::RegisterWSDLUyumSoft},
    {"WSDLIzibiz", WSDLIzibiz::RegisterWSDLIzibiz},
    {"WSDLIziBizArsiv", WSDLIziBizArsiv::RegisterWSDLIziBizArsiv},
    {"WSDLEDM", WSDLEDM::RegisterWSDLEDM},
    {"WSDLTurkKEP", WSDLTurkKEP::RegisterWSDLTurkKEP},
    {"WSDLIngBank", WSDLIngBank::RegisterWSDLIngBank},
    {"WSDLKocSistem", WSDLKocSistem::RegisterWSDLKocSistem},
    {"WSDLKocSistemArsiv", WSDLKocSistemArsiv::RegisterWSDLKocSistemArsiv},
    {"WSDLLinkEnt", WSDLLinkEnt::RegisterWSDLLinkEnt},
    {"WSDLEdokSis1", WSDLEdokSis1::RegisterWSDLEdokSis1},
};

} // namespace

void RegisterEInvoiceBindings(const QHash<QString, soap::BindingSettings>& settingsByUnit)
{
    // Each unit registers its interfaces and types on the first use of its binding.
    for (const EInvoiceBindingUnit& unit : EInvoiceBindingUnits) {
        const QString name = QString::fromLatin1(unit.name);
        // Only the function and its settings are handed over here; the unit's own registration
        // runs later. value() returns default settings for a unit that has no entry.
        soap::deferRegistration(name, unit.registerUnit, settingsByUnit.value(name));
    }
}

QHash<QString, soap::BindingSettings>
EInvoiceBindingSettings(const std::function<soap::BindingSettings(const QString& Unit)>& readSettings)
{
    QHash<QString, soap::BindingSettings> settingsByUnit;
    for (const EInvoiceBindingUnit& unit : EInvoiceBindingUnits) {
        const QString name = QString::fromLatin1(unit.name);
        // Each unit gets an entry, even when readSettings returns nothing but defaults for it.
        settingsByUnit.insert(name, readSettings(name));
    }
    const QString common = QStringLiteral("Common");
    const QString izibizCommon = settingsByUnit.value(QStringLiteral("WSDLIzibiz")).namespaces.value(common);
    // operator[] gives a reference, so the insert below changes the stored settings and not a
    // copy. The loop has already created this entry.
    QHash<QString, QString>& edm = settingsByUnit[QStringLiteral("WSDLEDM")].namespaces;
    // If WSDLIzibiz has "urn:a" under Common and WSDLEDM has no such key, WSDLEDM gets "urn:a". A
    // key that WSDLEDM already has stays as it is, even with an empty value.
    if (!izibizCommon.isEmpty() && !edm.contains(common)) edm.insert(common, izibizCommon);
    return settingsByUnit;
}
