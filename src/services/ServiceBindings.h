#pragma once

#include "platform/soap/BindingSettings.h"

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
