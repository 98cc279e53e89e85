#include "services/ServiceBindings.h"

#include "services/MerozServis.h"
#include "services/ttmesaj.h"

void RegisterServiceBindings(const QHash<QString, soap::BindingSettings>& settingsByUnit)
{
    MerozServis::RegisterMerozServis(settingsByUnit.value(QStringLiteral("MerozServis")));
    ttmesaj::Registerttmesaj(settingsByUnit.value(QStringLiteral("ttmesaj")));
}
