#include "services/ServiceBindings.h"

#include "core/SDM.h"

#include "services/MerozServis.h"
#include "services/ttmesaj.h"

void RegisterServiceBindings(const QHash<QString, soap::BindingSettings>& settingsByUnit)
{
    MerozServis::RegisterMerozServis(settingsByUnit.value(QStringLiteral("MerozServis")));
    ttmesaj::Registerttmesaj(settingsByUnit.value(QStringLiteral("ttmesaj")));
}

soap::BindingSettings InstallationBindingSettings(const QString& Unit)
{
    soap::BindingSettings settings;
    settings.serviceHost = InstallationSetting(Unit, QStringLiteral("Service Host"));
    return settings;
}
