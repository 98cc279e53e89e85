// The creation steps of the shared data module, in their order, and the end
// of its run.
#include "core/DataModuleCreate.h"

#include "core/EFaturaHook.h"
#include "core/ProgramGlobals.h"
#include "core/SDM.h"
#include "core/config/Config.h"
#include "core/config/ConfigCache.h"
#include "core/config/ConfigFlag.h"
#include "core/config/ConfigInteger.h"
#include "core/config/IniValues.h"
#include "core/config/ProgramFolders.h"
#include "core/config/TurkishTextsFile.h"
#include "core/config/UsersCfg.h"
#include "core/data/ConnectionParams.h"
#include "core/data/ConnectionParamsMessages.h"
#include "core/data/ConnectionParams_p.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/DatabaseCreation.h"
#include "core/schema/VersionedObjects.h"
#include "core/security/Rights.h"
#include "core/util/FileUtils.h"
#include "core/util/GetCurrencyRate.h"
#include "core/util/KrvUtils.h"
#include "core/windows/WaitForms.h"
#include "platform/db/DbError.h"
#include "platform/ini/IniFile.h"
#include "platform/stop/SilentAbort.h"
#include "platform/text/IntegerText.h"
#include "platform/ui/Application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <stdexcept>

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString Sistem = QStringLiteral("Sistem");
const QString PasswordFlagKey = QStringLiteral("Kullanici Sifreleri Sifreli");
const QString SuiteWord = QStringLiteral("KORVANA");

TSolarCalendarModeHandler& solarCalendarModeHandler()
{
    static TSolarCalendarModeHandler handler;
    return handler;
}

// A guarded step: any failure is skipped silently.
template <class Step> void guarded(Step step)
{
    try {
        step();
    } catch (...) {
    }
}

// Says why the program cannot start and ends the run.
[[noreturn]] void endStart(const QString& Message)
{
    PresentMessage({TMessageDialogKind::Error, Message});
    ui::terminateApplication();
    throw stop::SilentAbort();
}

// Whether the program may create files in Folder (tried, not read off the
// permission bits, which the superuser passes by).
bool folderWritable(const QString& Folder)
{
    QTemporaryFile probe(Folder + QStringLiteral("/.yazma-denemesi-XXXXXX"));
    return probe.open();
}

// The default embedded database file, empty, with its folder. It exists
// before the connection file names it, so a first start cut short starts
// afresh next time and completes.
void createDefaultDatabaseFile()
{
    if (!folderWritable(ProgramFolder())) endStart(UnwritableFolderMessage(ProgramFolder()));
    const QString file = ProgramFolder() + NormalizePath(DefaultEmbeddedDatabase());
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder) || !folderWritable(folder)) endStart(UnwritableFolderMessage(folder));
    QFile created(file);
    if (!created.exists() && !created.open(QIODevice::WriteOnly)) endStart(UnwritableFolderMessage(folder));
}

// The connection file at start. Without one (a first start) the embedded
// database is created and the file written in file mode; one that cannot be
// read ends the run and stays as it was.
void prepareConnectionFile()
{
    const QString path = FileInFolder(ProgramFolder(), DatabaseIniName() + QStringLiteral(".Ini"));
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        const ini::IniFault fault = ini::IniFile(path).fault();
        if (fault != ini::IniFault::None) endStart(UnreadableIniFileMessage(path, fault));
        return;
    }
    createDefaultDatabaseFile();
    try {
        WriteDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
    } catch (const std::exception& e) {
        endStart(QString::fromUtf8(e.what()));
    }
}

// The main file before the side files: a missing one is refused (and the
// selection offered) before any side file is made. Other failures are left
// to the schema step, which reports them.
void openEmbeddedMainDatabase()
{
    if (SQLServerMode) return;
    try {
        FSDM->DB->open();
    } catch (const db::DbError&) {
    }
}

void readMenuFileName()
{
    const bool byUser = ReadConfigFlag(
        QStringLiteral("Menu"), QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"), false);
    const QString name = byUser ? WindowsUserName : GetComputerNameStr();
    MenuFileName = ProgramSubFolder(QStringLiteral("MNU")) + name + QStringLiteral(".MNU");
}

void readCurrencies()
{
    BaseCurrencyCode =
        ReadConfig(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")).toUpper();
    MainCurrencyCode =
        ReadConfig(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
    MainCurrencyRate = GetCurrencyRate(MainCurrencyCode, QString(), QDate::currentDate());
    if (!SQLHasRows(QStringLiteral("SELECT KODU FROM DOVIZ WHERE KODU=") + QuotedSQL(BaseCurrencyCode)))
        RunSQLQuiet(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES (") + QuotedSQL(BaseCurrencyCode) +
                    QStringLiteral(",'TURK LIRASI')"));
}

// One "KORVANA" row of the suite-wide password flag, "1" when any program's row said so.
void normalisePasswordFlag()
{
    const QString row = QStringLiteral("SECTIONSTR=") + QuotedSQL(Sistem) + QStringLiteral(" AND KEYNAME=") +
                        QuotedSQL(PasswordFlagKey);
    const QString suiteRow =
        QStringLiteral("PROGNAME=") + QuotedSQL(SuiteWord) + QStringLiteral(" AND ") + row;
    RunSQL(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) SELECT ") +
           QuotedSQL(SuiteWord) + u',' + QuotedSQL(Sistem) + u',' + QuotedSQL(PasswordFlagKey) +
           QStringLiteral(",CASE WHEN EXISTS (SELECT 1 FROM CONFIG WHERE ") + row +
           QStringLiteral(
               " AND VALUESTR='1') THEN '1' ELSE '0' END WHERE NOT EXISTS (SELECT 1 FROM CONFIG WHERE ") +
           suiteRow + QStringLiteral(");DELETE FROM CONFIG WHERE ") + row +
           QStringLiteral(" AND PROGNAME<>") + QuotedSQL(SuiteWord));
    PasswordsScrambled =
        SQLLookupString(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE ") + suiteRow).trimmed().toInt() ==
        1;
}

// The settings of step 17, read in this order; each read leaves its row.
struct TStartupSetting
{
    const char* Section;
    const char* Key;
    const char* Default;
    void (*Apply)(const QString& Value);
};

const TStartupSetting StartupSettings[] = {
    {"Rapor Tasarım", "Raporlarken SQL i Filitreleri ile Birlikte Göster", "0",
     [](const QString& v) { ShowReportSQLWithFilters = IsConfigFlagOn(v); }},
    {"Sistem", "Ozel Yetkiniz Yok Mesajı", "", [](const QString& v) { NoRightMessage = v; }},
    {"Sistem", "Parametreleri Hafızada Tut", "1",
     [](const QString& v) { KeepParametersInMemory = IsConfigFlagOn(v); }},
    {"DataSet", "Listelerde Std Kayit Sayisi", "1000", [](const QString& v) { StdRecordCount = v; }},
    // Off when the main connection already carries a user code (its datasets write the audit rows).
    {"Sistem", "Log Tutma Aktif", "1",
     [](const QString& v) { FSDM->LogAktif = IsConfigFlagOn(v) && FSDM->DB->eUserCode.isEmpty(); }},
    {"Sistem", "Form Adı Kaydet Modu", "0", [](const QString& v) { CaptionRecording = IsConfigFlagOn(v); }},
    {"Genel Tanimlar", "Mizanda Bakiye Sutunlarini Fark Alarak Hesapla", "0",
     [](const QString& v) { BalanceColumnsByDifference = IsConfigFlagOn(v); }},
    {"Rapor Tasarim", "Ekran Ciktisina Mudahale Edilemesin", "1",
     [](const QString& v) { ScreenOutputReadOnly = IsConfigFlagOn(v); }},
    {"TL", "TL Std Kusurat", "2", nullptr},
    {"Fatura", "Tutar alanlari kusurat basamak sayisi", "2", nullptr},
    {"TL", "Borc Gosterim Simgesi", "B", nullptr},
    {"TL", "Alacak Gosterim Simgesi", "A", nullptr},
    {"Sistem", "MDI Sistem Std Olarak Aktif", "1",
     [](const QString& v) { MDIMode = v.isEmpty() || IsConfigFlagOn(v); }},
};

void readStartupSettings()
{
    StandardTitle2 = ReadDatabaseIni(QStringLiteral("Rapor Tasarim"),
                                     QStringLiteral("Raporda Standart Unvan2"), QString());
    for (const TStartupSetting& setting : StartupSettings) {
        const QString value = ReadConfig(QString::fromUtf8(setting.Section), QString::fromUtf8(setting.Key),
                                         QString::fromUtf8(setting.Default));
        if (setting.Apply) setting.Apply(value);
    }
}

// The stand-ins' Turkish texts from "<exe dir>DB/Turkce.ini", shipped when missing.
void applyTurkishLocalizer()
{
    WriteTurkishTextsFileIfMissing();
    if (MultiLanguage) return;
    if (!ReadConfigFlag(QStringLiteral("Genel"), QStringLiteral("Formlarda Turkce Aktif"), true)) return;
    const QString file = TurkishTextsFilePath();
    if (!QFile::exists(file)) return;
    LoadStandInTexts(file, 1055);
}

} // namespace

void SetSolarCalendarModeHandler(TSolarCalendarModeHandler Handler)
{
    solarCalendarModeHandler() = std::move(Handler);
}

QString LogonUserName()
{
    QString name;
    if (const passwd* entry = getpwuid(geteuid())) name = QString::fromLocal8Bit(entry->pw_name);
    if (name.isEmpty()) name = qEnvironmentVariable("USER");
    return name.left(30);
}

bool GetHostNameAndIP(QString& HostName, QString& IP, QString& ErrorText)
{
    char name[101] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        ErrorText = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    HostName = QString::fromLocal8Bit(name);
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(name, nullptr, &hints, &found);
    if (error != 0 || !found) {
        ErrorText = QString::fromLocal8Bit(gai_strerror(error));
        return false;
    }
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, dotted, sizeof dotted);
    freeaddrinfo(found);
    IP = QString::fromLatin1(dotted);
    return true;
}

QString GetInstallationName()
{
    if (ModuleId != 1 && ModuleId != 16 && ModuleId != 1024) return {};
    if (SQLHasRows(QStringLiteral("SELECT TOP 1 OTEL FROM OTEL")))
        return FSDM->qRapor->fieldByName(QStringLiteral("OTEL")).asString();
    RunSQL(QStringLiteral("INSERT INTO OTEL (OTEL,ODASAYI,KISISAYI,UNVAN) VALUES "
                          "('MEROZDEMO',100,200,'MEROZ DEMO HOTEL')"));
    return QStringLiteral("MEROZDEMO");
}

TFSDM* CreateDataModule()
{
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

void TFSDM::DataModuleCreate()
{
    // 1
    RandomRunNumber = QRandomGenerator::global()->bounded(-1, 14);
    PresetConnectionString.clear();
    SelectedDatabaseName.clear();
    SuiteInstanceName = QStringLiteral("MEROZSQL");
    RPRFolderName = QStringLiteral("RPR");
    FR3FolderName = QStringLiteral("FR3");
    FRFFolderName = QStringLiteral("FRF");
    StdRecordCount = QStringLiteral("1000");
    UserLevel = 0;
    // Rights checks are on from here for the whole run.
    RightsActive = true;
    // 2
    prepareConnectionFile();
    ReadConnectionParams();
    openEmbeddedMainDatabase();
    EnsureEmbeddedSchema();
    // 3
    CreateVersionedView(
        QStringLiteral("3"), QStringLiteral("LOGLISTESI"),
        QStringLiteral(" SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,"
                       "ICERIK1,KAYITNO,DEGISIKLIK FROM [LOG] WITH(NOLOCK) "),
        DB);
    HideWaitForm();
    // 4
    RightsFormColumn = QStringLiteral(" FORM ");
    // 5, 6
    guarded([] { WindowsUserName = LogonUserName(); });
    guarded([] {
        QString error;
        GetHostNameAndIP(HostName, HostIP, error);
    });
    // 7
    ExcelBackgroundColours =
        ReadConfigFlag(QStringLiteral("Excel"), QStringLiteral("Excelde Background Renkleri Kullan"), true);
    // 8
    ListOutputType = text::strToInt(ReadComputerConfig(
        QStringLiteral("Printer"),
        QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
        QStringLiteral("0")));
    // 9
    guarded(readMenuFileName);
    // 10
    ShowConfigReads = ReadConfigFlag(
        Sistem, QStringLiteral("Kullanılan konfigurasyon parametreleri ekranda gorunsun"), false);
    // 11
    ProgramDate();
    // 12
    guarded(readCurrencies);
    // 13
    if (LanguageCode.isEmpty()) LanguageCode = QStringLiteral("tr");
    MultiLanguage = LanguageCode != QLatin1String("tr");
    // 14
    RPRFolder();
    TSRFolder();
    EnsureUserFolder();
    // 15
    normalisePasswordFlag();
    // 16
    InstallationName = GetInstallationName();
    // 17
    readStartupSettings();
    // 18
    EnsureAccessTables();
    EnsureLanguageTables();
    EnsureMenuTables();
    // 19
    SlowSQLLogActive = ReadConfigFlag(Sistem, QStringLiteral("UZUNSQL Log tutma aktif"), false);
    SlowSQLLimitSeconds = ReadConfigInteger(Sistem, QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"), 3);
    // 20
    ReadConfig(QStringLiteral("Otel"), QStringLiteral("Hotel Database Name"), QString());
    // 21
    GridContentBold =
        ReadConfigFlag(Sistem, QStringLiteral("Ekranda Listeler Koyu Formatta Gorunsun"), false);
    // 22
    ReadConfig(
        QStringLiteral("Onburo Indexleri"),
        QStringLiteral("Iliskisel veritabani (Foreign Key) hatalarinin tumunde Duzeltme Ekrani Gelsin"),
        QStringLiteral("0"));
    // 23
    guarded(applyTurkishLocalizer);
    // 24
    GorunumuAyarla();
    LoadEFaturaCalismaYontemi();
    // 25
    const bool solar = ReadConfigFlag(Sistem, QStringLiteral("Semsi Takvim Aktif"), false);
    if (solarCalendarModeHandler()) solarCalendarModeHandler()(solar);
    // 26
    GridEnterIleYenile =
        ReadConfigFlag(QStringLiteral("StdList"), QStringLiteral("Gridde Enter ile Yenile çalışsın"), false);
}

void TFSDM::DataModuleDestroy()
{
    DB->close();
}
