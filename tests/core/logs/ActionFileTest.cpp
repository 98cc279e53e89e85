/*
 * Checks how WriteActionFile adds messages to ini files in the Actions folder below the program
 * folder. Each test works in its own temporary program folder and reads the result back through
 * ini::IniFile, where a message is a value in the section Liste under a key made of a time stamp
 * and a number. The tests pin how a given name maps to a file, that no entry is lost when keys
 * could collide or another program writes too, and that a failed write raises nothing.
 */
#include "core/logs/ActionFile.h"
#include "core/state/ProgramGlobals.h"
#include "platform/ini/IniFile.h"
#include "support/TempFolder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class ActionFileTest : public testing::Test
{
protected:
    void SetUp() override { SetProgramFolder(folder.path()); }
    // Runs before the folder member is destroyed, so the global path is cleared while the
    // directory still exists.
    void TearDown() override { SetProgramFolder(QString()); }

    // The keys come in file order, which the tests use to find the last entry and to check the
    // sequence.
    QStringList keys(const QString& file) const
    {
        return ini::IniFile(folder.filePath(file)).keys(QStringLiteral("Liste"));
    }

    testsupport::TempFolder folder;
};

TEST_F(ActionFileTest, SlashNameWritesIntoTheActionsFolder)
{
    WriteActionFile(QStringLiteral("Sistem/Act"), QStringLiteral("Veritabanı seçildi"));
    const QStringList written = keys(QStringLiteral("Actions/Sistem.Act"));
    ASSERT_EQ(written.size(), 1);
    // The time is optional in the pattern, so a key with only the date and the number also passes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d\d\.\d\d\.\d{4}( \d\d:\d\d:\d\d)? \((\d\d)\)$)"))
                    .match(written.first())
                    .hasMatch())
        << written.first().toStdString();
    // For a key ending in "(42)", section returns "42)" after the last bracket and chopped drops
    // the final one, leaving 42.
    const int number = written.first().section(u'(', -1).chopped(1).toInt();
    EXPECT_GE(number, 10);
    EXPECT_LE(number, 98);
    EXPECT_EQ(ini::IniFile(folder.filePath(QStringLiteral("Actions/Sistem.Act")))
                  .readString(QStringLiteral("Liste"), written.first(), QString()),
              QStringLiteral("Veritabanı seçildi"));
}

TEST_F(ActionFileTest, EntriesWithinOneSecondAreAllKept)
{
    // The numbers 10 to 98 give only 89 keys for one second, fewer than the 150 messages, so a
    // reused key would overwrite an earlier entry. The line break has to become a blank because an
    // ini value takes one line.
    for (int i = 0; i < 150; ++i)
        WriteActionFile(QStringLiteral("Sms.Log"), QStringLiteral("mesaj %1\nikinci satır").arg(i));
    const QStringList written = keys(QStringLiteral("Actions/Sms.Log"));
    EXPECT_EQ(written.size(), 150);
    const ini::IniFile file(folder.filePath(QStringLiteral("Actions/Sms.Log")));
    EXPECT_EQ(file.readString(QStringLiteral("Liste"), written.last(), QString()),
              QStringLiteral("mesaj 149 ikinci satır"));
}

TEST_F(ActionFileTest, OnlyTheFileNamePartIsUsed)
{
    // Backslashes separate folders, and everything before the last one is dropped.
    WriteActionFile(QStringLiteral("..\\..\\Kacak.Act"), QStringLiteral("x"));
    EXPECT_EQ(keys(QStringLiteral("Actions/Kacak.Act")).size(), 1);
    // A slash stands for the dot before the extension, so "../Kacak" turns into the plain file
    // name "...Kacak" and stays in the folder.
    WriteActionFile(QStringLiteral("../Kacak"), QStringLiteral("y"));
    EXPECT_EQ(keys(QStringLiteral("Actions/...Kacak")).size(), 1);
}

TEST_F(ActionFileTest, FailuresAreIgnored)
{
    EXPECT_NO_THROW(WriteActionFile(QString(), QStringLiteral("x")));
    // Nothing follows the backslash, so no file name is left.
    EXPECT_NO_THROW(WriteActionFile(QStringLiteral("Sistem\\"), QStringLiteral("x")));
    folder.writeFile(QStringLiteral("Actions"), "a file stands where the folder should be");
    EXPECT_NO_THROW(WriteActionFile(QStringLiteral("Sistem/Act"), QStringLiteral("x")));
    EXPECT_EQ(folder.readFile(QStringLiteral("Actions")),
              QByteArray("a file stands where the folder should be"));
}

} // namespace

TEST_F(ActionFileTest, LaterEntriesKeepWhatOthersWroteMeanwhile)
{
    for (int i = 0; i < 5; ++i)
        WriteActionFile(QStringLiteral("SMS1.Txt"), QStringLiteral("numara %1").arg(i));
    // Another program adds a section after ours; the next entry still lands in "Liste".
    ini::IniFile(folder.filePath(QStringLiteral("Actions/SMS1.Txt")))
        .writeString(QStringLiteral("Diger"), QStringLiteral("a"), QStringLiteral("b"));
    WriteActionFile(QStringLiteral("SMS1.Txt"), QStringLiteral("son"));
    WriteActionFile(QStringLiteral("SMS1.Txt"), QStringLiteral("en son"));
    const ini::IniFile file(folder.filePath(QStringLiteral("Actions/SMS1.Txt")));
    QStringList values;
    for (const QString& key : file.keys(QStringLiteral("Liste")))
        values << file.readString(QStringLiteral("Liste"), key, {});
    // The order proves that new entries go to the end of Liste. Text simply appended to the file
    // would have ended up in Diger.
    EXPECT_EQ(values,
              (QStringList{QStringLiteral("numara 0"), QStringLiteral("numara 1"), QStringLiteral("numara 2"),
                           QStringLiteral("numara 3"), QStringLiteral("numara 4"), QStringLiteral("son"),
                           QStringLiteral("en son")}));
    EXPECT_EQ(file.readString(QStringLiteral("Diger"), QStringLiteral("a"), {}), QStringLiteral("b"));
}
