// The routines the data module's creation calls: the currency rate, the
// skin, the installation name, the location delete guard and the folders.
#include "ProgramFixture.h"

#include "core/DataModuleCreate.h"
#include "core/GorunumuAyarla.h"
#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/helpers/GetCurrencyRate.h"
#include "core/helpers/LocationChain.h"
#include "core/settings/ConfigCache.h"
#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "platform/stop/SilentAbort.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

// Each rate column gets a value of its own, so a rate read from the wrong column shows up. KUR4 is
// 0 to test the case of a rate not filled in.
void insertRate(ProgramFixture& program, const QDate& day)
{
    program.execute(QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1,KUR2,KUR3,KUR4,MBDOVSATIS,MBEFALIS,"
                                   "MBEFSATIS) VALUES (%1,'USD',1.1,1.2,1.3,0,1.5,1.6,1.7)")
                        .arg(SQLDateValue(day)));
}

} // namespace

TEST(GetCurrencyRate, ReadsTheKindsColumnAndNeverGivesZero)
{
    ProgramFixture program;
    program.start();
    // A fixed day, so the result does not depend on the date of the run.
    const QDate day(2026, 3, 4);
    insertRate(program, day);

    struct Case
    {
        const char* code;
        const char* kind;
        double rate;
    };
    // An empty code, a currency without a row (EUR), a zero rate (KUR4) and an unknown column
    // (KUR9) all give 1. KUR6 and KUR7 read MBEFALIS and MBEFSATIS, hence 1.6 and 1.7. An empty
    // kind or a word such as ALIS takes the standard kind, here KUR3 with 1.3, and kur1 shows that
    // case does not matter.
    for (const Case& c : {Case{"", "KUR1", 1}, Case{"USD", "", 1.3}, Case{"USD", "kur1", 1.1},
                          Case{"USD", "KUR6", 1.6}, Case{"USD", "KUR7", 1.7}, Case{"USD", "KUR4", 1},
                          Case{"EUR", "KUR1", 1}, Case{"USD", "ALIS", 1.3}, Case{"USD", "KUR9", 1}})
        EXPECT_DOUBLE_EQ(GetCurrencyRate(c.code, c.kind, day), c.rate) << c.code << " " << c.kind;
    // The next day has no row. The rate of the day before is not carried over, so the result is 1.
    EXPECT_DOUBLE_EQ(GetCurrencyRate("USD", "KUR1", day.addDays(1)), 1);
    EXPECT_TRUE(program.ui->messageTexts().isEmpty());
}

TEST(GetCurrencyRate, OtherKindsReadTheConfiguredStandardKind)
{
    ProgramFixture program;
    program.start();
    const QDate day(2026, 3, 4);
    insertRate(program, day);
    // KUR5 reads MBDOVSATIS, so ALIS now gives 1.5 where the unchanged setting gave 1.3.
    WriteConfig("Sistem", "Standart Kur Tipi", "KUR5");
    EXPECT_DOUBLE_EQ(GetCurrencyRate("USD", "ALIS", day), 1.5);
    // A configured kind that names no rate column goes into no statement.
    WriteConfig("Sistem", "Standart Kur Tipi", "KUR1 FROM CONFIG;--");
    EXPECT_DOUBLE_EQ(GetCurrencyRate("USD", "ALIS", day), 1);
}

TEST(GorunumuAyarla, ThemeFromTheSettingsOrTheDay)
{
    ProgramFixture program;
    program.start();
    // No theme has been chosen in this new installation, so the start took the skin of the day.
    EXPECT_EQ(CurrentSkinName, SkinOfDay(QDate::currentDate()));
    // The skin follows from the number of days since 30 December 1899: that day is 0 and gives
    // Caramel, the next is 1 and gives Lilian. 1 January 1900 is day 2 and 3 January is day 4.
    EXPECT_EQ(SkinOfDay(QDate(1899, 12, 30)), "Caramel");
    EXPECT_EQ(SkinOfDay(QDate(1899, 12, 31)), "Lilian");
    EXPECT_EQ(SkinOfDay(QDate(1900, 1, 1)), "Office2010Blue");
    EXPECT_EQ(SkinOfDay(QDate(1900, 1, 3)), "Xmas2008Blue");

    // The user's key is " Tema", with a leading blank. Its row is deleted directly in the
    // database, which the settings cache does not see, so the cached value has to be removed as
    // well or the old theme would still be read.
    WriteConfig("Gorunum", "Varsayilan Tema", "MoneyTwins");
    program.execute("DELETE FROM CONFIG WHERE KEYNAME=' Tema'");
    RemoveCachedConfig("Gorunum", " Tema");
    FSDM->GorunumuAyarla();
    EXPECT_EQ(CurrentSkinName, "MoneyTwins"); // the default theme is the user's default
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");

    // With both keys set, the user's own theme wins over the default one.
    WriteConfig("Gorunum", " Tema", "Native");
    FSDM->GorunumuAyarla();
    EXPECT_EQ(CurrentSkinName, "Native");

    WriteConfig("Gorunum", " Tema", "Lilian");
    // The layout direction belongs to the whole application, so it is put back right after the
    // call, before the check. Lilian is configured, but the skin stays Native.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    FSDM->GorunumuAyarla();
    QApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(CurrentSkinName, "Native"); // no skin on a right-to-left application
}

TEST(GorunumuAyarla, EverySkinShowsDisabledControlsInGrey)
{
    ProgramFixture program;
    program.start();
    // The skins are taken from the program's own list, so a newly added one is tested too.
    for (const QString& skin : AvailableSkinNames()) {
        WriteConfig("Gorunum", " Tema", skin);
        FSDM->GorunumuAyarla();
        // Made after the skin is applied, so that its palette comes from that skin.
        QPushButton button(QStringLiteral("Kaydet"));
        const QPalette palette = button.palette();
        for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text}) {
            const QColor enabled = palette.color(QPalette::Active, role);
            const QColor disabled = palette.color(QPalette::Disabled, role);
            // Far enough apart to see: the grey lies between the text and the window colour.
            const int distance = qAbs(enabled.lightness() - disabled.lightness());
            EXPECT_GT(distance, 40) << skin.toStdString() << " role " << int(role);
        }
        EXPECT_NE(palette.color(QPalette::Disabled, QPalette::Button),
                  palette.color(QPalette::Active, QPalette::Button))
            << skin.toStdString();
    }
}

TEST(GetInstallationName, ByModule)
{
    ProgramFixture program;
    program.start();
    // Gives the installation a known name, so that a module which reads OTEL can be told from one
    // that gives an empty name.
    program.execute("UPDATE OTEL SET OTEL='GRAND'");
    struct Case
    {
        int module;
        const char* name;
    };
    for (const Case& c :
         {Case{1, "GRAND"}, Case{16, "GRAND"}, Case{1024, "GRAND"}, Case{8, ""}, Case{64, ""}}) {
        // ModuleId is a global that GetInstallationName() reads, so it is set before each call and
        // put back to 1 after the loop for the tests that follow.
        ModuleId = c.module;
        EXPECT_EQ(GetInstallationName(), c.name) << c.module;
    }
    ModuleId = 1;
}

TEST(LocationChain, RowWithChildrenIsNotDeleted)
{
    ProgramFixture program;
    program.start();
    // Location 10 is a top row, with -1 as its parent. Location 11 names 10 in REFID and so is its
    // child.
    ExecQuery("INSERT INTO LOCATIONS (ID,NAME,REFID,REFTYPE) VALUES (10,'TÜRKİYE',-1,1)", FSDM->DBSetup);
    ExecQuery("INSERT INTO LOCATIONS (ID,NAME,REFID,REFTYPE) VALUES (11,'ANTALYA',10,2)", FSDM->DBSetup);
    // No row names 11 as its parent, so the check returns quietly. Location 10 is the parent of
    // 11, so its check shows the message and then throws SilentAbort, which keeps the caller from
    // going on to the delete.
    EXPECT_NO_THROW(CheckLocationDelete(2, 11));
    EXPECT_THROW(CheckLocationDelete(1, 10), stop::SilentAbort);
    EXPECT_EQ(program.ui->messageTexts(),
              QStringList{"Tanımlı alt kayıtlar olduğundan bu kaydı silemezsiniz."});
    EXPECT_EQ(LocationDatasetName(TLocationLevel::Ulke), "TULKE");
    EXPECT_EQ(LocationFilter(TLocationLevel::Semt), "REFTYPE=5");
}

TEST(ProgramFolders, CreatedBesideTheExecutableAndLanguageCopies)
{
    ProgramFixture program;
    program.start();
    EXPECT_EQ(ExportFolder(), program.folder.path() + "/EXPORT/");
    EXPECT_TRUE(QDir(program.folder.filePath("EXPORT")).exists());
    // An empty name gives the program folder itself.
    EXPECT_EQ(ProgramSubFolder(""), ProgramFolder());

    // The two files differ in content, so the copy made below shows which folder it was taken
    // from.
    program.folder.writeFile("FR3/a.fr3", "base");
    program.folder.writeFile("FR3_en/a.fr3", "english");
    EnsureLanguageFileCopy("a.fr3", ProgramFolder() + "FR3"); // Turkish: nothing to copy
    EXPECT_FALSE(QFile::exists(program.folder.filePath("FR3_tr/a.fr3")));

    MultiLanguage = true;
    // DE has no folder yet: its copy lands in FR3_de, in lower case, and comes from the English
    // file, not from the base file in FR3. For en the file already exists.
    for (const char* language : {"DE", "en"}) {
        LanguageCode = language;
        EnsureLanguageFileCopy("a.fr3", ProgramFolder() + "FR3");
    }
    EXPECT_EQ(program.folder.readFile("FR3_de/a.fr3"), "english");
    EXPECT_EQ(program.folder.readFile("FR3_en/a.fr3"), "english"); // already there: kept
    // Both are globals, so the Turkish single-language state is restored for later tests.
    LanguageCode = "tr";
    MultiLanguage = false;
}

TEST(GetHostNameAndIP, HostNameAndDottedAddress)
{
    QString host, ip, error;
    // Whether the host has an address depends on the machine running the test, so a failure here
    // skips the test with the reason given.
    if (!GetHostNameAndIP(host, ip, error))
        GTEST_SKIP() << "no address for the host: " << error.toStdString();
    EXPECT_FALSE(host.isEmpty());
    EXPECT_EQ(ip.split('.').size(), 4);
}
