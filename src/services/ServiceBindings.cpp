/*
 * Reads the installation settings of the SOAP binding units and hands each unit to the runtime for
 * deferred registration. One table drives both halves: ServiceBindingSettings walks it to read the
 * settings into a hash by unit name, and RegisterServiceBindings walks it again to pair each
 * register function with its entry in that hash. The settings therefore have to be read first and
 * passed in. Units differ in their reader: the PEGAS ones build on the general reader and derive
 * further namespaces from a host.
 */
#include "services/ServiceBindings.h"

#include "core/data/ConnectionSettings.h"
#include "platform/soap/RegistrationDeclaration.h"
#include "platform/soap/client/Bindings.h"

// These declare the register functions that the table below points to, so the contract headers
// need not be included here.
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

namespace {

using SettingsReader = soap::BindingSettings (*)(const InstallationSettings&, const QString&);

// One row of the table; a new unit needs a row here and a registration declaration above.
struct ServiceBindingUnit
{
    // Serves as the hash key, the deferred registration's name and the section of
    // Installation.Ini, so a changed name no longer finds its settings.
    const char* name;
    void (*registerUnit)(const soap::BindingSettings&);
    // The pointer type takes the installation as well, which selects the two-argument overload of
    // each reader.
    SettingsReader readSettings;
};

// Every service binding unit, in registration order.
const ServiceBindingUnit ServiceBindingUnits[] = {
    {"MerozServis", MerozServis::RegisterMerozServis, InstallationBindingSettings},
    {"ttmesaj", ttmesaj::Registerttmesaj, InstallationBindingSettings},
    {"kpsPublic", kpsPublic::RegisterkpsPublic, InstallationBindingSettings},
    {"NavisionHotelWebService", NavisionHotelWebService::RegisterNavisionHotelWebService,
     InstallationBindingSettings},
    {"KVDCRM", KVDCRM::RegisterKVDCRM, InstallationBindingSettings},
    {"WsTamsoOtel", WsTamsoOtel::RegisterWsTamsoOtel, InstallationBindingSettings},
    {"OdeonHotel", OdeonHotel::RegisterOdeonHotel, InstallationBindingSettings},
    {"OdeonKeyDefinition", OdeonKeyDefinition::RegisterOdeonKeyDefinition, InstallationBindingSettings},
    {"JandarmaKBS", JandarmaKBS::RegisterJandarmaKBS, InstallationBindingSettings},
    {"PEGAS_ProviderUser", PEGAS_ProviderUser::RegisterPEGAS_ProviderUser, PegasBindingSettings},
    {"PEGAS_ProviderBookingManagement",
     PEGAS_ProviderBookingManagement::RegisterPEGAS_ProviderBookingManagement, PegasBindingSettings},
};

const QString NamespaceKeyPrefix = QStringLiteral("Namespace ");

// Expects trimmed text and ignores case, so "always" gives Always. A missing or blank value falls
// back to LoopbackOnly, while a misspelt one gives the strictest rule.
soap::BindingSettings::PlainHttp plainHttpRule(const QString& value)
{
    using PlainHttp = soap::BindingSettings::PlainHttp;
    if (value.isEmpty() || value.compare(QLatin1String("LoopbackOnly"), Qt::CaseInsensitive) == 0)
        return PlainHttp::LoopbackOnly;
    if (value.compare(QLatin1String("Always"), Qt::CaseInsensitive) == 0) return PlainHttp::Always;
    return PlainHttp::Never; // "Never", and a value that says nothing clear
}

} // namespace

void RegisterServiceBindings(const QHash<QString, soap::BindingSettings>& settingsByUnit)
{
    // Each unit registers its interfaces and types on the first use of its binding.
    for (const ServiceBindingUnit& unit : ServiceBindingUnits) {
        const QString name = QString::fromLatin1(unit.name);
        // value() returns default-constructed settings for a unit that has no entry, so each unit
        // in the table is registered either way.
        soap::deferRegistration(name, unit.registerUnit, settingsByUnit.value(name));
    }
}

QHash<QString, soap::BindingSettings> ServiceBindingSettings(const InstallationSettings& Installation)
{
    QHash<QString, soap::BindingSettings> settingsByUnit;
    for (const ServiceBindingUnit& unit : ServiceBindingUnits) {
        const QString name = QString::fromLatin1(unit.name);
        settingsByUnit.insert(name, unit.readSettings(Installation, name));
    }
    return settingsByUnit;
}

soap::BindingSettings InstallationBindingSettings(const QString& Unit)
{
    // Reads the installation anew on each call; for several units, pass one InstallationSettings
    // to the other overload.
    return InstallationBindingSettings(InstallationSettings(), Unit);
}

soap::BindingSettings InstallationBindingSettings(const InstallationSettings& Installation,
                                                  const QString& Unit)
{
    soap::BindingSettings settings;
    settings.serviceHost = Installation.value(Unit, QStringLiteral("Service Host"));
    settings.plainHttp = plainHttpRule(Installation.value(Unit, QStringLiteral("Plain HTTP")).trimmed());
    // The labels are not known beforehand, so the section's keys are searched for the prefix:
    // "Namespace Api" loses its first 10 characters and gives the label "Api". A blank label or
    // URI adds no entry.
    for (const QString& key : Installation.keys(Unit)) {
        if (!key.startsWith(NamespaceKeyPrefix, Qt::CaseInsensitive)) continue;
        const QString label = key.mid(NamespaceKeyPrefix.size()).trimmed();
        const QString uri = Installation.value(Unit, key).trimmed();
        if (!label.isEmpty() && !uri.isEmpty()) settings.namespaces.insert(label, uri);
    }
    return settings;
}

soap::BindingSettings PegasBindingSettings(const QString& Unit)
{
    return PegasBindingSettings(InstallationSettings(), Unit);
}

soap::BindingSettings PegasBindingSettings(const InstallationSettings& Installation, const QString& Unit)
{
    // The general reader runs first, so that explicitly set namespaces are already in the map when
    // the host is applied.
    soap::BindingSettings settings = InstallationBindingSettings(Installation, Unit);
    // The general reader has taken "Namespace Host" for a namespace with the label "Host".
    settings.namespaces.remove(QStringLiteral("Host")); // the key below, no label of the contract
    const QString host = Installation.value(Unit, QStringLiteral("Namespace Host"));
    if (!host.isEmpty()) {
        // Each label is checked by itself: with "Namespace Api" set and "Namespace Shared"
        // missing, the host goes into Shared alone.
        if (!settings.namespaces.contains(QStringLiteral("Api")))
            settings.namespaces.insert(QStringLiteral("Api"),
                                       QStringLiteral("http://%1/pegasys/api").arg(host));
        if (!settings.namespaces.contains(QStringLiteral("Shared")))
            settings.namespaces.insert(QStringLiteral("Shared"),
                                       QStringLiteral("http://%1/shared").arg(host));
    }
    return settings;
}
