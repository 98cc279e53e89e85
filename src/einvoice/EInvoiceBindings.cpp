#include "einvoice/EInvoiceBindings.h"

#include "einvoice/EntCyberSoft.h"
#include "einvoice/EntUyumSoft.h"
#include "einvoice/UBLTR21.h"
#include "einvoice/WSDLCyberSoft.h"
#include "einvoice/WSDLCyberSoftArsiv.h"
#include "einvoice/WSDLEDM.h"
#include "einvoice/WSDLEdokSis1.h"
#include "einvoice/WSDLEntegrasyon.h"
#include "einvoice/WSDLIngBank.h"
#include "einvoice/WSDLIzibiz.h"
#include "einvoice/WSDLIziBizArsiv.h"
#include "einvoice/WSDLKocSistem.h"
#include "einvoice/WSDLKocSistemArsiv.h"
#include "einvoice/WSDLLinkEnt.h"
#include "einvoice/WSDLTurkKEP.h"
#include "einvoice/WSDLUyumSoft.h"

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
