// The creation steps of the shared data module, in their order, and the end
// of its run. The larger steps live in core/startup.
#include "core/DataModuleCreate.h"

#include "core/EFaturaHook.h"
#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/ConfigInteger.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/helpers/ProgramDate.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/VersionedObjects.h"
#include "core/security/Rights.h"
#include "core/settings/IniValues.h"
#include "core/settings/ProgramFolders.h"
#include "core/startup/DatabaseFiles.h"
#include "core/startup/StartupSettings.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/util/KrvUtils.h"
#include "core/windows/WaitForms.h"
#include "platform/stop/SilentAbort.h"
#include "platform/text/IntegerText.h"
#include "platform/ui/Application.h"

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString Sistem = QStringLiteral("Sistem");

TSolarCalendarModeHandler& solarCalendarModeHandler()
{
    // Created at the first call, so the handler exists however early it is set. Until then it is
    // empty and tests false.
    static TSolarCalendarModeHandler handler;
    return handler;
}

// A guarded step: any failure is skipped silently.
template <class Step> void guarded(Step step)
{
    // catch (...) takes a SilentAbort as well, so a stop inside a guarded step does not end the
    // start. Wrap only steps the program can do without.
    try {
        step();
    } catch (...) {
    }
}

// The run's state before anything is read; rights checks are on from here
// for the whole run.
void ResetRunState()
{
    // The upper bound is exclusive: the result lies between -1 and 13.
    RandomRunNumber = QRandomGenerator::global()->bounded(-1, 14);
    PresetConnectionString.clear();
    SelectedDatabaseName.clear();
    SuiteInstanceName = QStringLiteral("MEROZSQL");
    RPRFolderName = QStringLiteral("RPR");
    FR3FolderName = QStringLiteral("FR3");
    FRFFolderName = QStringLiteral("FRF");
    StdRecordCount = QStringLiteral("1000");
    UserLevel = 0;
    RightsActive = true;
}

// The versioned view over the audit log.
void CreateLogListView(TKorvanaDB& Connection)
{
    // USER and TABLE are reserved words in T-SQL and need the brackets. NOLOCK reads without
    // waiting for writers, so rows not yet committed can appear.
    CreateVersionedView(
        QStringLiteral("3"), QStringLiteral("LOGLISTESI"),
        QStringLiteral(" SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,"
                       "ICERIK1,KAYITNO,DEGISIKLIK FROM [LOG] WITH(NOLOCK) "),
        &Connection);
}

// Excel colours, this computer's list output type, the menu file and whether
// configuration reads are shown.
void ReadOutputSettings()
{
    ExcelBackgroundColours =
        ReadConfigFlag(QStringLiteral("Excel"), QStringLiteral("Excelde Background Renkleri Kullan"), true);
    // The whole Turkish text is the key under which the value is looked up; rewording its list of
    // choices would address another setting.
    ListOutputType = text::strToInt(ReadComputerConfig(
        QStringLiteral("Printer"),
        QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
        QStringLiteral("0")));
    guarded(ReadMenuFileName);
    ShowConfigReads = ReadConfigFlag(
        Sistem, QStringLiteral("Kullanılan konfigurasyon parametreleri ekranda gorunsun"), false);
}

// Turkish unless a language was chosen; any other language is a multi-language run.
void SetLanguage()
{
    if (LanguageCode.isEmpty()) LanguageCode = QStringLiteral("tr");
    // The comparison is exact: "tr" gives false, "en" gives true.
    MultiLanguage = LanguageCode != QLatin1String("tr");
}

void ReadSlowStatementLogSettings()
{
    SlowSQLLogActive = ReadConfigFlag(Sistem, QStringLiteral("UZUNSQL Log tutma aktif"), false);
    SlowSQLLimitSeconds = ReadConfigInteger(Sistem, QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"), 3);
}

// The list settings; the hotel database name and the foreign-key repair
// switch are only read, so that their rows exist.
void ReadListSettings()
{
    ReadConfig(QStringLiteral("Otel"), QStringLiteral("Hotel Database Name"), QString());
    GridContentBold =
        ReadConfigFlag(Sistem, QStringLiteral("Ekranda Listeler Koyu Formatta Gorunsun"), false);
    ReadConfig(
        QStringLiteral("Onburo Indexleri"),
        QStringLiteral("Iliskisel veritabani (Foreign Key) hatalarinin tumunde Duzeltme Ekrani Gelsin"),
        QStringLiteral("0"));
}

void ApplySolarCalendarMode()
{
    const bool solar = ReadConfigFlag(Sistem, QStringLiteral("Semsi Takvim Aktif"), false);
    // Calling an empty std::function would throw, hence the test. The flag has been read by then,
    // with or without a handler.
    if (solarCalendarModeHandler()) solarCalendarModeHandler()(solar);
}

} // namespace

void SetSolarCalendarModeHandler(TSolarCalendarModeHandler Handler)
{
    solarCalendarModeHandler() = std::move(Handler);
}

QString LogonUserName()
{
    QString name;
    // getpwuid returns null when the user has no account entry; the USER environment variable then
    // serves instead.
    if (const passwd* entry = getpwuid(geteuid())) name = QString::fromLocal8Bit(entry->pw_name);
    if (name.isEmpty()) name = qEnvironmentVariable("USER");
    return name.left(30);
}

bool GetHostNameAndIP(QString& HostName, QString& IP, QString& ErrorText)
{
    // One byte more than gethostname may fill, and all zero: a name cut at 100 bytes still ends in
    // a null.
    char name[101] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        ErrorText = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // Set before the address lookup, so the caller keeps the name even when the lookup fails and
    // the result is false.
    HostName = QString::fromLocal8Bit(name);
    addrinfo hints = {};
    // Restricts the answers to IPv4, which is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(name, nullptr, &hints, &found);
    if (error != 0 || !found) {
        ErrorText = QString::fromLocal8Bit(gai_strerror(error));
        return false;
    }
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, dotted, sizeof dotted);
    // The address is already copied into dotted, so the list can go.
    freeaddrinfo(found);
    IP = QString::fromLatin1(dotted);
    return true;
}

QString GetInstallationName()
{
    if (ModuleId != 1 && ModuleId != 16 && ModuleId != 1024) return {};
    // The title is read from the row this query leaves in FSDM->qRapor, so no other query may run
    // on it in between, and FSDM must be set.
    if (SQLHasRows(QStringLiteral("SELECT TOP 1 OTEL FROM OTEL")))
        return FSDM->qRapor->fieldByName(QStringLiteral("OTEL")).asString();
    RunSQL(QStringLiteral("INSERT INTO OTEL (OTEL,ODASAYI,KISISAYI,UNVAN) VALUES "
                          "('MEROZDEMO',100,200,'MEROZ DEMO HOTEL')"));
    // The same name as in the INSERT, returned without a second query; change both together.
    return QStringLiteral("MEROZDEMO");
}

TFSDM* CreateDataModule()
{
    // The object is returned even when a step failed or stopped the run, so callers ask
    // applicationTerminated() before they go on, as CreateProgramWindows does.
    auto* sdm = new TFSDM();
    try {
        sdm->DataModuleCreate();
    } catch (const stop::SilentAbort&) {
        // The stop box has spoken; the later steps are skipped.
    } catch (const std::exception& error) {
        ui::Application::showException(error);
    }
    return sdm;
}

// An exception from a step outside guarded() leaves this method at once: the steps below it do not
// run, and CreateDataModule shows the error or, for a SilentAbort, keeps quiet.
void TFSDM::DataModuleCreate()
{
    // Must stay first: run later, it would put the selected database name, the folder names and
    // the user level back to their start values.
    ResetRunState();
    BringUpDatabase();
    // Dereferences DB, so it can only follow BringUpDatabase.
    CreateLogListView(*DB);
    HideWaitForm();
    RightsFormColumn = QStringLiteral(" FORM ");
    guarded([] { WindowsUserName = LogonUserName(); });
    // The error text is dropped on purpose of the start: a computer without a resolvable name
    // starts too, with HostIP left as it was.
    guarded([] {
        QString error;
        GetHostNameAndIP(HostName, HostIP, error);
    });
    ReadOutputSettings();
    ProgramDate();
    guarded(ReadCurrencies);
    SetLanguage();
    RPRFolder();
    TSRFolder();
    EnsureUserFolder();
    NormalisePasswordFlag();
    InstallationName = GetInstallationName();
    ReadStartupSettings();
    EnsureAccessTables();
    EnsureLanguageTables();
    EnsureMenuTables();
    ReadSlowStatementLogSettings();
    ReadListSettings();
    guarded(ApplyTurkishLocalizer);
    GorunumuAyarla();
    // This step and the next call hooks that RegisterLayers fills, so the layers must be
    // registered before the data module is created; otherwise both pass without effect.
    LoadEFaturaCalismaYontemi();
    ApplySolarCalendarMode();
    GridEnterIleYenile =
        ReadConfigFlag(QStringLiteral("StdList"), QStringLiteral("Gridde Enter ile Yenile çalışsın"), false);
}

void TFSDM::DataModuleDestroy()
{
    // Called by EndProgram after the hidden login is deleted and before the module itself is.
    DB->close();
}
