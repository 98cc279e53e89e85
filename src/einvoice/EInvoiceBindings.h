#pragma once

#include "platform/soap/client/BindingSettings.h"

#include <QHash>
#include <QString>
#include <functional>

// Registers every SOAP unit of the e-invoice layer with the runtime once; start-up
// calls it beside RegisterServiceBindings. settingsByUnit holds the installation
// settings of each unit by its name ("EntUyumSoft", "EntCyberSoft",
// "WSDLEntegrasyon", ...); a unit without an entry gets the built-in namespaces,
// no service host and plain http on loopback only.
void RegisterEInvoiceBindings(const QHash<QString, soap::BindingSettings>& settingsByUnit);

// The installation settings of every e-invoice unit, by its name, as readSettings
// gives them for the unit's name. EDM takes Izibiz's common-types namespace
// when its own settings name none: the two services share it.
QHash<QString, soap::BindingSettings>
EInvoiceBindingSettings(const std::function<soap::BindingSettings(const QString& Unit)>& readSettings);
