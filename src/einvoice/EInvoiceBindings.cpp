#include "einvoice/EInvoiceBindings.h"

#include "einvoice/EntCyberSoft.h"
#include "einvoice/EntUyumSoft.h"
#include "einvoice/UBLTR21.h"
#include "einvoice/WSDLEDM.h"
#include "einvoice/WSDLEdokSis1.h"
#include "einvoice/WSDLEntegrasyon.h"
#include "einvoice/WSDLIngBank.h"
#include "einvoice/WSDLKocSistem.h"
#include "einvoice/WSDLKocSistemArsiv.h"
#include "einvoice/WSDLLinkEnt.h"
#include "einvoice/WSDLTurkKEP.h"

void RegisterEInvoiceBindings(const QHash<QString, soap::BindingSettings>& settingsByUnit)
{
    EntUyumSoft::RegisterEntUyumSoft(settingsByUnit.value(QStringLiteral("EntUyumSoft")));
    EntCyberSoft::RegisterEntCyberSoft(settingsByUnit.value(QStringLiteral("EntCyberSoft")));
    WSDLEntegrasyon::RegisterWSDLEntegrasyon(settingsByUnit.value(QStringLiteral("WSDLEntegrasyon")));
    UBLTR21::RegisterUBLTR21(settingsByUnit.value(QStringLiteral("UBLTR21")));
    WSDLEDM::RegisterWSDLEDM(settingsByUnit.value(QStringLiteral("WSDLEDM")));
    WSDLTurkKEP::RegisterWSDLTurkKEP(settingsByUnit.value(QStringLiteral("WSDLTurkKEP")));
    WSDLIngBank::RegisterWSDLIngBank(settingsByUnit.value(QStringLiteral("WSDLIngBank")));
    WSDLKocSistem::RegisterWSDLKocSistem(settingsByUnit.value(QStringLiteral("WSDLKocSistem")));
    WSDLKocSistemArsiv::RegisterWSDLKocSistemArsiv(
        settingsByUnit.value(QStringLiteral("WSDLKocSistemArsiv")));
    WSDLLinkEnt::RegisterWSDLLinkEnt(settingsByUnit.value(QStringLiteral("WSDLLinkEnt")));
    WSDLEdokSis1::RegisterWSDLEdokSis1(settingsByUnit.value(QStringLiteral("WSDLEdokSis1")));
}
