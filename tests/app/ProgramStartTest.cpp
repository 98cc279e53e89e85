// The program's start-up on a fresh program folder and on one that already
// has everything.
#include "ProgramFixture.h"

#include "app/ProgramStart.h"
#include "core/DataModuleCreate.h"
#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/helpers/ProgramDate.h"
#include "core/state/ProgramGlobals.h"
#include "platform/scheduler/SchedulerClasses.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString WorkingModeKey =
    QStringLiteral("EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)");

} // namespace

TEST(ProgramStart, FirstStartBuildsTheEmbeddedDatabaseAndItsFirstRows)
{
    ProgramFixture program;
    TFPardune& window = program.start();

    EXPECT_TRUE(window.isVisible());
    const QString ini = QString::fromUtf8(program.folder.readFile(QStringLiteral("Database.Ini")));
    EXPECT_TRUE(ini.contains(QStringLiteral("SQL Server 2000=0"))) << ini.toStdString();
    EXPECT_TRUE(QFile::exists(program.folder.filePath(QStringLiteral("DB/KORVANA.db"))));
    EXPECT_TRUE(QFile::exists(program.folder.filePath(QStringLiteral("DB/DIVEROVIVI.db"))));

    EXPECT_EQ(InstallationName, "MEROZDEMO");
    EXPECT_EQ(program.rows("SELECT OTEL,ODASAYI,KISISAYI,UNVAN FROM OTEL"),
              QStringList{"MEROZDEMO|100|200|MEROZ DEMO HOTEL"});
    EXPECT_EQ(program.rows("SELECT PROGNAME,VALUESTR FROM CONFIG WHERE SECTIONSTR='Sistem' AND "
                           "KEYNAME='Kullanici Sifreleri Sifreli'"),
              QStringList{"KORVANA|0"});
    EXPECT_FALSE(PasswordsScrambled);
    EXPECT_EQ(program.rows("SELECT COUNT(*) FROM PTARIH"), QStringList{"1"});
    EXPECT_EQ(ProgramDate(), QDate::currentDate());
    EXPECT_EQ(program.rows("SELECT [TABLE],ISLEM FROM [LOG] WHERE ISLEM='SETPROGDATE'"),
              QStringList{"PTARIH|SETPROGDATE"});
    EXPECT_EQ(program.rows("SELECT KODU,ADI FROM DOVIZ WHERE KODU='TL'"), QStringList{"TL|TURK LIRASI"});
    EXPECT_EQ(program.rows("SELECT PROGNAME,SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE SECTIONSTR IN "
                           "('EFatura','EFaturaEnt') ORDER BY SECTIONSTR"),
              (QStringList{"HOTEL|EFatura|" + WorkingModeKey + "|0",
                           QStringLiteral("HOTEL|EFaturaEnt|Entegratör Kullanılıyor|0")}));
    // The steps that read CONFIG leave their rows.
    for (const char* key : {"MDI Sistem Std Olarak Aktif", "Semsi Takvim Aktif", "Log Tutma Aktif",
                            "UZUNSQL logu icin alt limit (3 sn.)"})
        EXPECT_EQ(program.rows(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME='%1'").arg(key)),
                  QStringList{"1"})
            << key;
    EXPECT_EQ(program.rows("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR='StdList'"), QStringList{"1"});
    EXPECT_TRUE(MDIMode);
    EXPECT_TRUE(QFile::exists(program.folder.filePath(QStringLiteral("RPR"))));
    EXPECT_TRUE(QFile::exists(program.folder.filePath(QStringLiteral("TSR"))));
    EXPECT_TRUE(program.ui->messageTexts().isEmpty()) << program.ui->messageTexts().join("\n").toStdString();
}

TEST(ProgramStart, SecondStartOnACompleteDatabaseChangesNothing)
{
    ProgramFixture program;
    program.start();
    const QString snapshot = QStringLiteral(
        "SELECT 'CONFIG',CONFIGID,PROGNAME,SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG UNION ALL "
        "SELECT 'OTEL',OTEL,UNVAN,'','','' FROM OTEL UNION ALL SELECT 'PTARIH',TARIH,'','','','' FROM PTARIH "
        "UNION ALL SELECT 'DOVIZ',KODU,ADI,'','','' FROM DOVIZ UNION ALL "
        "SELECT 'LOG',LOGID,ISLEM,'','','' FROM [LOG] ORDER BY 1,2");
    const QStringList before = program.rows(snapshot);
    const QByteArray iniBefore = program.folder.readFile(QStringLiteral("Database.Ini"));
    program.stop();

    program.start();
    EXPECT_EQ(program.rows(snapshot), before);
    EXPECT_EQ(program.folder.readFile(QStringLiteral("Database.Ini")), iniBefore);
    EXPECT_TRUE(program.ui->messageTexts().isEmpty());
}

TEST(ProgramStart, PasswordFlagOfOtherProgramsBecomesOneSuiteRow)
{
    ProgramFixture program;
    program.start();
    program.execute("DELETE FROM CONFIG WHERE KEYNAME='Kullanici Sifreleri Sifreli'");
    program.execute("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                    "('HOTEL','Sistem','Kullanici Sifreleri Sifreli','1')");
    program.execute("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                    "('QNV','Sistem','Kullanici Sifreleri Sifreli','0')");
    program.stop();

    program.start();
    EXPECT_EQ(
        program.rows("SELECT PROGNAME,VALUESTR FROM CONFIG WHERE KEYNAME='Kullanici Sifreleri Sifreli'"),
        QStringList{"KORVANA|1"});
    EXPECT_TRUE(PasswordsScrambled);
}

TEST(ProgramStart, StoredSettingsReachTheirGlobals)
{
    ProgramFixture program;
    program.start();
    program.execute("UPDATE CONFIG SET VALUESTR='' WHERE KEYNAME='MDI Sistem Std Olarak Aktif'");
    program.execute("UPDATE CONFIG SET VALUESTR='250' WHERE KEYNAME='Listelerde Std Kayit Sayisi'");
    program.execute("UPDATE CONFIG SET VALUESTR='usd' WHERE KEYNAME='TL Kodu'");
    program.stop();

    program.start();
    EXPECT_TRUE(MDIMode); // an empty value counts as "1"
    EXPECT_EQ(StdRecordCount, "250");
    EXPECT_TRUE(FSDM->LogAktif); // the main connection has no user code before the login
    EXPECT_EQ(program.rows("SELECT ADI FROM DOVIZ WHERE KODU='USD'"), QStringList{"TURK LIRASI"});
}

TEST(ProgramStart, StopInsideTheCreationEndsItWithoutFurtherSteps)
{
    ProgramFixture program;
    program.start();
    // A list output type that is no integer stops the creation there (step 8).
    program.execute("UPDATE CONFIG SET VALUESTR='x' WHERE KEYNAME LIKE 'Listeden%'");
    program.execute("DELETE FROM CONFIG WHERE KEYNAME='Gridde Enter ile Yenile çalışsın'");
    program.stop();
    program.ui->clearRecord();

    TFPardune& window = program.start();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(program.ui->messageTexts().size(), 1);
    EXPECT_TRUE(program.rows("SELECT VALUESTR FROM CONFIG WHERE KEYNAME='Gridde Enter ile Yenile çalışsın'")
                    .isEmpty());
}

TEST(ProgramStart, TheReservationEditorEditsEventsAndTheUserCalendarShowsReminders)
{
    RegisterLayers();
    EXPECT_EQ(scheduler::eventEditorClassName(), "TFYerRezervasyonEdit");
    EXPECT_EQ(scheduler::reminderWindowClassName(), "TFUserTakvimAlertDlg");
}
