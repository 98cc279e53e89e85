// The main window's activation, driven through Qt's test input.
#include "ProgramFixture.h"

#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/stop/SilentAbort.h"
#include "support/CaptionCheck.h"
#include "support/UnreadableBytes.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives the main window's activation with real clicks and keys, and checks its traces: the CONFIG
// rows, the button's caption and image, and the messages shown. A successful press leaves seven
// rows with the value 1 under the chosen program word; a failed one leaves the rows, caption and
// image as they were and shows one message. Failures are staged on the database itself: writes
// switched off, connection parameters missing, a lock held elsewhere, no room to grow, or
// overwritten bytes. Such a test takes its row snapshot or file hash before the press and compares
// it afterwards.
const QString WorkingModeKey =
    QStringLiteral("EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)");
const QString NotActivated = QStringLiteral("e-Arşiv ve e-Fatura Parametrelerini Aktifleştir");
const QString Activated = QStringLiteral("e-Arşiv ve e-Fatura Parametreleri Aktifleştirildi.");

// Section and key only; activationRowsWithValue appends the value. The order here is not the order
// of writing, which RowsAreWrittenInTheirFixedOrder checks on its own.
const QStringList ActivationRows = {
    QStringLiteral("EFatura|") + WorkingModeKey,
    QStringLiteral("EFaturaEnt|e-Arşiv Aktif"),
    QStringLiteral("EFaturaEnt|e-Fatura Aktif"),
    QStringLiteral("EFaturaEnt|EArsiv Aktif"),
    QStringLiteral("EFaturaEnt|EFatura Aktif"),
    QStringLiteral("EFaturaEnt|Entegrator Kullaniliyor"),
    QStringLiteral("EFaturaEnt|Entegratör Kullanılıyor"),
};

// Builds lines in the shape program.rows returns: the value "1" turns "EFaturaEnt|EFatura Aktif"
// into "EFaturaEnt|EFatura Aktif|1". They are sorted like the result of sorted(), so the two lists
// compare directly.
QStringList activationRowsWithValue(const QString& value)
{
    QStringList rows;
    for (const QString& row : ActivationRows)
        rows << row + u'|' + value;
    rows.sort();
    return rows;
}

// Limited to the two sections the activation writes, so other settings under the same word do not
// disturb the comparison. It has no ORDER BY; callers sort the result or compare it with an
// earlier run of the same query.
QString rowsOf(const QString& word)
{
    return QStringLiteral(
               "SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME='%1' AND SECTIONSTR IN "
               "('EFatura','EFaturaEnt')")
        .arg(word);
}

QStringList sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

// Chooses the program by its radio button, then presses the activation button; item 0 writes under
// HOTEL and item 1 under QNV. A failed ASSERT leaves only this helper, before the button is
// clicked, and the calling test runs on.
void press(TFPardune& window, int item)
{
    QTest::mouseClick(window.rdProgItems[item], Qt::LeftButton);
    ASSERT_EQ(window.rdProgItemIndex(), item);
    QTest::mouseClick(window.btnEArsiv, Qt::LeftButton);
}

} // namespace

TEST(Pardune, LayoutAndFirstState)
{
    ProgramFixture program;
    TFPardune& window = program.start();
    EXPECT_EQ(window.windowTitle(), "FPardune");
    // Built at 432 x 51; the items' texts may widen the group.
    EXPECT_EQ(window.rdProg->pos(), QPoint(24, 6));
    EXPECT_GE(window.rdProg->width(), 432);
    EXPECT_EQ(window.rdProg->height(), 51);
    EXPECT_EQ(window.btnEArsiv->geometry(), QRect(24, 79, 432, 41));
    EXPECT_EQ(window.rdProgItems[0]->text(), "Korvana Önbüro (DevoridI4,KorvanaV5)");
    EXPECT_EQ(window.rdProgItems[1]->text(), "Korvana Ticari Set (QNVv4,QNVv5)");
    EXPECT_EQ(window.rdProgItemIndex(), 0);
    EXPECT_EQ(window.btnEArsiv->text(), NotActivated);
    EXPECT_EQ(window.btnEArsivImageIndex(), 0);
    ASSERT_EQ(window.cxImageList1.size(), 2);
    EXPECT_EQ(window.cxImageList1[0].size(), QSize(16, 16));
    // The two images must differ, or the icon comparison after a press could not tell one state
    // from the other.
    EXPECT_NE(window.cxImageList1[0].toImage(), window.cxImageList1[1].toImage());
    EXPECT_FALSE(window.BtnPost->isVisible());
    EXPECT_FALSE(window.BtnVazgec->isVisible());
}

TEST(Pardune, EveryCaptionShowsWhole)
{
    ProgramFixture program;
    TFPardune& window = program.start();
    // Shown first, so that the layouts have given the controls their real sizes before these are
    // measured.
    window.show();
    EXPECT_EQ(testsupport::clippedCaptions(&window), QStringList());
    for (QRadioButton* item : window.rdProgItems)
        EXPECT_GE(item->width(), item->sizeHint().width()) << item->text().toStdString();
    // The group's rectangle is moved into the window's coordinates, since its own position counts
    // from its parent.
    const QRect group(window.rdProg->mapTo(&window, QPoint(0, 0)), window.rdProg->size());
    EXPECT_TRUE(window.rect().contains(group));
}

TEST(Pardune, PressWritesTheSevenRowsPerProgramWord)
{
    ProgramFixture program;
    // Both copies hold 0, so the press has to replace a value and also reduce two rows to one.
    TFPardune& window = program.start();
    // A row twice under the same word, and one with another value.
    for (int copy = 0; copy < 2; ++copy)
        program.execute("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                        "('HOTEL','EFaturaEnt','EArsiv Aktif','0')");

    press(window, 0);
    // The expected list holds each key once, so a leftover duplicate or a remaining 0 would make
    // it differ.
    EXPECT_EQ(sorted(program.rows(rowsOf("HOTEL"))), activationRowsWithValue("1"));
    EXPECT_EQ(window.btnEArsiv->text(), Activated);
    EXPECT_EQ(window.btnEArsivImageIndex(), 1);
    EXPECT_EQ(window.btnEArsiv->icon().pixmap(16).toImage(), window.cxImageList1[1].toImage());
    // CONFIGID is selected too, so deleting these rows and inserting them again with equal values
    // would also show up as a change.
    const QString hotelRows =
        "SELECT CONFIGID,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME='HOTEL' ORDER BY 1";
    const QStringList hotelBefore = program.rows(hotelRows);

    press(window, 1);
    EXPECT_EQ(ProgramName, "QNV");
    EXPECT_EQ(sorted(program.rows(rowsOf("QNV"))), activationRowsWithValue("1"));
    EXPECT_EQ(program.rows(hotelRows), hotelBefore);
    EXPECT_EQ(window.btnEArsiv->text(), Activated);
    EXPECT_TRUE(program.ui->messageTexts().isEmpty()) << program.ui->messageTexts().join("\n").toStdString();

    // The working mode is served from the cache: a change behind the program's back is not seen.
    program.execute(QStringLiteral("UPDATE CONFIG SET VALUESTR='3' WHERE KEYNAME='%1'").arg(WorkingModeKey));
    // The three possible answers tell the cases apart: 1 comes from the cache, 3 from the changed
    // table, and 0 is the default for a key not found.
    EXPECT_EQ(ReadConfig("EFatura", WorkingModeKey, "0"), "1");
}

TEST(Pardune, FailedWritesShowTheirErrorsAndKeepTheFirstState)
{
    ProgramFixture program;
    TFPardune& window = program.start();
    // Gives the snapshot a row with the value 0, so a write that got through for this key would be
    // visible as well as added rows.
    program.execute("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                    "('HOTEL','EFaturaEnt','EArsiv Aktif','0')");
    const QStringList before = program.rows(rowsOf("HOTEL"));
    // A setting of the connection, not of the file: reads still work and the file's permissions
    // stay untouched.
    program.execute("PRAGMA query_only=1"); // the database takes no writes

    press(window, 0);
    program.execute("PRAGMA query_only=0");
    // One message for the one cause, in Turkish, naming the file, with the engine's text beside it.
    const QStringList shown = program.ui->messageTexts();
    // The press has seven rows to write, yet the operator gets one message and not one per row.
    ASSERT_EQ(shown.size(), 1) << shown.join("\n").toStdString();
    EXPECT_TRUE(shown[0].contains("salt okunur")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("KORVANA.db")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("Hiçbir parametre yazılmadı.")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("readonly")) << shown[0].toStdString();
    EXPECT_EQ(window.btnEArsiv->text(), NotActivated);
    EXPECT_EQ(window.btnEArsivImageIndex(), 0);
    EXPECT_EQ(program.rows(rowsOf("HOTEL")), before);
}

TEST(Pardune, IncompleteConnectionParametersShowTheConnectionError)
{
    ProgramFixture program;
    TFPardune& window = program.start();
    // The parameters become incomplete in the run: every connect opens the
    // database selection; the operator leaves it.
    program.folder.writeFile("Database.Ini", "[Database]\r\nSQL Server 2000=1\r\n");
    // Closing the connection and clearing the cache make the press connect anew with the
    // parameters from the rewritten file.
    FSDM->DB->close();
    ClearConfigCache();
    int selections = 0;
    // A repeating timer, because the press may open the selection more than once. It fires inside
    // the dialog's own event loop while the press below is still blocked.
    QTimer leave;
    QObject::connect(&leave, &QTimer::timeout, [&selections] {
        QWidget* modal = QApplication::activeModalWidget();
        // Ticks without a modal window, or with a different one, do nothing.
        if (!modal || modal->objectName() != QLatin1String("FDYSEC")) return;
        ++selections;
        modal->findChild<QPushButton*>(QStringLiteral("BtnVazgec"))->click();
    });
    leave.start(5);
    // Messages from the start are dropped, so the count below covers the press alone.
    program.ui->clearRecord();

    press(window, 1);
    leave.stop();
    // The number of selections depends on how often the press tries to connect, so only their
    // presence is checked; the message must still come once.
    EXPECT_GT(selections, 0);
    const QStringList shown = program.ui->messageTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("bağlantı bilgileri tanımlanmamış")) << shown[0].toStdString();
    EXPECT_EQ(window.btnEArsiv->text(), NotActivated);
    EXPECT_EQ(window.btnEArsivImageIndex(), 0);
}

TEST(Pardune, RowsAreWrittenInTheirFixedOrder)
{
    ProgramFixture program;
    TFPardune& window = program.start();
    press(window, 1);

    // Sorted by CONFIGID to read the rows in the order they were inserted. The query names no
    // section, so an extra row anywhere under QNV fails the test too.
    const QStringList written =
        program.rows("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME='QNV' ORDER BY CONFIGID");
    const QStringList expected = {
        QStringLiteral("EFaturaEnt|EArsiv Aktif|1"),
        QStringLiteral("EFaturaEnt|e-Arşiv Aktif|1"),
        QStringLiteral("EFaturaEnt|EFatura Aktif|1"),
        QStringLiteral("EFaturaEnt|e-Fatura Aktif|1"),
        QStringLiteral("EFatura|") + WorkingModeKey + QStringLiteral("|1"),
        QStringLiteral("EFaturaEnt|Entegrator Kullaniliyor|1"),
        QStringLiteral("EFaturaEnt|Entegratör Kullanılıyor|1"),
    };
    EXPECT_EQ(written, expected);
}

TEST(Pardune, ADatabaseHeldByAnotherProgramIsWaitedForWhileTheWindowsRepaintThenNothingIsWritten)
{
    ProgramFixture program;
    TFPardune& window = program.start();
    const QStringList before = program.rows(rowsOf("HOTEL"));
    // A second connection to the same database plays the other program. SQLite allows one writer
    // at a time, so its open transaction keeps the press from writing.
    db::Connection otherProgram(QStringLiteral("Other"));
    otherProgram.setConnectionString(FSDM->DB->connectionString());
    otherProgram.beginWriteTransaction(0, {});
    otherProgram.execute(
        "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('X','Y','Z','1')");

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // At 50 ms a tick, the 20 ticks demanded below stand for at least a second in which the event
    // loop ran. A press that slept through its wait would leave the count near zero.
    ticker.start(50);
    QElapsedTimer waited;
    waited.start();
    press(window, 0);
    ticker.stop();

    // The press may not give up before the full busy wait is over.
    EXPECT_GE(waited.elapsed(), TConfigWriteGroup::BusyWaitMs);
    EXPECT_GE(ticks, 20); // the event loop ran while the press waited
    const QStringList shown = program.ui->messageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join("\n").toStdString();
    EXPECT_TRUE(shown[0].contains("başka bir program tarafından kullanılıyor")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("Hiçbir parametre yazılmadı.")) << shown[0].toStdString();
    EXPECT_EQ(window.btnEArsiv->text(), NotActivated);
    // Releases the lock and drops the other program's own row, so the table is back to what it was
    // before.
    otherProgram.rollback();
    EXPECT_EQ(program.rows(rowsOf("HOTEL")), before);

    // The same press is made again with the lock gone: the failed attempt must leave the window
    // and its connection fit for a second try.
    program.ui->clearRecord();
    press(window, 0);
    EXPECT_TRUE(program.ui->messageTexts().isEmpty());
    EXPECT_EQ(sorted(program.rows(rowsOf("HOTEL"))), activationRowsWithValue("1"));
    EXPECT_EQ(window.btnEArsiv->text(), Activated);
}

TEST(Pardune, AFullDiskWritesNoneOfTheRowsAndSaysSoOnce)
{
    ProgramFixture program;
    TFPardune& window = program.start();
    const QStringList before = program.rows(rowsOf("HOTEL"));
    // The database may not grow: the disk is full for it.
    program.execute(
        QStringLiteral("PRAGMA max_page_count=%1").arg(program.rows("PRAGMA page_count").value(0)));
    // The page limit alone is not enough, as the existing pages may still have free room. Rows of
    // 60 characters fill it until one more is refused; the bound of 20000 ends the test if the
    // limit never takes hold.
    for (int row = 0;; ++row) {
        ASSERT_LT(row, 20000);
        try {
            program.execute(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                                           "('FILL','F','%1','%2')")
                                .arg(row)
                                .arg(QString(60, u'x')));
        } catch (const db::DbError& e) {
            // Only a full disk may end the filling; an error of another kind fails the test here.
            ASSERT_EQ(e.kind(), db::DbErrorKind::DiskFull) << e.text().toStdString();
            break;
        }
    }

    press(window, 0);
    // The filling went through program.execute and its error was caught above, so the one message
    // expected comes from the press.
    const QStringList shown = program.ui->messageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join("\n").toStdString();
    EXPECT_TRUE(shown[0].contains("Diskte yer kalmadı")) << shown[0].toStdString();
    EXPECT_EQ(window.btnEArsiv->text(), NotActivated);
    EXPECT_EQ(program.rows(rowsOf("HOTEL")), before);
}

namespace {

// Stands for the file's whole content, so equal hashes before and after a run mean that no byte
// changed. EXPECT is used because ASSERT cannot return from a function that yields a value.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// 4 KB of random bytes over the given page of a database file.
void overwritePage(const QString& path, qint64 page, qint64 pageSize)
{
    // ReadWrite keeps the rest of the file; opening it with WriteOnly would empty it first.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite counts pages from 1: page 33 of 4096 bytes begins at 32 × 4096 = 131072, and page 1
    // begins at 0 whatever size is passed.
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    // The page number seeds the bytes, so each run does the same damage. The page size also limits
    // the length, which lets the header case pass 100 and leave the rest of page 1 alone.
    file.write(testsupport::pseudoRandomBytes(quint32(page)).left(int(pageSize)));
}

} // namespace

struct DamageCase
{
    // Becomes the last part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    bool header;       // the first 100 bytes overwritten, else the CONFIG table's page
    const char* cause; // the cause in the message
};

class DamagedDatabase : public testing::TestWithParam<DamageCase>
{
};

// One message at the start names the file, the cause and the check command, in
// Turkish and without a statement; the press says once that nothing was written.
TEST_P(DamagedDatabase, IsReportedOnceByNameAndLeftAsItWas)
{
    const DamageCase& c = GetParam();
    ProgramFixture program;
    program.start();
    // The table's first page has to be looked up while the database can still be read; the damage
    // is done after the stop, when the program no longer has the file open.
    const qint64 root =
        program.rows("SELECT rootpage FROM sqlite_master WHERE name='CONFIG'").value(0).toLongLong();
    const qint64 pageSize = program.rows("PRAGMA page_size").value(0).toLongLong();
    program.stop();
    const QString path = program.folder.filePath("DB/KORVANA.db");
    if (c.header)
        overwritePage(path, 1, 100);
    else
        overwritePage(path, root, pageSize);
    // Taken after the damage and compared at the end: the program may neither repair the file nor
    // write to it.
    const QByteArray damaged = fileHash(path);

    program.ui->clearRecord();
    TFPardune& window = program.start();
    QStringList shown = program.ui->messageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join("\n---\n").toStdString();
    const QString atStart = shown[0];
    EXPECT_TRUE(atStart.contains(QString::fromUtf8(c.cause))) << atStart.toStdString();
    EXPECT_TRUE(atStart.contains("KORVANA.db")) << atStart.toStdString();
    EXPECT_TRUE(atStart.contains("PRAGMA integrity_check")) << atStart.toStdString();
    // Pieces of SQL or of the engine's own wording must not reach the operator in this message.
    for (const char* foreign : {"nothing more", "UPDATE ", "SELECT ", "INSERT "})
        EXPECT_FALSE(atStart.contains(foreign)) << foreign << ": " << atStart.toStdString();

    press(window, 0);
    shown = program.ui->messageTexts();
    // The record was not cleared after the start, so the second entry is the one the press added.
    ASSERT_EQ(shown.size(), 2) << shown.join("\n---\n").toStdString();
    EXPECT_TRUE(shown[1].contains(QString::fromUtf8(c.cause))) << shown[1].toStdString();
    // Counted and not merely searched for, so a message that repeats its cause or its closing
    // sentence for several rows fails.
    EXPECT_EQ(shown[1].count("Hiçbir parametre yazılmadı."), 1) << shown[1].toStdString();
    EXPECT_EQ(shown[1].count(QString::fromUtf8(c.cause)), 1) << shown[1].toStdString();
    EXPECT_EQ(window.btnEArsiv->text(), NotActivated);
    // The file is hashed after the stop, so a write made while closing would be noticed as well.
    program.stop();
    EXPECT_EQ(fileHash(path), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Pardune, DamagedDatabase,
    testing::Values(DamageCase{"ConfigPage", false, "bozuk"},
                    DamageCase{"NotADatabaseHeader", true, "bir SQLite veritabanı değil"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(Pardune, ADamagedSideFileIsNamedAndTheActivationStillWorks)
{
    ProgramFixture program;
    program.start();
    // Each of the 2000 rows holds 200 hex characters, 400000 in all. With pages of 4096 bytes that
    // is more than 97 pages, so page 33 lies well inside the file.
    program.execute("CREATE TABLE AUTOLOG.OLAY (NO INTEGER PRIMARY KEY, METIN NVARCHAR(250))");
    program.execute("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<2000) "
                    "INSERT INTO AUTOLOG.OLAY SELECT I, hex(randomblob(100)) FROM N");
    const qint64 pageSize = program.rows("PRAGMA AUTOLOG.page_size").value(0).toLongLong();
    program.stop();
    const QString path = program.folder.filePath("DB/AUTOLOG.db");
    // Page 1 with the header and the schema stays whole, so the side file still opens and the
    // damage is met only when the table is read.
    overwritePage(path, 33, pageSize);
    const QByteArray damaged = fileHash(path);

    program.ui->clearRecord();
    TFPardune& window = program.start();
    // A read of the side file meets the damage: one stop with its message.
    EXPECT_THROW(SQLHasRows("SELECT NO FROM AUTOLOG.OLAY WHERE METIN=''"), stop::SilentAbort);
    // Nothing was cleared since the start, so this also shows that the start itself had no message
    // of its own.
    QStringList shown = program.ui->messageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join("\n---\n").toStdString();
    EXPECT_TRUE(shown[0].contains("bozuk")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("AUTOLOG.db")) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains("KORVANA.db")) << shown[0].toStdString();

    press(window, 0);
    // Still the one message from the read: the activation writes to the main database and adds
    // none.
    EXPECT_EQ(program.ui->messageTexts().size(), 1);
    EXPECT_EQ(sorted(program.rows(rowsOf("HOTEL"))), activationRowsWithValue("1"));
    EXPECT_EQ(window.btnEArsiv->text(), Activated);
    program.stop();
    EXPECT_EQ(fileHash(path), damaged);
}

namespace {

struct SideFileDamage
{
    const char* name;
    // The part before the dot also serves as the schema name in SQL: "AUTOLOG.db" gives
    // AUTOLOG.sqlite_master.
    const char* file;
    int from; // first byte of page 1 overwritten
    // From 0 with length 100 covers the file header; from 100 with length 3996 covers the rest of
    // a 4096-byte page, as 100 + 3996 = 4096.
    int length;
};

class ParduneSideFileDamage : public testing::TestWithParam<SideFileDamage>
{
};

} // namespace

// The header or the schema of a side file damaged: it is named once, the main
// database opens and the activation works; the side file is left as it was.
TEST_P(ParduneSideFileDamage, TheMainDatabaseStillOpens)
{
    const SideFileDamage& damage = GetParam();
    ProgramFixture program;
    // A run that is stopped at once, just to have the program create its database files.
    program.start();
    program.stop();
    const QString path = program.folder.filePath(QStringLiteral("DB/") + damage.file);
    {
        // The inner block closes the file at its end, so the new bytes are written out before the
        // hash is taken and the program starts again.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(damage.from));
        // A fixed seed gives the same bytes on each run.
        file.write(testsupport::pseudoRandomBytes(7).left(damage.length));
    }
    const QByteArray damaged = fileHash(path);

    program.ui->clearRecord();
    TFPardune& window = program.start();
    const QStringList shown = program.ui->messageTexts();
    // The damage may be reported at the start or only when a statement meets it, so none or one
    // message is accepted here.
    ASSERT_LE(shown.size(), 1) << shown.join("\n---\n").toStdString();
    // A COUNT gives one row even when it counts nothing, so this checks that the main database
    // answers, not how many settings it holds.
    EXPECT_EQ(program.rows("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME='HOTEL'").size(), 1);
    // A statement on the side file names it as damaged.
    EXPECT_THROW(
        SQLHasRows(
            QStringLiteral("SELECT * FROM %1.sqlite_master").arg(QString(damage.file).section(u'.', 0, 0))),
        stop::SilentAbort);
    const QStringList named = program.ui->messageTexts();
    // Exactly one in total: a file already named at the start is not named again by the failing
    // statement.
    ASSERT_EQ(named.size(), 1) << named.join("\n---\n").toStdString();
    EXPECT_TRUE(named[0].contains("bozuk")) << named[0].toStdString();
    EXPECT_TRUE(named[0].contains(damage.file)) << named[0].toStdString();

    press(window, 0);
    // The press adds no message, although a damaged file is still attached beside the main
    // database.
    EXPECT_EQ(program.ui->messageTexts().size(), 1)
        << program.ui->messageTexts().join("\n---\n").toStdString();
    EXPECT_EQ(sorted(program.rows(rowsOf("HOTEL"))), activationRowsWithValue("1"));
    EXPECT_EQ(window.btnEArsiv->text(), Activated);
    program.stop();
    EXPECT_EQ(fileHash(path), damaged);
}

INSTANTIATE_TEST_SUITE_P(HeaderOrSchema, ParduneSideFileDamage,
                         testing::Values(SideFileDamage{"AutologHeader", "AUTOLOG.db", 0, 100},
                                         SideFileDamage{"AutologSchema", "AUTOLOG.db", 100, 3996},
                                         SideFileDamage{"SetupHeader", "DIVEROVIVI.db", 0, 100},
                                         SideFileDamage{"SetupSchema", "DIVEROVIVI.db", 100, 3996}),
                         [](const testing::TestParamInfo<SideFileDamage>& info) {
                             // The case's name takes the place of the running number in the test's
                             // name.
                             return std::string(info.param.name);
                         });

// From the keyboard, as the README says: Enter on the button moves on to the
// next control and writes nothing; Space presses it.
TEST(Pardune, EnterOnTheButtonMovesOnAndSpacePressesIt)
{
    ProgramFixture program;
    TFPardune& window = program.start();
    // Qt reports a focus widget only in the active window, so the window is activated before the
    // button gets the focus.
    QApplication::setActiveWindow(&window);
    window.btnEArsiv->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), window.btnEArsiv);

    QTest::keyClick(window.btnEArsiv, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), window.btnEArsiv) << "Enter moves to the next control";
    // The unchanged caption shows that Enter did not press the button on its way to the next
    // control.
    EXPECT_EQ(window.btnEArsiv->text(), NotActivated);

    // Enter has moved the focus away, so the button needs it back before Space. No program is
    // chosen here; the first item is already selected at the start.
    window.btnEArsiv->setFocus();
    QTest::keyClick(window.btnEArsiv, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.btnEArsiv->text(), Activated);
}
