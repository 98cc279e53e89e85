#pragma once

#include "core/data/ConnectionSettings.h"
#include "platform/soap/client/BindingSettings.h"

#include <QHash>
#include <QString>

// Registers the SOAP bindings of the service clients with the runtime; start-up
// calls it once. settingsByUnit holds the installation settings of each binding
// unit by its name ("MerozServis", "ttmesaj", "kpsPublic", "JandarmaKBS", ...); a
// unit without an entry gets the built-in namespaces and no service host.
void RegisterServiceBindings(const QHash<QString, soap::BindingSettings>& settingsByUnit);

// The installation settings of every service binding unit, by its name.
QHash<QString, soap::BindingSettings>
ServiceBindingSettings(const InstallationSettings& Installation = InstallationSettings());

// The installation settings of a binding unit from Installation.Ini, section
// Unit: key "Service Host", a key "Namespace <label>" for each namespace label
// the installation sets, and "Plain HTTP" ("LoopbackOnly", the default,
// "Never" or "Always"; any other value counts as "Never").
// Installation.Ini is read for the call, or given as read once.
soap::BindingSettings InstallationBindingSettings(const QString& Unit);
soap::BindingSettings InstallationBindingSettings(const InstallationSettings& Installation,
                                                  const QString& Unit);

// The installation settings of a tour-operator binding unit (PEGAS_ProviderUser,
// PEGAS_ProviderBookingManagement): besides those of every unit, the tour
// operator's host in its API and shared namespaces, key "Namespace Host"; the
// contract's placeholder host stays when it is empty, a "Namespace Api" or
// "Namespace Shared" key wins over it.
soap::BindingSettings PegasBindingSettings(const QString& Unit);
soap::BindingSettings PegasBindingSettings(const InstallationSettings& Installation, const QString& Unit);
