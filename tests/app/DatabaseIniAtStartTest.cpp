// Start-up on a Database.Ini as an operator may leave it: hand-edited, naming
// a file that is not there, unreadable, or in a folder the program cannot
// write. The program opens the database meant or says once why it cannot,
// and a start it cannot go on with ends the run.
#include "ProgramFixture.h"

#include "app/ProgramStart.h"
#include "core/settings/ConfigCache.h"
#include "core/windows/FormClasses.h"
#include "forms/dialogs/ConfirmMsgForm.h"
#include "forms/dialogs/ConfirmMsgServices.h"
#include "platform/ui/Application.h"
#include "support/ModalDriver.h"
#include "support/UnreadableBytes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Reads the row that installProgram() writes. Getting "real" back proves that a start opened the
// installed database and not a freshly made one.
const QString Marker =
    QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Test' AND KEYNAME='Marker'");

// Every database selection that opens is recorded and left with Cancel.
class SelectionRecorder
{
public:
    // Polls with a timer because a modal window blocks startProgram() in its own event loop, where
    // timers still fire. Create the recorder before the start and keep it alive until the start
    // returns, or a selection would wait there with nobody to close it.
    SelectionRecorder()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("FDYSEC") || modal == m_last) return;
            // A QPointer turns null when its window is destroyed, so a later selection counts
            // again even if it is allocated at the same address.
            m_last = modal; // one count per window, also while it closes
            ++opened;
            page = modal->findChild<QTabWidget*>(QStringLiteral("PC"))->currentIndex();
            // Page and files describe the latest selection only, while opened adds up over the
            // recorder's life.
            files.clear();
            const auto* list = modal->findChild<QListWidget*>(QStringLiteral("FLB"));
            for (int i = 0; i < list->count(); ++i)
                files << list->item(i)->text();
            modal->findChild<QPushButton*>(QStringLiteral("BtnVazgec"))->click();
        });
        m_timer.start(5);
    }

    int opened = 0;
    // Stays -1 while no selection has opened, which no real tab index of a filled tab widget
    // equals.
    int page = -1;
    QStringList files;

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

class DatabaseIniAtStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        ui::setTerminateHook([this] { ++terminations; });
    }
    void TearDown() override
    {
        ui::setTerminateHook({});
        // The terminated state belongs to the process, not to the fixture, and would otherwise
        // carry over into the next test.
        ui::resetTermination();
    }

    // A first run leaves the embedded database with a marker row.
    void installProgram()
    {
        program.start();
        program.execute(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                                       "('HOTEL','Test','Marker','real')"));
        // Stops the first run before a test replaces Database.Ini or moves the database files.
        // Clearing the record then lets the tests count only the messages of the start they
        // examine.
        program.stop();
        program.ui->clearRecord();
    }

    // Starts on whatever Database.Ini the test has left in the program folder. The result is null
    // when the start ended without a main window, and it is also kept in program.window for the
    // later checks.
    TFPardune* startProgram()
    {
        // Settings cached by an earlier run in this process would otherwise hide the file the test
        // has just written.
        ClearConfigCache();
        SetProgramGlobals();
        program.window = CreateProgramWindows();
        return program.window;
    }

    // Expects exactly one termination since the counter was last zero, so a test that starts the
    // program several times must reset the counter between rounds.
    void expectEndedWithoutMainWindow()
    {
        EXPECT_EQ(program.window, nullptr);
        EXPECT_EQ(terminations, 1);
        EXPECT_TRUE(ui::applicationTerminated());
        // Looks the window up by name as well, since a null return alone would not show that a
        // half-built main window was left behind.
        EXPECT_EQ(FindApplicationWindow(QStringLiteral("FPardune")), nullptr);
    }

    QString messages() const { return program.ui->messageTexts().join(QStringLiteral("\n---\n")); }

    ProgramFixture program;
    int terminations = 0;
};

TEST_F(DatabaseIniAtStart, BlanksAroundKeysAndValuesNameTheRealDatabase)
{
    installProgram();
    // Blanks stand on both sides of the equals sign and after the file name. The check for a
    // folder called " DB" at the end catches a value used with its leading blank.
    program.folder.writeFile(QStringLiteral("Database.Ini"),
                             "[Database]\r\nSQL Server 2000 = 0\r\n[Hotel]\r\n"
                             "Veri Tabanı Dosyası = DB\\KORVANA.db \r\n");
    ASSERT_NE(startProgram(), nullptr) << messages().toStdString();
    EXPECT_EQ(program.rows(Marker), QStringList{QStringLiteral("real")});
    EXPECT_TRUE(program.ui->messageTexts().isEmpty()) << messages().toStdString();
    EXPECT_FALSE(QFileInfo::exists(program.folder.filePath(QStringLiteral(" DB"))));
}

TEST_F(DatabaseIniAtStart, AMissingDatabaseFileIsNamedNeverCreatedAndCancelEndsTheRun)
{
    installProgram();
    // The folder YOK does not exist, so neither the file nor its parent can be found. The last
    // check makes sure that looking for them did not create the folder.
    program.folder.writeFile(
        QStringLiteral("Database.Ini"),
        "[Database]\r\nSQL Server 2000=0\r\n[Hotel]\r\nVeri Tabanı Dosyası=YOK\\KORVANA.db\r\n");
    const SelectionRecorder selections;
    startProgram();

    expectEndedWithoutMainWindow();
    ASSERT_EQ(program.ui->messageTexts().size(), 1) << messages().toStdString();
    const QString shown = program.ui->messageTexts().first();
    EXPECT_TRUE(shown.contains(QStringLiteral("bulunamadı"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(program.folder.filePath(QStringLiteral("YOK/KORVANA.db"))))
        << shown.toStdString();
    // The selection offers the databases of DB/.
    EXPECT_EQ(selections.opened, 1);
    // A missing file opens the selection on page 0; incomplete server parameters open it on page
    // 1, as a later test expects.
    EXPECT_EQ(selections.page, 0);
    EXPECT_EQ(selections.files, QStringList{QStringLiteral("KORVANA.db")});
    EXPECT_FALSE(QFileInfo::exists(program.folder.filePath(QStringLiteral("YOK"))));
}

TEST_F(DatabaseIniAtStart, AnAbsolutePathIsTakenAsItIs)
{
    installProgram();
    const testsupport::TempFolder elsewhere;
    QDir().mkpath(elsewhere.filePath(QStringLiteral("absdb")));
    // The files are moved, not copied, so no KORVANA.db stays in DB/ that the start could open by
    // mistake and still find the marker.
    for (const char* name : {"KORVANA.db", "DIVEROVIVI.db", "AUTOLOG.db"})
        ASSERT_TRUE(QFile::rename(program.folder.filePath(QStringLiteral("DB/") + name),
                                  elsewhere.filePath(QStringLiteral("absdb/") + name)));
    const QString database = elsewhere.filePath(QStringLiteral("absdb/KORVANA.db"));
    program.folder.writeFile(
        QStringLiteral("Database.Ini"),
        "[Database]\r\nSQL Server 2000=0\r\n[Hotel]\r\nVeri Tabanı Dosyası=" + database.toUtf8() + "\r\n");
    ASSERT_NE(startProgram(), nullptr) << messages().toStdString();
    EXPECT_EQ(program.rows(Marker), QStringList{QStringLiteral("real")});
    EXPECT_TRUE(program.ui->messageTexts().isEmpty()) << messages().toStdString();
    // Closes the connections before the database file is removed.
    program.stop();

    // Missing there: the message names the path as written.
    QFile::remove(database);
    const SelectionRecorder selections;
    startProgram();
    expectEndedWithoutMainWindow();
    ASSERT_EQ(program.ui->messageTexts().size(), 1) << messages().toStdString();
    // The colon and blank before the path and the line break after it pin the whole path, so a
    // program folder put in front of it would fail the test.
    EXPECT_TRUE(program.ui->messageTexts().first().contains(QStringLiteral(": ") + database + u'\n'))
        << messages().toStdString();
    EXPECT_FALSE(QFileInfo::exists(database));
}

TEST_F(DatabaseIniAtStart, ALongPathIsCutInItsMessage)
{
    installProgram();
    // About 100 KB of path, still short enough for the file to be read. The 10 MB path of the
    // HugePath case below is refused as too large instead.
    const QByteArray path = "DB\\" + QByteArray(100 * 1024, 'x') + ".db";
    program.folder.writeFile(QStringLiteral("Database.Ini"),
                             "[Database]\r\nSQL Server 2000=0\r\n[Hotel]\r\nVeri Tabanı Dosyası=" + path +
                                 "\r\n");
    const SelectionRecorder selections;
    startProgram();

    expectEndedWithoutMainWindow();
    EXPECT_EQ(selections.opened, 1);
    ASSERT_EQ(program.ui->messageTexts().size(), 1);
    const QString shown = program.ui->messageTexts().first();
    EXPECT_LT(shown.size(), 1000);
    EXPECT_TRUE(shown.contains(QStringLiteral("bulunamadı"))) << shown.toStdString();
    // The end of the path has to survive the cut, because it holds the file name.
    EXPECT_TRUE(shown.contains(QStringLiteral("xxx.db"))) << shown.toStdString();
}

struct UnreadableCase
{
    const char* name;
    QByteArray bytes; // empty: a folder of that name
    // Text the message must contain as the reason, in UTF-8.
    const char* cause;
};

// Lets the test framework print a case by its name instead of dumping its bytes, which run to 10
// MB in the largest case.
std::ostream& operator<<(std::ostream& os, const UnreadableCase& c)
{
    return os << c.name;
}

class UnreadableDatabaseIni : public DatabaseIniAtStart, public ::testing::WithParamInterface<UnreadableCase>
{
};

// Reported once with its path and cause; no selection opens, the file stays as it was.
TEST_P(UnreadableDatabaseIni, IsReportedOnceAndLeftAsItWas)
{
    installProgram();
    const UnreadableCase& c = GetParam();
    const QString path = program.folder.filePath(QStringLiteral("Database.Ini"));
    // Clears the path first: mkpath() cannot make a folder where a file of that name stands.
    QFile::remove(path);
    if (c.bytes.isEmpty())
        QDir().mkpath(path);
    else
        program.folder.writeFile(QStringLiteral("Database.Ini"), c.bytes);
    const SelectionRecorder selections;
    startProgram();

    expectEndedWithoutMainWindow();
    EXPECT_EQ(selections.opened, 0);
    ASSERT_EQ(program.ui->messageTexts().size(), 1) << messages().toStdString();
    const QString shown = program.ui->messageTexts().first();
    EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(c.cause))) << shown.toStdString();
    // The folder case has no bytes to compare, so it only checks that the folder is still there.
    if (c.bytes.isEmpty()) {
        EXPECT_TRUE(QFileInfo(path).isDir());
    } else {
        EXPECT_EQ(program.folder.readFile(QStringLiteral("Database.Ini")), c.bytes);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, UnreadableDatabaseIni, testing::Values(
    UnreadableCase{"Utf16", testsupport::utf16Bytes(QStringLiteral("[Database]\r\nSQL Server 2000=0\r\n"), false, true), "UTF-16"},
    UnreadableCase{"Binary", testsupport::pseudoRandomBytes(2026), "metin değil"},
    UnreadableCase{"Folder", QByteArray(), "klasör"},
    UnreadableCase{"HugePath", "[Database]\r\nSQL Server 2000=0\r\n[Hotel]\r\nVeri Tabanı Dosyası=DB\\" +
                                   QByteArray(10 * 1024 * 1024, 'x') + ".db\r\n", "çok büyük"}
), [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });
// clang-format on

// Empty, or without "SQL Server 2000": the server parameters are incomplete.
// The selection opens once; leaving it ends the run.
TEST_F(DatabaseIniAtStart, IncompleteParametersOpenTheSelectionOnceAndCancelEndsTheRun)
{
    installProgram();
    // The first round has an empty file; the second names a database file but not the mode, which
    // is not enough to open it.
    for (const QByteArray& ini :
         {QByteArray(), QByteArray("[Hotel]\r\nVeri Tabanı Dosyası=DB\\KORVANA.db\r\n")}) {
        program.folder.writeFile(QStringLiteral("Database.Ini"), ini);
        const SelectionRecorder selections;
        startProgram();

        expectEndedWithoutMainWindow();
        EXPECT_EQ(selections.opened, 1) << ini.toStdString();
        EXPECT_EQ(selections.page, 1) << ini.toStdString();
        EXPECT_TRUE(program.ui->messageTexts().isEmpty()) << messages().toStdString();
        // SetUp runs once per test, not once per round. Without this reset the second round would
        // count two terminations and begin in a terminated state.
        program.stop();
        program.ui->clearRecord();
        terminations = 0;
        ui::resetTermination();
    }
}

TEST_F(DatabaseIniAtStart, AFirstStartCutShortCompletesNextTime)
{
    // Cut after the empty database file was made, before Database.Ini was written.
    QDir().mkpath(program.folder.filePath(QStringLiteral("DB")));
    // SQLite takes a file of zero bytes for an empty database, so the file exists but holds no
    // tables. The start must fill it instead of treating it as installed.
    program.folder.writeFile(QStringLiteral("DB/KORVANA.db"), QByteArray());
    ASSERT_NE(startProgram(), nullptr) << messages().toStdString();
    // One row in OTEL shows that both the tables and their first data were written.
    EXPECT_EQ(program.rows(QStringLiteral("SELECT COUNT(*) FROM OTEL")), QStringList{QStringLiteral("1")});
    program.stop();

    // Cut after Database.Ini named the mode only.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(program.folder.filePath(QStringLiteral("DB/KORVANA.db") + suffix));
    // The -wal and -shm files were removed along with the old database, since a log left by it
    // must not lie beside the new empty file.
    program.folder.writeFile(QStringLiteral("DB/KORVANA.db"), QByteArray());
    program.folder.writeFile(QStringLiteral("Database.Ini"), "[Database]\r\nSQL Server 2000=0\r\n");
    ASSERT_NE(startProgram(), nullptr) << messages().toStdString();
    EXPECT_EQ(program.rows(QStringLiteral("SELECT COUNT(*) FROM OTEL")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(program.ui->messageTexts().isEmpty()) << messages().toStdString();
}

// A folder nobody may create files in: the permission bits for an ordinary
// user, the immutable flag for the superuser. False where neither holds.
class UnwritableFolder
{
public:
    // The superuser passes over permission bits, hence the immutable flag for that case. Otherwise
    // only the write permission goes, so the program can still enter the folder and read it.
    explicit UnwritableFolder(const QString& Folder) : m_folder(Folder)
    {
        if (geteuid() == 0)
            m_immutable = setImmutable(true);
        else
            QFile::setPermissions(Folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~UnwritableFolder()
    {
        // The flag has to go first, because the permissions of an immutable folder cannot be
        // changed. Both steps must be done before the temporary folder can be deleted.
        if (m_immutable) setImmutable(false);
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool holds() const
    {
        // Tries to create a real file instead of trusting the calls above, as a file system may
        // ignore or not support them. If the probe does open, QTemporaryFile removes it again.
        QTemporaryFile probe(m_folder + QStringLiteral("/probe-XXXXXX"));
        return !probe.open();
    }

private:
    bool setImmutable(bool On)
    {
        const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        // Reads the present flags so that only the immutable bit changes. If the read fails, done
        // stays false and nothing is written, as flags would then not hold the folder's real
        // state.
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = On ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    QString m_folder;
    // True only if the flag was really set, so the destructor does not try to clear one that never
    // was.
    bool m_immutable = false;
};

TEST_F(DatabaseIniAtStart, AFirstStartInAFolderItCannotWriteSaysSoOnce)
{
    const SelectionRecorder selections;
    {
        // The inner block unlocks the folder as soon as the start returns, and also when the test
        // is skipped, so the fixture can clean up. No installProgram() here: this must be the
        // first start.
        const UnwritableFolder locked(program.folder.path());
        if (!locked.holds()) GTEST_SKIP() << "this file system lets every folder be written";
        startProgram();
    }
    expectEndedWithoutMainWindow();
    EXPECT_EQ(selections.opened, 0);
    ASSERT_EQ(program.ui->messageTexts().size(), 1) << messages().toStdString();
    const QString shown = program.ui->messageTexts().first();
    EXPECT_TRUE(shown.contains(QStringLiteral("yazılamıyor"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(program.folder.path())) << shown.toStdString();
    EXPECT_FALSE(QFileInfo::exists(program.folder.filePath(QStringLiteral("Database.Ini"))));
}

// The program's own message dialog says it, and nothing the dialog reads
// before it shows opens the database selection.
TEST_F(DatabaseIniAtStart, AFirstStartInAFolderItCannotWriteEndsWithTheMessageDialog)
{
    // Puts the real message dialog in place of the scripted answers that the other tests record in
    // program.ui.
    TConfirmMsgServices dialogs(*program.ui);
    ui::setUiServices(&dialogs);
    // Declared after dialogs and so run before its destruction, which keeps the program from
    // holding a pointer to a dead object.
    const auto scripted = qScopeGuard([this] { ui::setUiServices(program.ui.get()); });
    QStringList shown;
    // Registered before the start, which blocks while the dialog is open. The step reads the label
    // first and then clicks BtnPost so that the start can go on.
    testsupport::onNextModal([&shown](QWidget* Modal) {
        auto* message = qobject_cast<TFConfirmMsgForm*>(Modal);
        ASSERT_NE(message, nullptr) << "the first window is the message";
        shown << message->lblmsg->text();
        message->BtnPost->click();
    });
    const SelectionRecorder selections;
    {
        const UnwritableFolder locked(program.folder.path());
        if (!locked.holds()) {
            // The waiting step refers to the local list shown, so it must not outlive this test
            // and meet the first modal window of another.
            testsupport::cancelPendingModalSteps();
            GTEST_SKIP() << "this file system lets every folder be written";
        }
        startProgram();
    }
    expectEndedWithoutMainWindow();
    EXPECT_EQ(selections.opened, 0);
    // The text comes from the dialog's label, not from program.ui, so this shows that the user
    // would really see it.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("yazılamıyor"))) << shown.first().toStdString();
}

} // namespace
