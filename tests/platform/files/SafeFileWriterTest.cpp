/*
 * Checks that a write through SafeFileWriter replaces a file whole or leaves it untouched, and
 * that links cannot carry a program-chosen write elsewhere. Each test gets a registered program
 * folder and a separate outside folder whose contents show whether a write escaped. Refusals
 * arrive as FileError, which a helper turns into its message text so that tests can compare it.
 * Appending to a log is held to the same rule about links.
 */
#include "platform/files/SafeFileWriter.h"
#include "platform/files/FileError.h"
#include "platform/files/ProgramFolderRoot.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using files::SafeFileWriter;
using testsupport::TempFolder;

namespace {

class SafeWrite : public testing::Test
{
protected:
    // The root has to be registered before a test body writes, because the checks on
    // program-chosen paths are made against it. Tnm is created here since a write does not create
    // missing folders by default.
    SafeWrite()
    {
        QDir().mkpath(program.filePath(QStringLiteral("Tnm")));
        files::setProgramFolderRoot(program.path());
    }
    // The root is set through a free function and outlives the fixture, so it is cleared to keep
    // the next test from seeing a folder of this one.
    ~SafeWrite() override { files::setProgramFolderRoot({}); }

    // The message of the refusal of writing path; empty when it was written.
    static QString refusal(const QString& path,
                           SafeFileWriter::Target target = SafeFileWriter::Target::ProgramChosen)
    {
        // Only FileError counts as a refusal; another exception passes through and fails the test.
        // An empty result therefore means that write returned normally and the file holds "new".
        try {
            SafeFileWriter::write(path, "new", target);
        } catch (const files::FileError& e) {
            return e.message();
        }
        return {};
    }

    TempFolder program;
    TempFolder outside;
};

TEST_F(SafeWrite, ReplacesTheFileWholeKeepingItsPermissions)
{
    const QString path = program.writeFile(QStringLiteral("Tnm/A.tnm"), "old");
    // Read access for others without any for the group is an unlikely default, so equal
    // permissions afterwards show that they were carried over to the replacement and not just
    // created alike.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const QFileDevice::Permissions before = QFile::permissions(path);
    SafeFileWriter::write(path, "new");
    EXPECT_EQ(program.readFile(QStringLiteral("Tnm/A.tnm")), "new");
    EXPECT_EQ(QFile::permissions(path), before);
    // Hidden files are listed too, so a leftover side file would raise the count above one even if
    // its name began with a dot.
    EXPECT_EQ(QDir(program.filePath(QStringLiteral("Tnm"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(SafeWrite, CreatesMissingFoldersOnlyWhenAsked)
{
    const QString path = program.filePath(QStringLiteral("Rprs/Alt/B.txt"));
    EXPECT_THROW(SafeFileWriter::write(path, "new"), files::FileError);
    // The refused write must not leave half of the path behind: not even the first missing folder,
    // Rprs, may exist. The second call then has both Rprs and Rprs/Alt to create.
    EXPECT_FALSE(QFileInfo::exists(program.filePath(QStringLiteral("Rprs"))));
    SafeFileWriter::write(path, "new", SafeFileWriter::Target::ProgramChosen,
                          SafeFileWriter::Folders::Create);
    EXPECT_EQ(program.readFile(QStringLiteral("Rprs/Alt/B.txt")), "new");
}

TEST_F(SafeWrite, AFailedWriteLeavesTheOldFileAndNoSideFile)
{
    const QString path = program.writeFile(QStringLiteral("Tnm/A.tnm"), "old");
    {
        // The inner block ends without commit(), which stands for a write broken off midway. The
        // destructor has to drop the side file with "half" in it and leave the target as it was.
        SafeFileWriter writer(path);
        writer.file().write("half");
    }
    EXPECT_EQ(program.readFile(QStringLiteral("Tnm/A.tnm")), "old");
    EXPECT_EQ(QDir(program.filePath(QStringLiteral("Tnm"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(SafeWrite, ALibraryWritesTheSideFileByName)
{
    const QString path = program.filePath(QStringLiteral("Tnm/C.tnm"));
    SafeFileWriter writer(path);
    // Some libraries accept only a file name and open the file themselves. The writer offers the
    // side file's path for them, and commit() puts into place whatever was written there under
    // that name.
    QFile side(writer.sideFilePath());
    ASSERT_TRUE(side.open(QIODevice::WriteOnly));
    side.write("by name");
    // Closing flushes the QFile's buffer. If commit() ran first, the bytes could still be in
    // memory and the target would miss them.
    side.close();
    writer.commit();
    EXPECT_EQ(program.readFile(QStringLiteral("Tnm/C.tnm")), "by name");
}

// One planted link and one path to write. When both strings are equal the file itself is the link;
// when linkName is a leading part of target, a folder on the way is.
struct LinkCase
{
    const char* name;
    const char* target;   // below the program folder
    const char* linkName; // the link planted below the program folder
    bool linkToFolder;    // the link leads to the outside folder, else to its file
};

class SafeWriteLink : public SafeWrite, public testing::WithParamInterface<LinkCase>
{
};

TEST_P(SafeWriteLink, IsRefusedNamingTheFileAndTheOutsideStays)
{
    // This file is the bait: its content and the number of files beside it are compared after the
    // refusal.
    const QString secret = outside.writeFile(QStringLiteral("A.tnm"), "outside");
    const QString link = program.filePath(QString::fromUtf8(GetParam().linkName));
    ASSERT_TRUE(QFile::link(GetParam().linkToFolder ? outside.path() : secret, link));
    const QString target = program.filePath(QString::fromUtf8(GetParam().target));
    const QString message = refusal(target);
    // The message has to name the path as the caller gave it, in cleaned form, and not the place
    // the link leads to.
    EXPECT_TRUE(message.contains(QDir::cleanPath(target))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("bağlantı"))) << message.toStdString();
    EXPECT_EQ(outside.readFile(QStringLiteral("A.tnm")), "outside");
    // Counting the files as well catches a side file created in the outside folder before the
    // refusal.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, SafeWriteLink,
                         testing::Values(LinkCase{"TargetIsALink", "Tnm/A.tnm", "Tnm/A.tnm", false},
                                         LinkCase{"TargetIsADanglingLink", "Tnm/B.tnm", "Tnm/B.tnm", false},
                                         LinkCase{"FolderIsALink", "Dis/A.tnm", "Dis", true},
                                         LinkCase{"FolderOnTheWayIsALink", "Dis/Alt/A.tnm", "Dis", true}),
                         [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST_F(SafeWrite, TheDanglingLinkCreatesNothing)
{
    // Nothing exists at this path, so opening the link for writing in the ordinary way would
    // create the file there. The refusal has to come before that.
    const QString missing = outside.filePath(QStringLiteral("YENI.tnm"));
    ASSERT_TRUE(QFile::link(missing, program.filePath(QStringLiteral("Tnm/Y.tnm"))));
    EXPECT_FALSE(refusal(program.filePath(QStringLiteral("Tnm/Y.tnm"))).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(SafeWrite, OutsideTheProgramFolderAProgramChosenLinkIsRefused)
{
    outside.writeFile(QStringLiteral("A.txt"), "outside");
    // This folder lies neither in the program folder nor in outside, so the refusal cannot depend
    // on the target being below the root.
    TempFolder temp;
    const QString target = temp.filePath(QStringLiteral("Dokum.txt"));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("A.txt")), target));
    EXPECT_FALSE(refusal(target).isEmpty());
    EXPECT_EQ(outside.readFile(QStringLiteral("A.txt")), "outside");
}

TEST_F(SafeWrite, AUserChosenLinkOutsideIsWrittenWhereItLeads)
{
    outside.writeFile(QStringLiteral("A.csv"), "old");
    TempFolder home;
    const QString chosen = home.filePath(QStringLiteral("Liste.csv"));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("A.csv")), chosen));
    // An empty message means the write went through. The content must land in outside/A.csv while
    // Liste.csv stays a link; replacing the link by a plain file would break the user's
    // arrangement.
    EXPECT_EQ(refusal(chosen, SafeFileWriter::Target::UserChosen), QString());
    EXPECT_EQ(outside.readFile(QStringLiteral("A.csv")), "new");
    EXPECT_TRUE(QFileInfo(chosen).isSymLink());
}

TEST_F(SafeWrite, AUserChosenLinkIntoTheProgramFolderIsStillChecked)
{
    const QString secret = outside.writeFile(QStringLiteral("A.tnm"), "outside");
    // The path is followed in two steps: Liste.csv -> Dis/A.tnm in the program folder, and Dis ->
    // outside. UserChosen allows the first step, but the place it leads to is below the root,
    // where the link Dis is refused.
    ASSERT_TRUE(QFile::link(outside.path(), program.filePath(QStringLiteral("Dis"))));
    TempFolder home;
    const QString chosen = home.filePath(QStringLiteral("Liste.csv"));
    ASSERT_TRUE(QFile::link(program.filePath(QStringLiteral("Dis/A.tnm")), chosen));
    EXPECT_FALSE(refusal(chosen, SafeFileWriter::Target::UserChosen).isEmpty());
    EXPECT_EQ(outside.readFile(QStringLiteral("A.tnm")), "outside");
}

} // namespace

namespace {

TEST_F(SafeWrite, ALogIsAppendedToButNeverThroughALink)
{
    const QString log = program.filePath(QStringLiteral("Tnm/Log.Txt"));
    for (const char* line : {"bir\n", "iki\n"}) {
        // A new QFile per line is closed by its destructor at the end of the pass, so the second
        // pass opens a log that already holds "bir" and must add to it, not truncate it.
        QFile file;
        SafeFileWriter::openForAppend(file, log);
        file.write(line);
    }
    EXPECT_EQ(program.readFile(QStringLiteral("Tnm/Log.Txt")), "bir\niki\n");

    outside.writeFile(QStringLiteral("Log.Txt"), "outside");
    ASSERT_TRUE(QFile::link(outside.path(), program.filePath(QStringLiteral("Dis"))));
    // Two ways out are planted: Dis is a folder link on the way to the log, Bag.Txt is a link in
    // place of the log itself.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("Log.Txt")),
                            program.filePath(QStringLiteral("Tnm/Bag.Txt"))));
    for (const char* target : {"Dis/Log.Txt", "Tnm/Bag.Txt"}) {
        SCOPED_TRACE(target);
        QFile file;
        EXPECT_THROW(SafeFileWriter::openForAppend(file, program.filePath(QString::fromUtf8(target))),
                     files::FileError);
        // A caller that catches the error still holds the QFile, so it must not be left open on
        // the outside file.
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_EQ(outside.readFile(QStringLiteral("Log.Txt")), "outside");
}

} // namespace
