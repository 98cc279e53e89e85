#pragma once

#include <QString>
#include <functional>

class TFSDM;

// Start-up of the shared data module.

// Creates the data module (FSDM) and runs its creation steps. A stop inside
// the steps ends them there without a further message; any other error is
// shown. The data module stays, set up as far as the steps went. A first
// start (no Database.Ini) creates the embedded database; a Database.Ini that
// cannot be read, or a program folder a first start cannot write, is
// reported once and ends the run.
TFSDM* CreateDataModule();

// The layer that owns the base form's solar-calendar mode sets it through
// this handler (wired at start-up); nothing happens without one.
using TSolarCalendarModeHandler = std::function<void(bool On)>;
void SetSolarCalendarModeHandler(TSolarCalendarModeHandler Handler);

// The host name and its first IPv4 address in dotted form. False and
// ErrorText set when the system gives neither.
bool GetHostNameAndIP(QString& HostName, QString& IP, QString& ErrorText);

// The hotel or company title (table OTEL) for ModuleId 1, 16 and 1024, else
// empty; an empty OTEL table gets the demo row "MEROZDEMO".
QString GetInstallationName();

// The Windows logon name stand-in: the login name of the process, at most
// 30 characters.
QString LogonUserName();
