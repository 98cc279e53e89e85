#include "services/ServiceBindings.h"

#include "core/SDM.h"
#include "services/JandarmaKBS.h"
#include "services/KVDCRM.h"
#include "services/MerozServis.h"
#include "services/NavisionHotelWebService.h"
#include "services/OdeonHotel.h"
#include "services/OdeonKeyDefinition.h"
#include "services/WsTamsoOtel.h"
#include "services/kpsPublic.h"
#include "services/ttmesaj.h"

void RegisterServiceBindings(const QHash<QString, soap::BindingSettings>& settingsByUnit)
{
    MerozServis::RegisterMerozServis(settingsByUnit.value(QStringLiteral("MerozServis")));
    ttmesaj::Registerttmesaj(settingsByUnit.value(QStringLiteral("ttmesaj")));
    kpsPublic::RegisterkpsPublic(settingsByUnit.value(QStringLiteral("kpsPublic")));
    NavisionHotelWebService::RegisterNavisionHotelWebService(
        settingsByUnit.value(QStringLiteral("NavisionHotelWebService")));
    KVDCRM::RegisterKVDCRM(settingsByUnit.value(QStringLiteral("KVDCRM")));
    WsTamsoOtel::RegisterWsTamsoOtel(settingsByUnit.value(QStringLiteral("WsTamsoOtel")));
    OdeonHotel::RegisterOdeonHotel(settingsByUnit.value(QStringLiteral("OdeonHotel")));
    OdeonKeyDefinition::RegisterOdeonKeyDefinition(
        settingsByUnit.value(QStringLiteral("OdeonKeyDefinition")));
    JandarmaKBS::RegisterJandarmaKBS(settingsByUnit.value(QStringLiteral("JandarmaKBS")));
}

soap::BindingSettings InstallationBindingSettings(const QString& Unit)
{
    soap::BindingSettings settings;
    settings.serviceHost = InstallationSetting(Unit, QStringLiteral("Service Host"));
    return settings;
}
