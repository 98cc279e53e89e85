/*
 * Checks the two ways of moving a file within the program folder: one replaces a file that has the
 * new name, the other leaves it and reports false. Both must refuse a symbolic link as the target.
 * The fixture makes a temporary folder the program folder and puts from.txt in it, while a second
 * folder stands for the world outside.
 */
#include "platform/files/ProgramFolderFiles.h"
#include "platform/files/FileError.h"
#include "platform/files/ProgramFolderRoot.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

class ProgramFolderMoves : public testing::Test
{
protected:
    // The root has to be set before any move. It outlives the fixture object, so the destructor
    // clears it and the next test does not inherit a folder that is gone.
    ProgramFolderMoves()
    {
        files::setProgramFolderRoot(program.path());
        program.writeFile(QStringLiteral("from.txt"), "from");
    }
    ~ProgramFolderMoves() override { files::setProgramFolderRoot({}); }

    QString path(const char* name) const { return program.filePath(QString::fromLatin1(name)); }

    TempFolder program;
    TempFolder outside;
};

TEST_F(ProgramFolderMoves, AMoveUnlessTakenLeavesATakenNameAndItsFileAsTheyAre)
{
    program.writeFile(QStringLiteral("to.txt"), "kept");
    // A taken name is an expected outcome, reported by false and not by an exception.
    EXPECT_FALSE(files::moveFileUnlessTaken(path("from.txt"), path("to.txt")));
    EXPECT_EQ(program.readFile(QStringLiteral("to.txt")), "kept");
    EXPECT_EQ(program.readFile(QStringLiteral("from.txt")), "from");

    EXPECT_TRUE(files::moveFileUnlessTaken(path("from.txt"), path("free.txt")));
    EXPECT_EQ(program.readFile(QStringLiteral("free.txt")), "from");
    EXPECT_FALSE(QFileInfo::exists(path("from.txt")));
}

TEST_F(ProgramFolderMoves, AMoveReplacesATakenNameButNeverALink)
{
    program.writeFile(QStringLiteral("to.txt"), "old");
    files::moveFile(path("from.txt"), path("to.txt"));
    EXPECT_EQ(program.readFile(QStringLiteral("to.txt")), "from");

    // The move above used up the source, so it is written again for the link cases.
    program.writeFile(QStringLiteral("from.txt"), "from");
    outside.writeFile(QStringLiteral("target.txt"), "outside");
    // The link lies inside the program folder but leads out of it, so following it would change a
    // foreign file.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("target.txt")), path("link.txt")));
    for (bool unlessTaken : {false, true}) {
        // The cast gives both branches the type void, which the conditional operator needs here.
        EXPECT_THROW(unlessTaken ? (void)files::moveFileUnlessTaken(path("from.txt"), path("link.txt"))
                                 : files::moveFile(path("from.txt"), path("link.txt")),
                     files::FileError);
        EXPECT_EQ(outside.readFile(QStringLiteral("target.txt")), "outside");
        // The source must survive the refusal; the second round moves the same file again.
        EXPECT_EQ(program.readFile(QStringLiteral("from.txt")), "from");
    }
}

} // namespace
