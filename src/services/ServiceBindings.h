#pragma once

#include "platform/soap/client/BindingSettings.h"

#include <QHash>
#include <QString>

// Registers the SOAP bindings of the service clients with the runtime; start-up
// calls it once. settingsByUnit holds the installation settings of each binding
// unit by its name ("MerozServis", "ttmesaj", "kpsPublic", "JandarmaKBS", ...); a
// unit without an entry gets the built-in namespaces and no service host.
void RegisterServiceBindings(const QHash<QString, soap::BindingSettings>& settingsByUnit);

// The installation settings of a binding unit: its service host from
// Installation.Ini, section Unit, key "Service Host".
soap::BindingSettings InstallationBindingSettings(const QString& Unit);

// The installation settings of a tour-operator binding unit (PEGAS_ProviderUser,
// PEGAS_ProviderBookingManagement): besides the service host, the tour
// operator's host in its API and shared namespaces, key "Namespace Host"; the
// contract's placeholder host stays when it is empty.
soap::BindingSettings PegasBindingSettings(const QString& Unit);
