/*
 * These tests write through SafeFileWriter to paths that pass over symbolic links and then look at
 * what reached the disk. The fixture builds a program folder that is itself reached by a link and
 * holds a further link leading outside, and registers it as the program folder root. The cases
 * cover refusal below that root, a very long file name, and a user-chosen chain of links.
 */
#include "platform/files/FileError.h"
#include "platform/files/ProgramFolderRoot.h"
#include "platform/files/SafeFileWriter.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using files::SafeFileWriter;

namespace {

class SafeFileWriterSpellings : public ::testing::Test
{
protected:
    // Builds prog -> real/prog and real/prog/Tnm -> outside, so prog/Tnm/F2.tnm really names
    // outside/F2.tnm. The root is registered in its linked spelling, prog, which makes real/prog a
    // different text for the same folder.
    void SetUp() override
    {
        QDir().mkpath(folder.filePath("real/prog"));
        QDir().mkpath(folder.filePath("outside"));
        folder.writeFile("outside/F2.tnm", "OLD");
        QFile::link(folder.filePath("real/prog"), folder.filePath("prog"));
        QFile::link(folder.filePath("outside"), folder.filePath("real/prog/Tnm"));
        files::setProgramFolderRoot(folder.filePath("prog"));
    }
    void TearDown() override { files::setProgramFolderRoot({}); }

    testsupport::TempFolder folder;
};

// The program folder lives behind a link; a path to it spelt without that
// link (as a relative path from inside it reads) still meets the link below.
TEST_F(SafeFileWriterSpellings, ALinkBelowTheProgramFolderIsRefusedUnderEverySpellingOfTheFolder)
{
    // The current folder belongs to the whole process, so it is saved here and put back after the
    // loop.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(folder.filePath("prog"));
    for (const QString& path : {folder.filePath("prog/Tnm/F2.tnm"), folder.filePath("real/prog/Tnm/F2.tnm"),
                                QStringLiteral("Tnm/F2.tnm")}) {
        SCOPED_TRACE(path.toStdString());
        try {
            SafeFileWriter::write(path, "NEW");
            ADD_FAILURE() << "written";
        } catch (const files::FileError& e) {
            EXPECT_TRUE(e.refused()) << e.message().toStdString();
        }
    }
    QDir::setCurrent(cwd);
    EXPECT_EQ(folder.readFile("outside/F2.tnm"), "OLD");
}

TEST_F(SafeFileWriterSpellings, ANameNearTheSystemLimitIsWritten)
{
    // Common file systems allow 255 bytes in a name. With 250 used, only five remain, so a side
    // file named by adding a longer suffix to the full name could not be created.
    const QString path = folder.filePath("prog/") + QString(250, u'a');
    SafeFileWriter::write(path, "NEW");
    EXPECT_EQ(folder.readFile("prog/" + QString(250, u'a')), "NEW");
    EXPECT_EQ(QDir(folder.filePath("prog")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A save dialog's answer that is a link to a link is written where the chain ends.
TEST_F(SafeFileWriterSpellings, AUserChosenChainOfLinksIsWrittenAtItsEnd)
{
    folder.writeFile("outside/u", "OLD");
    QFile::link(folder.filePath("outside/u"), folder.filePath("outside/l1"));
    // The target is relative and resolves against the folder holding the link, not the current
    // folder: l2 -> l1 -> outside/u.
    QFile::link(QStringLiteral("l1"), folder.filePath("outside/l2"));
    SafeFileWriter::write(folder.filePath("outside/l2"), "NEW", SafeFileWriter::Target::UserChosen);
    EXPECT_EQ(folder.readFile("outside/u"), "NEW");
    EXPECT_TRUE(QFileInfo(folder.filePath("outside/l1")).isSymLink());
    EXPECT_TRUE(QFileInfo(folder.filePath("outside/l2")).isSymLink());
}

} // namespace
