#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// What the FTP transfer takes from its surroundings: the unit state filled
// by every connect, the remote base folder of the running product, and the
// clock, the waits and the connection probe that tests replace.
namespace stdFtp {

struct TFtpUnitState
{
    QString Host;
    QString UserName;
    QString Password;
    QString ProgramFolder; // ends in "/"
    QString RemoteBaseFolder;
};
TFtpUnitState& UnitState();

// Installation.Ini section of the account's defaults and its password.
inline const QString InstallationSection = QStringLiteral("stdFtp");

// The folder on the server under which the program files of a product lie.
QString RemoteBaseFolder(int ModuleId, const QString& ProgramName);

// Host and account name from CONFIG "ftp params" (defaults from Installation.Ini).
QString ConfiguredHost();
QString ConfiguredUserName();
// The account password; only in Installation.Ini.
QString ConfiguredPassword();

using TClock = std::function<QDateTime()>;
// nullptr restores the system clock.
void SetClock(TClock Clock);
QDateTime Now();
// "dd_mm_yyyy__hh_mm_ss" of Now().
QString TimeStamp();

// Waits Ms milliseconds while the windows keep painting.
using TWait = std::function<void(int Ms)>;
void SetWait(TWait Wait);
void Wait(int Ms);

// Whether a connection to Host can be tried. The default: some interface
// other than loopback is up with an address, or Host is loopback.
using TInternetProbe = std::function<bool(const QString& Host)>;
void SetInternetProbe(TInternetProbe Probe);
bool DefaultInternetProbe(const QString& Host);
bool InternetVar();

} // namespace stdFtp
