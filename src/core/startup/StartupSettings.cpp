/*
 * Fills program globals from stored settings at start, mostly through ReadConfig, with the second
 * report title coming from Database.Ini. The functions do not call one another; each reads its
 * values and writes the globals it is responsible for. Some also write: a missing currency row is
 * inserted, the password flag's rows are merged into one, and the Turkish texts file is created
 * when absent. The database must be reachable before the SQL parts run, and FSDM with its DB must
 * exist before ReadStartupSettings, because the audit switch looks at both.
 */
#include "core/startup/StartupSettings.h"

#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/helpers/GetCurrencyRate.h"
#include "core/security/Rights.h"
#include "core/settings/IniValues.h"
#include "core/settings/ProgramFolders.h"
#include "core/settings/TurkishTextsFile.h"
#include "core/settings/UsersCfg.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/KrvUtils.h"

#include <QDate>
#include <QFile>

namespace {

const QString Sistem = QStringLiteral("Sistem");
// Together with Sistem this identifies the flag's CONFIG rows in both the queries and the insert,
// so a changed spelling would no longer find the rows already stored.
const QString PasswordFlagKey = QStringLiteral("Kullanici Sifreleri Sifreli");
// The PROGNAME of the one flag row that remains after NormalisePasswordFlag.
const QString SuiteWord = QStringLiteral("KORVANA");

// The run settings read at start, in this order; each read leaves its row.
struct TStartupSetting
{
    // Section, Key and Default are UTF-8 text, converted with fromUtf8 when read. They are passed
    // on exactly as spelled, some with Turkish letters and some without, so altering a spelling
    // asks for a different setting.
    const char* Section;
    const char* Key;
    const char* Default;
    // Receives the value read and stores it in a global. Null means that no global is set and the
    // setting is read only for the row this leaves. Being a plain function pointer, it accepts
    // only lambdas without captures.
    void (*Apply)(const QString& Value);
};

// MDIMode differs from the other switches: an empty value counts as on there, while the others
// leave the answer to IsConfigFlagOn alone.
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

} // namespace

// The flag defaults to off, so the computer name is used unless CONFIG says otherwise. A computer
// named PC1 gives PC1.MNU in the MNU sub-folder.
void ReadMenuFileName()
{
    const bool byUser = ReadConfigFlag(
        QStringLiteral("Menu"), QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"), false);
    const QString name = byUser ? WindowsUserName : GetComputerNameStr();
    MenuFileName = ProgramSubFolder(QStringLiteral("MNU")) + name + QStringLiteral(".MNU");
}

void ReadCurrencies()
{
    // Upper-cased before the lookup and insert below, so "tl" is searched for and stored as "TL".
    // The main currency code is kept as it was read.
    BaseCurrencyCode =
        ReadConfig(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")).toUpper();
    MainCurrencyCode =
        ReadConfig(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
    // Needs MainCurrencyCode from the step above; the rate is the one for today's date.
    MainCurrencyRate = GetCurrencyRate(MainCurrencyCode, QString(), QDate::currentDate());
    if (!SQLHasRows(QStringLiteral("SELECT KODU FROM DOVIZ WHERE KODU=") + QuotedSQL(BaseCurrencyCode)))
        RunSQLQuiet(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES (") + QuotedSQL(BaseCurrencyCode) +
                    QStringLiteral(",'TURK LIRASI')"));
}

// Merges the flag's rows from all programs into the suite row, then reads that row. With rows
// A='1' and B='0' and no suite row, the insert finds a '1' and writes KORVANA='1', after which A
// and B are deleted. A suite row that already exists keeps its value, since NOT EXISTS blocks the
// insert.
void NormalisePasswordFlag()
{
    // This condition matches the flag under any PROGNAME; suiteRow and otherRows narrow it to the
    // suite's own row and to the rest.
    const QString row = QStringLiteral("SECTIONSTR=") + QuotedSQL(Sistem) + QStringLiteral(" AND KEYNAME=") +
                        QuotedSQL(PasswordFlagKey);
    const QString suiteRow =
        QStringLiteral("PROGNAME=") + QuotedSQL(SuiteWord) + QStringLiteral(" AND ") + row;
    const QString otherRows = row + QStringLiteral(" AND PROGNAME<>") + QuotedSQL(SuiteWord);
    // A settled flag is only read: a start takes no write lock for it.
    const bool settled = SQLHasRows(QStringLiteral("SELECT 1 FROM CONFIG WHERE ") + suiteRow) &&
                         !SQLHasRows(QStringLiteral("SELECT 1 FROM CONFIG WHERE ") + otherRows);
    // The insert must precede the delete, because its CASE takes the value from the rows that the
    // delete removes.
    if (!settled)
        RunSQL(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) SELECT ") +
               QuotedSQL(SuiteWord) + u',' + QuotedSQL(Sistem) + u',' + QuotedSQL(PasswordFlagKey) +
               QStringLiteral(",CASE WHEN EXISTS (SELECT 1 FROM CONFIG WHERE ") + row +
               QStringLiteral(
                   " AND VALUESTR='1') THEN '1' ELSE '0' END WHERE NOT EXISTS (SELECT 1 FROM CONFIG WHERE ") +
               suiteRow + QStringLiteral(");DELETE FROM CONFIG WHERE ") + otherRows);
    // Only text that reads as the number 1 turns the flag on: " 1 " does after trimming, while an
    // empty or non-numeric value converts to 0 and leaves it off.
    PasswordsScrambled =
        SQLLookupString(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE ") + suiteRow).trimmed().toInt() ==
        1;
}

void ReadStartupSettings()
{
    StandardTitle2 = ReadDatabaseIni(QStringLiteral("Rapor Tasarim"),
                                     QStringLiteral("Raporda Standart Unvan2"), QString());
    for (const TStartupSetting& setting : StartupSettings) {
        // The read happens for entries without an Apply function too, since reading is what leaves
        // their row.
        const QString value = ReadConfig(QString::fromUtf8(setting.Section), QString::fromUtf8(setting.Key),
                                         QString::fromUtf8(setting.Default));
        if (setting.Apply) setting.Apply(value);
    }
}

void ApplyTurkishLocalizer()
{
    // Comes before the early returns, so the file is also provided in runs that do not load it.
    WriteTurkishTextsFileIfMissing();
    if (MultiLanguage) return;
    if (!ReadConfigFlag(QStringLiteral("Genel"), QStringLiteral("Formlarda Turkce Aktif"), true)) return;
    const QString file = TurkishTextsFilePath();
    // The file can still be absent after the attempt to write it; the texts are then left as they
    // are.
    if (!QFile::exists(file)) return;
    LoadStandInTexts(file, 1055);
}
