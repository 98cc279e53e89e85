/*
 * Answers what the FTP transfer asks of its surroundings: where to connect, which remote folder
 * belongs to the running product, what time it is and whether a network seems usable. The clock,
 * the wait and the probe are std::function objects that stay empty until a setter fills them; the
 * public calls use the replacement if there is one and the built-in behaviour otherwise. They and
 * the shared unit state are plain globals without locking.
 */
#include "services/ftp/FtpEnvironment.h"

#include "core/data/Config.h"
#include "core/data/ConnectionSettings.h"
#include "core/state/ProgramGlobals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

namespace stdFtp {

namespace {

const QString ConfigSection = QStringLiteral("ftp params");

struct TBaseFolderRow
{
    int ModuleId;
    const char* Folder;
};
// Remote base folders by module id; other ids use the program name itself.
constexpr TBaseFolderRow BaseFolders[] = {
    {1, "DevoridI4/"},    {4, "Belvan/Belvan/"},   {8, "Belvan/Belvan/"},
    {16, "QNVv4/QNVv4/"}, {128, "Dravik/Dravik/"},
};
// Tested last: this program name wins over the module id.
const QString TechnicalProgram = QStringLiteral("TEKNIK");
const QString TechnicalFolder = QStringLiteral("Omsula/Omsula/");

TClock clock;
TWait wait;
TInternetProbe probe;

// At least one round of events runs, even for 0 ms. User input stays in the queue, so a click
// takes effect only after the wait. With an idle queue, 25 ms gives sleeps of about 10, 10 and 5
// ms.
void paintingWait(int ms)
{
    const QDeadlineTimer deadline(ms);
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        if (!deadline.hasExpired()) QThread::msleep(qMin<qint64>(10, deadline.remainingTime()));
    } while (!deadline.hasExpired());
}

} // namespace

TFtpUnitState& UnitState()
{
    static TFtpUnitState state;
    return state;
}

QString RemoteBaseFolder(int ModuleId, const QString& ProgramName)
{
    // The name is tested before the table, so "TEKNIK" with id 4 gives "Omsula/Omsula/" and not
    // "Belvan/Belvan/".
    if (ProgramName == TechnicalProgram) return TechnicalFolder;
    for (const TBaseFolderRow& row : BaseFolders)
        if (row.ModuleId == ModuleId) return QString::fromUtf8(row.Folder);
    return ProgramName;
}

QString ConfiguredHost()
{
    return ReadConfig(ConfigSection, QStringLiteral("host II"),
                      InstallationSetting(InstallationSection, QStringLiteral("Host")));
}

QString ConfiguredUserName()
{
    return ReadConfig(ConfigSection, QStringLiteral("username II"),
                      InstallationSetting(InstallationSection, QStringLiteral("User Name")));
}

QString ConfiguredPassword()
{
    return InstallationSetting(InstallationSection, QStringLiteral("Password"));
}

void SetClock(TClock Clock)
{
    clock = std::move(Clock);
}

QDateTime Now()
{
    return clock ? clock() : QDateTime::currentDateTime();
}

QString TimeStamp()
{
    return Now().toString(QStringLiteral("dd_MM_yyyy__HH_mm_ss"));
}

void SetWait(TWait Wait)
{
    wait = std::move(Wait);
}

void Wait(int Ms)
{
    if (wait)
        wait(Ms);
    else
        paintingWait(Ms);
}

void SetInternetProbe(TInternetProbe Probe)
{
    probe = std::move(Probe);
}

namespace {

// An IPv4 address in any form the socket library reads (dotted, shortened,
// octal, hexadecimal) within 127.0.0.0/8.
bool IsLoopbackAddress(const QString& Name)
{
    const QByteArray text = Name.toLatin1();
    in_addr address{};
    // inet_aton accepts an address followed by white space and other text, so such names are
    // refused beforehand.
    if (text.isEmpty() || text.contains(' ') || text.contains('\t') ||
        inet_aton(text.constData(), &address) == 0)
        return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

// An interface that is up and running, not the loopback, with an address.
bool HasUsableInterface()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // ifa_addr can be null for an interface without an address, so it is tested before
        // sa_family is read.
        if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING) || !entry->ifa_addr)
            continue;
        found = entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

} // namespace

bool DefaultInternetProbe(const QString& Host)
{
    // Drops a port, so "localhost:21" is compared as "localhost".
    const QString name = Host.section(u':', 0, 0).trimmed();
    if (name.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || IsLoopbackAddress(name))
        return true;
    return HasUsableInterface();
}

bool InternetVar()
{
    const QString host = ConfiguredHost();
    return probe ? probe(host) : DefaultInternetProbe(host);
}

} // namespace stdFtp
