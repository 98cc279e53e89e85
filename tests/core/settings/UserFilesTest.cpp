/*
 * Exercises the program's small user files in a throwaway folder: the caption list Users.Cfg, the
 * combo item lists with their OPT copies, plain file copies and the folder of each user. The
 * fixture makes its temporary folder the program folder before a test and resets the globals after
 * it, because the functions under test find their files through that global state. File contents
 * are compared as raw bytes where line ends and encoding matter. The file name helpers are tried
 * on their own, without the fixture.
 */
#include "core/data/SDM.h"
#include "core/settings/ComboItems.h"
#include "core/settings/UsersCfg.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "platform/text/CodePages.h"
#include "support/DataModuleFolder.h"
#include "support/QtWarningTrap.h"
#include "support/ScriptedUiServices.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QDir>
#include <gtest/gtest.h>

namespace {

class UserFilesTest : public testing::Test
{
protected:
    void SetUp() override { SetProgramFolder(folder.path()); }
    void TearDown() override
    {
        // The flag is global: left on, it would make later tests record captions.
        CaptionRecording = false;
        SetProgramFolder(QString());
    }

    static QStringList items(const QComboBox& combo)
    {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    }

    testsupport::TempFolder folder;
};

TEST_F(UserFilesTest, UsersCfgOnlyWhileCaptionRecording)
{
    AddToUsersCfg(QStringLiteral("Rehber"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Users.Cfg"))));

    CaptionRecording = true;
    AddToUsersCfg(QStringLiteral("Rehber"));
    AddFormCaptionToUsersCfg(QStringLiteral("Kullanıcı İşlemleri"));
    // Both functions append to the same file in call order, each caption closed by CR LF and the
    // text stored as UTF-8.
    EXPECT_EQ(folder.readFile(QStringLiteral("Users.Cfg")),
              QStringLiteral("Rehber\r\nKullanıcı İşlemleri\r\n").toUtf8());
}

TEST_F(UserFilesTest, UsersCfgKnownCaptionInOtherCaseLeavesTheFileUnchanged)
{
    // The captions are single-byte Turkish text here, so they must be decoded before they are
    // compared. Comparing the bytes at the end also shows that the file is not rewritten as UTF-8.
    const QByteArray legacy =
        text::encode(QStringLiteral("REHBER\r\nKULLANICI İŞLEMLERİ\r\n"), text::CodePage::Cp1254);
    folder.writeFile(QStringLiteral("Users.Cfg"), legacy);
    CaptionRecording = true;
    AddToUsersCfg(QStringLiteral("rehber"));
    AddToUsersCfg(QStringLiteral("kullanıcı işlemleri"));
    EXPECT_EQ(folder.readFile(QStringLiteral("Users.Cfg")), legacy);
}

TEST_F(UserFilesTest, ComboWithNoFileAnywhereWritesItsItemsToOpt)
{
    QComboBox combo;
    combo.setObjectName(QStringLiteral("CBUnit"));
    combo.addItems({QStringLiteral("Adet"), QStringLiteral("Kilo")});
    // Without a file name the object name of the combo is used, so CBUnit gives CBUnit.txt.
    LoadComboItems(&combo);
    EXPECT_EQ(folder.readFile(QStringLiteral("OPT/CBUnit.txt")), QByteArray("Adet\r\nKilo\r\n"));
    EXPECT_EQ(items(combo), (QStringList{QStringLiteral("Adet"), QStringLiteral("Kilo")}));
}

TEST_F(UserFilesTest, ComboFileOfTheProgramFolderIsCopiedToOptAndLoaded)
{
    folder.writeFile(QStringLiteral("TelGrup.txt"), "Aile\nİş\n");
    QComboBox combo;
    combo.addItem(QStringLiteral("eski"));
    LoadComboItems(&combo, QStringLiteral("TelGrup"));
    EXPECT_EQ(items(combo), (QStringList{QStringLiteral("Aile"), QStringLiteral("İş")}));
    // The copy keeps the bare LF of its source, unlike a list written from the combo, which gets
    // CR LF.
    EXPECT_EQ(folder.readFile(QStringLiteral("OPT/TelGrup.txt")), QByteArray("Aile\nİş\n"));
}

TEST_F(UserFilesTest, ComboFileOfOptWins)
{
    folder.writeFile(QStringLiteral("Cins.txt"), "program\n");
    // The name differs in case from the one asked for, and the last line has no line end; it must
    // still be found, and still give two items.
    folder.writeFile(QStringLiteral("OPT/cins.TXT"), "Kadın\r\nErkek");
    QComboBox combo;
    LoadComboItems(&combo, QStringLiteral("Cins.txt"));
    EXPECT_EQ(items(combo), (QStringList{QStringLiteral("Kadın"), QStringLiteral("Erkek")}));
}

TEST_F(UserFilesTest, CopyFileToCopiesAndRaisesOnOpenErrors)
{
    QByteArray content(200000, 'x');
    // One odd byte deep inside the content shows up data that is shifted or put in the wrong
    // place, which a uniform fill would hide.
    content[123456] = 'y';
    folder.writeFile(QStringLiteral("a.bin"), content);
    CopyFileTo(folder.filePath(QStringLiteral("a.bin")), folder.filePath(QStringLiteral("b.bin")));
    EXPECT_EQ(folder.readFile(QStringLiteral("b.bin")), content);
    folder.writeFile(QStringLiteral("c.bin"), "old and longer");
    folder.writeFile(QStringLiteral("short.bin"), "new");
    // The target must be cut to the new length: without that, "old and longer" would become "new
    // and longer".
    CopyFileTo(folder.filePath(QStringLiteral("short.bin")), folder.filePath(QStringLiteral("c.bin")));
    EXPECT_EQ(folder.readFile(QStringLiteral("c.bin")), QByteArray("new"));

    EXPECT_THROW(CopyFileTo(folder.filePath(QStringLiteral("missing")), folder.filePath(QStringLiteral("d"))),
                 std::runtime_error);
    EXPECT_THROW(
        CopyFileTo(folder.filePath(QStringLiteral("a.bin")), folder.filePath(QStringLiteral("no/such/d"))),
        std::runtime_error);
}

TEST_F(UserFilesTest, UserFolderIsNamedAfterTheUserAndStaysInsideUsers)
{
    testsupport::DataModuleFolder module; // the program folder is module.folder
    const testsupport::TempFolder& programFolder = module.folder;
    EnsureUserFolder();
    EXPECT_EQ(UserFolder, programFolder.filePath(QStringLiteral("Users/")));

    FSDM->User = QStringLiteral("AHMET");
    EnsureUserFolder();
    EXPECT_EQ(UserFolder, programFolder.filePath(QStringLiteral("Users/AHMET/")));
    EXPECT_TRUE(QDir(UserFolder).exists());

    FSDM->User = QStringLiteral("..");
    EnsureUserFolder();
    EXPECT_TRUE(UserFolder.startsWith(programFolder.filePath(QStringLiteral("Users/"))));
    // A path ending in Users/../ would pass the prefix check above, so the dots are resolved
    // before the comparison with the program folder.
    EXPECT_NE(QDir(UserFolder).canonicalPath(), QDir(programFolder.path()).canonicalPath());
}

TEST(FileNamesTest, WindowsPathsAndSafeNames)
{
    testsupport::TempFolder folder;
    folder.writeFile(QStringLiteral("Rapor[1].TXT"), "x");
    // In a Qt name filter [1] is a character set, so used as a pattern this name would match
    // rapor1.txt and not the file itself.
    EXPECT_EQ(FileInFolder(folder.path(), QStringLiteral("rapor[1].txt")),
              folder.filePath(QStringLiteral("Rapor[1].TXT")));
    EXPECT_EQ(FileInFolder(folder.path(), QStringLiteral("yok.txt")),
              folder.filePath(QStringLiteral("yok.txt")));
    {
        // No name (no report chosen yet): the folder itself, found without a warning.
        testsupport::QtWarningTrap trap;
        EXPECT_EQ(FileInFolder(folder.path(), QString()), folder.path());
        EXPECT_EQ(trap.warnings(), QStringList());
    }
    EXPECT_EQ(NormalizePath(QStringLiteral("DB\\KORVANA.db")), QStringLiteral("DB/KORVANA.db"));
    EXPECT_EQ(SafeFileName(QStringLiteral("a/b\\c")), QStringLiteral("a_b_c"));
    // The name .. would climb a folder and an empty one would name the folder itself, so both
    // become a single underscore.
    EXPECT_EQ(SafeFileName(QStringLiteral("..")), QStringLiteral("_"));
    EXPECT_EQ(SafeFileName(QString()), QStringLiteral("_"));
}

} // namespace
