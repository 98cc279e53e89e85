/*
 * Checks WriteErrorLogFile, which keeps Errors/ErrorLog.Txt as ini text with the day as section,
 * the time and user as key and the message as value. The tests set FSDM->User where the key
 * matters, write an entry and then look at the raw file or the folder listing. They pin that
 * awkward text stays on one line, that a linked folder is left alone and that a full log is set
 * aside without replacing an earlier one.
 */
#include "ConfigStoreFixture.h"

#include "core/data/SDM.h"
#include "core/logs/ErrorLog.h"
#include "platform/ini/IniFile.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

namespace {

class ErrorLogTest : public ConfigStoreFixture
{
};

TEST_F(ErrorLogTest, ErrorLogEntryIsKeyedByTimeAndUser)
{
    FSDM->User = QStringLiteral("AHMET");
    // The line break has to become a single blank, as the rest would otherwise be read as a line
    // of its own.
    WriteErrorLogFile(QStringLiteral("Bağlantı koptu\r\nikinci satır"));
    const QString log = QString::fromUtf8(folder.readFile(QStringLiteral("Errors/ErrorLog.Txt")));
    EXPECT_TRUE(log.contains(QStringLiteral(" : AHMET=Bağlantı koptu ikinci satır"))) << log.toStdString();
    EXPECT_TRUE(log.startsWith(u'[' + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + u']'));
}

TEST_F(ErrorLogTest, ALinkedErrorsFolderIsNeitherWrittenNorRenamedThrough)
{
    testsupport::TempFolder outside;
    outside.writeFile(QStringLiteral("ErrorLog.Txt"), "outside");
    ASSERT_TRUE(QFile::link(outside.path(), folder.filePath(QStringLiteral("Errors"))));

    WriteErrorLogFile(QStringLiteral("Bağlantı koptu"));

    // Hidden files are listed too, so a temporary file created through the link would also be
    // noticed.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("ErrorLog.Txt")});
    EXPECT_EQ(outside.readFile(QStringLiteral("ErrorLog.Txt")), "outside");
}

TEST_F(ErrorLogTest, AUserCodeWithAnEqualsSignOrALineBreakKeepsItsEntry)
{
    // The first equals sign ends an ini key, so A=B is written as A-B; a line break would split
    // the entry, so it becomes a blank.
    for (const QString& user : {QStringLiteral("A=B"), QStringLiteral("A\nB")}) {
        FSDM->User = user;
        WriteErrorLogFile(QStringLiteral("önemli"));
    }
    const QString log = QString::fromUtf8(folder.readFile(QStringLiteral("Errors/ErrorLog.Txt")));
    EXPECT_TRUE(log.contains(QStringLiteral(" : A-B=önemli"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" : A B=önemli"))) << log.toStdString();
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Errors"))).entryList(QDir::Files),
              QStringList{QStringLiteral("ErrorLog.Txt")});
}

TEST_F(ErrorLogTest, AFullLogIsKeptBesideTheDaysEarlierOnesNeverOverThem)
{
    const QString day = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // One byte more than LargestFile in the value alone, so the log is over the limit whatever the
    // other bytes add.
    const QByteArray full = "[x]\n" + QByteArray(ini::IniFile::LargestFile + 1, 'a') + "\n";
    folder.writeFile(QStringLiteral("Errors/") + day + QStringLiteral("ErrorLog.Txt"), "first kept");
    // The day's plain name is already taken, so the first round moves the full log to "ErrorLog
    // (2)". The second finds that taken as well and uses (3).
    for (const char* text : {"ikinci", "üçüncü"}) {
        folder.writeFile(QStringLiteral("Errors/ErrorLog.Txt"), full);
        WriteErrorLogFile(QString::fromUtf8(text));
    }
    EXPECT_EQ(folder.readFile(QStringLiteral("Errors/") + day + QStringLiteral("ErrorLog.Txt")),
              "first kept");
    for (const QString& kept : {QStringLiteral(" (2)"), QStringLiteral(" (3)")})
        EXPECT_EQ(folder.readFile(QStringLiteral("Errors/") + day + QStringLiteral("ErrorLog") + kept +
                                  QStringLiteral(".Txt")),
                  full);
    // The current log was started anew after the move and holds the latest message.
    EXPECT_TRUE(QString::fromUtf8(folder.readFile(QStringLiteral("Errors/ErrorLog.Txt")))
                    .contains(QStringLiteral("=üçüncü")));
}

} // namespace
