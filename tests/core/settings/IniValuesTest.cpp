/*
 * Tests reading and writing settings in ini files below the program folder, using a temporary
 * folder and real files. A read that finds no key returns the default and also writes it to the
 * file, so reading can change the disk. Ordinary files are served from a memory cache; the
 * connection file is read afresh unless an IniFileReading holds it open for a while. Tests check
 * the disk through a separate ini::IniFile, which does not go through that cache. Tnm files follow
 * their own rule for empty values.
 */
#include "core/settings/IniValues.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/TextUtils.h"
#include "platform/ini/IniFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class IniValuesTest : public testing::Test
{
protected:
    // The folder, the in-memory switch and the cache are global. Clearing the cache first matters
    // because the tests reuse names such as "Ayar", and a value kept from an earlier test would
    // hide the new file.
    void SetUp() override
    {
        SetProgramFolder(folder.path());
        KeepParametersInMemory = true;
        ClearConfigCache();
    }
    void TearDown() override
    {
        ResetProgramGlobals();
        ClearConfigCache();
    }

    // Starts from "untouched" so that a read which never sets its output shows up as a wrong
    // value, not as an empty one.
    QString read(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
    {
        QString value = QStringLiteral("untouched");
        ReadIniValue(file, section, key, value, defaultValue);
        return value;
    }

    // Built before SetUp() and destroyed after TearDown(), so the path stays valid while the
    // globals point to it.
    testsupport::TempFolder folder;
};

TEST_F(IniValuesTest, MissingKeyGetsItsDefaultWrittenIntoTheFile)
{
    EXPECT_EQ(
        read(QStringLiteral("Ayar"), QStringLiteral("Genel"), QStringLiteral("Renk"), QStringLiteral("Mavi")),
        QStringLiteral("Mavi"));
    // Reads the file itself, so a default that was only cached would fail here. The name "Ayar"
    // stands for Ayar.Ini.
    EXPECT_EQ(ini::IniFile(folder.filePath(QStringLiteral("Ayar.Ini")))
                  .readString(QStringLiteral("Genel"), QStringLiteral("Renk"), QString()),
              QStringLiteral("Mavi"));
}

TEST_F(IniValuesTest, EmptyValueCountsAsPresentAndEmptyNamesBecomeXXX)
{
    folder.writeFile(QStringLiteral("Ayar.Ini"), "[Genel]\r\nBos=\r\n");
    // The key "Bos" exists with nothing after the equals sign, so the result is empty and the
    // default "d" is not used.
    EXPECT_EQ(
        read(QStringLiteral("Ayar"), QStringLiteral("Genel"), QStringLiteral("Bos"), QStringLiteral("d")),
        QString());
    // Empty section and key names are replaced before the lookup, so the default is written as XXX
    // under [XXX].
    EXPECT_EQ(read(QStringLiteral("Ayar"), QString(), QString(), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_TRUE(ini::IniFile(folder.filePath(QStringLiteral("Ayar.Ini")))
                    .valueExists(QStringLiteral("XXX"), QStringLiteral("XXX")));
}

TEST_F(IniValuesTest, OtherFilesAreCachedConnectionFilesNever)
{
    folder.writeFile(QStringLiteral("Ayar.Ini"), "[S]\nK=1\n");
    folder.writeFile(QStringLiteral("Database.Ini"), "[Database]\nSQL Server 2000=1\n");
    EXPECT_EQ(read(QStringLiteral("Ayar"), QStringLiteral("S"), QStringLiteral("K"), QString()),
              QStringLiteral("1"));
    EXPECT_EQ(
        ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1")),
        QStringLiteral("1"));

    // Both files change behind the reader's back. The next reads must differ: Ayar still gives the
    // cached 1, Database gives the new 0.
    folder.writeFile(QStringLiteral("Ayar.Ini"), "[S]\nK=2\n");
    folder.writeFile(QStringLiteral("Database.Ini"), "[Database]\nSQL Server 2000=0\n");
    EXPECT_EQ(read(QStringLiteral("Ayar"), QStringLiteral("S"), QStringLiteral("K"), QString()),
              QStringLiteral("1"));
    EXPECT_EQ(
        ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1")),
        QStringLiteral("0"));

    // Switching the cache off takes effect at once; the entry stored earlier is ignored without
    // being cleared.
    KeepParametersInMemory = false;
    EXPECT_EQ(read(QStringLiteral("Ayar"), QStringLiteral("S"), QStringLiteral("K"), QString()),
              QStringLiteral("2"));
}

TEST_F(IniValuesTest, OneReadingServesItsReadsAndWritesUntilItEnds)
{
    folder.writeFile(QStringLiteral("Database.Ini"), "[Database]\nSQL Server 2000=0\n");
    const QString section = QStringLiteral("Database");
    {
        // Lives until the closing brace. While it exists, the ReadDatabaseIni and WriteDatabaseIni
        // calls for this file work on what it has read.
        const IniFileReading reading(QStringLiteral("Database"));
        EXPECT_EQ(ReadDatabaseIni(section, QStringLiteral("SQL Server 2000"), QStringLiteral("1")),
                  QStringLiteral("0"));
        // Read once: a change by another hand meanwhile is not seen.
        folder.writeFile(QStringLiteral("Database.Ini"), "[Database]\nSQL Server 2000=1\n");
        EXPECT_EQ(ReadDatabaseIni(section, QStringLiteral("SQL Server 2000"), QStringLiteral("1")),
                  QStringLiteral("0"));
        // Its own writes reach the file, after reading it again, and are read back.
        EXPECT_EQ(ReadDatabaseIni(section, QStringLiteral("Yeni"), QStringLiteral("d")), QStringLiteral("d"));
        // Writing reloads the file first, so it adds to the current content and does not overwrite
        // the other hand's change with the older copy.
        WriteDatabaseIni(section, QStringLiteral("Yazilan"), QStringLiteral("w"));
        EXPECT_EQ(ReadDatabaseIni(section, QStringLiteral("Yazilan"), QString()), QStringLiteral("w"));
        // Before the writes this key read as 0; now it gives the 1 written from outside. The
        // default "0" ensures that the 1 can only come from the file.
        EXPECT_EQ(ReadDatabaseIni(section, QStringLiteral("SQL Server 2000"), QStringLiteral("0")),
                  QStringLiteral("1"));
    }
    const ini::IniFile file(folder.filePath(QStringLiteral("Database.Ini")));
    EXPECT_EQ(file.readString(section, QStringLiteral("Yeni"), QString()), QStringLiteral("d"));
    EXPECT_EQ(file.readString(section, QStringLiteral("Yazilan"), QString()), QStringLiteral("w"));
    // Changed after the reading has ended, so the next call must go back to the file and return 0.
    folder.writeFile(QStringLiteral("Database.Ini"), "[Database]\nSQL Server 2000=0\n");
    EXPECT_EQ(ReadDatabaseIni(section, QStringLiteral("SQL Server 2000"), QStringLiteral("1")),
              QStringLiteral("0"));
}

TEST_F(IniValuesTest, AccountingModuleUsesDataMuhIni)
{
    // Under module 64 the same database functions use DataMuh.Ini, and Database.Ini must not be
    // created as a side effect.
    ModuleId = 64;
    WriteDatabaseIni(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"),
                     QStringLiteral("SRV;x"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("DataMuh.Ini"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Database.Ini"))));
    // The semicolon inside the value must survive writing and reading and may not start a comment.
    EXPECT_EQ(ReadDatabaseIni(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QString()),
              QStringLiteral("SRV;x"));
}

TEST_F(IniValuesTest, FileNameIsFoundInAnyLetterCase)
{
    folder.writeFile(QStringLiteral("DATABASE.INI"), "[Database]\nSQL Server 2000=0\n");
    EXPECT_EQ(
        ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1")),
        QStringLiteral("0"));
    // On a file system that tells letter case apart, this shows that the existing DATABASE.INI was
    // used and no second file was created beside it.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Database.Ini"))));
}

TEST_F(IniValuesTest, BrokenLinesGiveDefaultsAndStayInTheFile)
{
    // Holds a section header without its closing bracket, a line without an equals sign, an entry
    // without a key, and bytes that are not valid UTF-8. A=1 stands under the well-formed [Genel]
    // and must still be found.
    const QByteArray broken = "[Genel\nçöp satır\n=degersiz\n[Genel]\nA=1\n\xff\xfe garbage\n";
    folder.writeFile(QStringLiteral("Ayar.Ini"), broken);
    EXPECT_EQ(read(QStringLiteral("Ayar"), QStringLiteral("Genel"), QStringLiteral("A"), QString()),
              QStringLiteral("1"));
    // The missing key makes the reader write its default and so save the file; only then do the
    // checks below show that unreadable lines are kept.
    EXPECT_EQ(read(QStringLiteral("Ayar"), QStringLiteral("Genel"), QStringLiteral("B"), QStringLiteral("2")),
              QStringLiteral("2"));
    const QByteArray after = folder.readFile(QStringLiteral("Ayar.Ini"));
    EXPECT_TRUE(after.contains("garbage"));
    EXPECT_TRUE(after.contains("=degersiz"));
}

TEST_F(IniValuesTest, UnwritableFileGivesTheDefault)
{
    // Creating a file below "Ayar.Ini" turns that name into a folder, so it can be neither read
    // nor written as a file.
    folder.writeFile(QStringLiteral("Ayar.Ini/x"), "a folder stands where the file should be");
    EXPECT_EQ(read(QStringLiteral("Ayar"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
              QStringLiteral("d"));
    // A failed write of a default during a read is swallowed, but an explicit write must report
    // the failure to its caller.
    EXPECT_THROW(
        WriteIniValue(QStringLiteral("Ayar"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")),
        std::exception);
}

TEST_F(IniValuesTest, TnmValueEmptyOrMissingGivesTheDefaultWrittenBack)
{
    folder.writeFile(QStringLiteral("Tnm/FRehber.Tnm"), "[Grid]\nBos=\nGenislik=120\n");
    EXPECT_EQ(ReadTnmValue(QStringLiteral("FRehber"), QStringLiteral("Grid"), QStringLiteral("Genislik"),
                           QStringLiteral("80")),
              QStringLiteral("120"));
    // An empty value counts as missing here, unlike in the ini files: "Bos=" returns the default 5
    // and has it written back.
    EXPECT_EQ(ReadTnmValue(QStringLiteral("FRehber"), QStringLiteral("Grid"), QStringLiteral("Bos"),
                           QStringLiteral("5")),
              QStringLiteral("5"));
    // The empty section name becomes XXX, as it does for ini files.
    EXPECT_EQ(ReadTnmValue(QStringLiteral("FRehber"), QString(), QStringLiteral("Yeni"), QStringLiteral("7")),
              QStringLiteral("7"));
    const ini::IniFile file(folder.filePath(QStringLiteral("Tnm/FRehber.Tnm")));
    EXPECT_EQ(file.readString(QStringLiteral("Grid"), QStringLiteral("Bos"), QString()), QStringLiteral("5"));
    EXPECT_EQ(file.readString(QStringLiteral("XXX"), QStringLiteral("Yeni"), QString()), QStringLiteral("7"));
}

TEST_F(IniValuesTest, UnwritableTnmFolderGivesTheDefault)
{
    // A file named Tnm blocks the folder of that name, so the default cannot be stored; the read
    // must still return it without throwing.
    folder.writeFile(QStringLiteral("Tnm"), "a file stands where the folder should be");
    EXPECT_EQ(ReadTnmValue(QStringLiteral("FRehber"), QStringLiteral("Grid"), QStringLiteral("K"),
                           QStringLiteral("9")),
              QStringLiteral("9"));
}

TEST(SingleLineIniValueTest, LineBreaksBecomeBlanks)
{
    // The pair "\r\n" gives one blank, not two, while a lone "\n" or "\r" gives one each.
    EXPECT_EQ(SingleLineIniValue(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("a b c d"));
}

} // namespace
