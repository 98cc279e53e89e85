/*
 * Runs an FTP client against a live local server and feeds fixed lines to a listing parser. The
 * fixture serves one temporary folder and logs in before its tests, so a test can act through the
 * client and look at the result on disk in root, or prepare files there and read them back; local
 * is the other end of the transfers. The failure test does without the fixture because it needs
 * logins that do not succeed. The parser test opens no connection and passes its own current time.
 */
#include "platform/net/FtpClient.h"
#include "platform/net/FtpError.h"
#include "platform/net/FtpListing.h"
#include "platform/text/WallClock.h"
#include "support/FtpTestServer.h"
#include "support/HttpStubServer.h"
#include "support/TempFolder.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using net::FtpClient;
using net::FtpEntry;
using net::FtpError;
using testsupport::FtpTestServer;
using testsupport::TempFolder;

namespace {

// A fatal assertion in SetUp keeps the test body from running, so no body meets a client that was
// never connected.
class FtpClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << "python3-pyftpdlib is needed (tools/install-deps)";
        client.connectTo(server.host(), server.user(), server.password());
    }

    // Built in this order and destroyed in reverse: server needs root.path() in its initializer,
    // and the client goes before the server and the folders do.
    TempFolder root;
    TempFolder local;
    FtpTestServer server{root.path()};
    FtpClient client;
};

// Sorts and drops the two dot entries, so a comparison depends neither on the server's order nor
// on whether it lists the folder itself and its parent.
QStringList namesOf(const QList<FtpEntry>& entries)
{
    QStringList names;
    for (const FtpEntry& e : entries)
        if (e.name != u"." && e.name != u"..") names << e.name;
    names.sort();
    return names;
}

} // namespace

TEST_F(FtpClientTest, ListsTurkishNamesWithKindSizeAndDate)
{
    // Five bytes of content give the size of 5 checked below. The second write makes the subfolder
    // Alt; the file in it must not show in the parent's listing.
    root.writeFile(QStringLiteral("Raporlar/Şube Özeti.fr3"), "12345");
    root.writeFile(QStringLiteral("Raporlar/Alt/ğ.txt"), "x");
    client.changeFolder(QStringLiteral("Raporlar"));
    EXPECT_EQ(client.currentFolder(), QStringLiteral("/Raporlar/"));
    const QList<FtpEntry> entries = client.list();
    EXPECT_EQ(namesOf(entries), (QStringList{QStringLiteral("Alt"), QStringLiteral("Şube Özeti.fr3")}));
    // The name check above proves that both entries are there, so neither branch can be skipped
    // unnoticed.
    for (const FtpEntry& e : entries) {
        if (e.name == u"Alt") {
            EXPECT_EQ(e.kind, FtpEntry::Kind::Folder);
        }
        if (e.name.endsWith(u".fr3")) {
            EXPECT_EQ(e.kind, FtpEntry::Kind::File);
            EXPECT_EQ(e.size, 5);
            EXPECT_TRUE(e.modified.isValid());
            EXPECT_FALSE(e.rawLine.isEmpty());
        }
    }
    client.changeFolderUp();
    EXPECT_EQ(client.currentFolder(), QStringLiteral("/"));
}

TEST_F(FtpClientTest, RoundTripOfAFileThroughFoldersAndRename)
{
    const QByteArray content(300000, 'k');
    local.writeFile(QStringLiteral("çıkış.bin"), content);
    client.makeFolder(QStringLiteral("Yeni Klasör"));
    // The remote target is relative to the current folder, still the root here; the exists call
    // with a leading slash must reach the same file.
    client.upload(local.filePath(QStringLiteral("çıkış.bin")), QStringLiteral("Yeni Klasör/çıkış.bin"));
    EXPECT_TRUE(root.readFile(QStringLiteral("Yeni Klasör/çıkış.bin")) == content);
    EXPECT_TRUE(client.exists(QStringLiteral("/Yeni Klasör/çıkış.bin")));
    EXPECT_FALSE(client.exists(QStringLiteral("Yeni Klasör/yok.bin")));

    client.rename(QStringLiteral("Yeni Klasör/çıkış.bin"), QStringLiteral("Yeni Klasör/giriş.bin"));
    // Fetches under the new name, so equal bytes show that the rename kept the content. This call
    // also creates geri.bin, which makes the repeated download fail.
    client.download(QStringLiteral("Yeni Klasör/giriş.bin"), local.filePath(QStringLiteral("geri.bin")));
    EXPECT_TRUE(local.readFile(QStringLiteral("geri.bin")) == content);
    // The target must be new.
    EXPECT_THROW(
        client.download(QStringLiteral("Yeni Klasör/giriş.bin"), local.filePath(QStringLiteral("geri.bin"))),
        FtpError);
}

TEST_F(FtpClientTest, RefusalsCarryTheServerReply)
{
    try {
        client.download(QStringLiteral("yok.fr3"), local.filePath(QStringLiteral("yok.fr3")));
        ADD_FAILURE() << "no error";
    } catch (const FtpError& e) {
        // 550 is the FTP reply for a file that is unavailable; the message has to keep the
        // server's own text, code first.
        EXPECT_TRUE(e.remoteMissing());
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("550 "))) << e.what();
    }
    EXPECT_THROW(client.rename(QStringLiteral("yok"), QStringLiteral("var")), FtpError);
    EXPECT_THROW(client.changeFolder(QStringLiteral("Yok")), FtpError);
    // A refused change must leave the remembered folder alone, or later relative names would start
    // from a folder never entered.
    EXPECT_EQ(client.currentFolder(), QStringLiteral("/"));
    // A line break ends an FTP command, so this name sent as it stands would arrive as two
    // commands, the second being DELE x.
    EXPECT_THROW(client.makeFolder(QStringLiteral("a\r\nDELE x")), FtpError);
}

TEST(FtpClientFailures, WrongPasswordClosedPortAndStalledServer)
{
    TempFolder root;
    FtpTestServer server(root.path());
    ASSERT_TRUE(server.started());
    FtpClient client;
    try {
        client.connectTo(server.host(), server.user(), QStringLiteral("Yanlis-Parola-7"));
        ADD_FAILURE() << "logged in";
    } catch (const FtpError& e) {
        // Error texts can end up on screen or in logs, so the password must not be in them. 530 is
        // the FTP reply for "not logged in".
        EXPECT_FALSE(e.message().contains(QStringLiteral("Yanlis-Parola-7")));
        EXPECT_EQ(e.replyCode(), 530);
    }
    EXPECT_FALSE(client.isConnected());

    const quint16 closed = testsupport::HttpStubServer::closedPort();
    EXPECT_THROW(client.connectTo(QStringLiteral("127.0.0.1:%1").arg(closed), QStringLiteral("u"), {}),
                 FtpError);
    EXPECT_THROW(client.connectTo(QStringLiteral("host/../x@y"), QStringLiteral("u"), {}), FtpError);

    FtpTestServer stalled(root.path(), {}, {}, FtpTestServer::Mode::Stall);
    ASSERT_TRUE(stalled.started());
    client.setOptions({1000, 1000});
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(client.connectTo(stalled.host(), QStringLiteral("u"), QStringLiteral("p")), FtpError);
    // A loose bound: it shows that connectTo gives up by itself, not the exact moment.
    EXPECT_LT(timer.elapsed(), 8000);
}

TEST(FtpListing, ParsesUnixWindowsAndMlsdLines)
{
    // Unix listings give recent dates without a year, so the parser needs a current time. Seen
    // from 10 March 2024, Mar 5 14:07 lies in 2024, while Apr 1 09:00 would still be ahead and so
    // belongs to 2023.
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 0));
    struct Row
    {
        const char* line;
        bool mlsd;
        const char* name;
        FtpEntry::Kind kind;
        qint64 size;
        QDateTime modified;
    };
    // Windows lines are month-day-year with a 12-hour clock: 02:07PM is 14:07 and 12:00AM is hour
    // 0. A number of twenty nines exceeds the qint64 maximum of about 9.2e18, so the size becomes
    // -1 while the name and date are kept.
    const Row rows[] = {
        {"-rw-r--r--   1 owner group   1234 Mar  5 14:07 a b.fr3", false, "a b.fr3", FtpEntry::Kind::File,
         1234, text::wallClock(QDate(2024, 3, 5), QTime(14, 7))},
        {"drwxr-xr-x   2 owner group   4096 Dec 31  2022 FR3", false, "FR3", FtpEntry::Kind::Folder, 4096,
         text::wallClock(QDate(2022, 12, 31), QTime(0, 0))},
        {"lrwxrwxrwx   1 owner group      3 Apr  1 09:00 link -> x", false, "link", FtpEntry::Kind::Link, 3,
         text::wallClock(QDate(2023, 4, 1), QTime(9, 0))},
        {"03-05-24  02:07PM                 1234 rapor.fr3", false, "rapor.fr3", FtpEntry::Kind::File, 1234,
         text::wallClock(QDate(2024, 3, 5), QTime(14, 7))},
        {"12-31-22  12:00AM       <DIR>          Eski Tasarım", false, "Eski Tasarım", FtpEntry::Kind::Folder,
         -1, text::wallClock(QDate(2022, 12, 31), QTime(0, 0))},
        {"type=file;size=77;modify=20240305140709; ş.txt", true, "ş.txt", FtpEntry::Kind::File, 77,
         text::wallClock(QDate(2024, 3, 5), QTime(14, 7, 9))},
        {"type=dir;modify=20240305140709;perm=el; Alt", true, "Alt", FtpEntry::Kind::Folder, -1,
         text::wallClock(QDate(2024, 3, 5), QTime(14, 7, 9))},
        // A wall-clock time inside a spring-forward hour of some zones.
        {"03-10-24  02:30AM                    5 gap.txt", false, "gap.txt", FtpEntry::Kind::File, 5,
         text::wallClock(QDate(2024, 3, 10), QTime(2, 30))},
        // Sizes that are no byte count are unknown.
        {"type=file;size=-2024; eksi.txt", true, "eksi.txt", FtpEntry::Kind::File, -1, QDateTime()},
        {"type=file;size=12x; harf.txt", true, "harf.txt", FtpEntry::Kind::File, -1, QDateTime()},
        {"-rw-r--r--   1 owner group   99999999999999999999 Mar  5 14:07 dev.bin", false, "dev.bin",
         FtpEntry::Kind::File, -1, text::wallClock(QDate(2024, 3, 5), QTime(14, 7))},
        {"03-05-24  02:07PM   99999999999999999999 dev.bin", false, "dev.bin", FtpEntry::Kind::File, -1,
         text::wallClock(QDate(2024, 3, 5), QTime(14, 7))},
    };
    for (const Row& row : rows) {
        const QString line = QString::fromUtf8(row.line);
        // The "total 4" line that Unix servers print must give no entry in either mode, hence the
        // count of 1.
        const QList<FtpEntry> entries =
            net::parseFtpListing({line, QStringLiteral("total 4")}, row.mlsd, now);
        // Fatal because the checks below index entries[0]; a wrong count also ends the loop, so
        // later rows are not tried.
        ASSERT_EQ(entries.size(), 1) << row.line;
        EXPECT_EQ(entries[0].name, QString::fromUtf8(row.name)) << row.line;
        EXPECT_EQ(entries[0].kind, row.kind) << row.line;
        EXPECT_EQ(entries[0].size, row.size) << row.line;
        EXPECT_EQ(entries[0].modified, row.modified) << row.line;
        EXPECT_EQ(entries[0].rawLine, line);
    }
}
