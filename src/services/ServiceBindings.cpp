#include "services/ServiceBindings.h"

#include "core/data/ConnectionParams.h"
#include "platform/soap/RegistrationDeclaration.h"
#include "platform/soap/client/Bindings.h"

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
    // Each unit registers its interfaces and types on the first use of its binding.
    const auto defer = [&settingsByUnit](const QString& unit,
                                         void (*registerUnit)(const soap::BindingSettings&)) {
        soap::deferRegistration(unit, registerUnit, settingsByUnit.value(unit));
    };
    defer(QStringLiteral("MerozServis"), MerozServis::RegisterMerozServis);
    defer(QStringLiteral("ttmesaj"), ttmesaj::Registerttmesaj);
    defer(QStringLiteral("kpsPublic"), kpsPublic::RegisterkpsPublic);
    defer(QStringLiteral("NavisionHotelWebService"),
          NavisionHotelWebService::RegisterNavisionHotelWebService);
    defer(QStringLiteral("KVDCRM"), KVDCRM::RegisterKVDCRM);
    defer(QStringLiteral("WsTamsoOtel"), WsTamsoOtel::RegisterWsTamsoOtel);
    defer(QStringLiteral("OdeonHotel"), OdeonHotel::RegisterOdeonHotel);
    defer(QStringLiteral("OdeonKeyDefinition"), OdeonKeyDefinition::RegisterOdeonKeyDefinition);
    defer(QStringLiteral("JandarmaKBS"), JandarmaKBS::RegisterJandarmaKBS);
    defer(QStringLiteral("PEGAS_ProviderUser"), PEGAS_ProviderUser::RegisterPEGAS_ProviderUser);
    defer(QStringLiteral("PEGAS_ProviderBookingManagement"),
          PEGAS_ProviderBookingManagement::RegisterPEGAS_ProviderBookingManagement);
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
