#include "services/ServiceBindings.h"

#include "core/data/ConnectionParams.h"
#include "platform/soap/RegistrationDeclaration.h"

SOAP_DECLARE_REGISTRATION(JandarmaKBS)
SOAP_DECLARE_REGISTRATION(KVDCRM)
SOAP_DECLARE_REGISTRATION(MerozServis)
SOAP_DECLARE_REGISTRATION(NavisionHotelWebService)
SOAP_DECLARE_REGISTRATION(OdeonHotel)
SOAP_DECLARE_REGISTRATION(OdeonKeyDefinition)
SOAP_DECLARE_REGISTRATION(PEGAS_ProviderBookingManagement)
SOAP_DECLARE_REGISTRATION(PEGAS_ProviderUser)
SOAP_DECLARE_REGISTRATION(WsTamsoOtel)
SOAP_DECLARE_REGISTRATION(kpsPublic)
SOAP_DECLARE_REGISTRATION(ttmesaj)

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
    PEGAS_ProviderUser::RegisterPEGAS_ProviderUser(
        settingsByUnit.value(QStringLiteral("PEGAS_ProviderUser")));
    PEGAS_ProviderBookingManagement::RegisterPEGAS_ProviderBookingManagement(
        settingsByUnit.value(QStringLiteral("PEGAS_ProviderBookingManagement")));
}

soap::BindingSettings InstallationBindingSettings(const QString& Unit)
{
    soap::BindingSettings settings;
    settings.serviceHost = InstallationSetting(Unit, QStringLiteral("Service Host"));
    return settings;
}

soap::BindingSettings PegasBindingSettings(const QString& Unit)
{
    soap::BindingSettings settings = InstallationBindingSettings(Unit);
    const QString host = InstallationSetting(Unit, QStringLiteral("Namespace Host"));
    if (!host.isEmpty()) {
        settings.namespaces.insert(QStringLiteral("Api"), QStringLiteral("http://%1/pegasys/api").arg(host));
        settings.namespaces.insert(QStringLiteral("Shared"), QStringLiteral("http://%1/shared").arg(host));
    }
    return settings;
}
