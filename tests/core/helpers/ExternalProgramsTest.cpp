/*
 * Checks that the editor and calculator are taken from the computer's configuration, started
 * without a shell, and reported by name when they cannot start.
 */
#include "ConfigStoreFixture.h"

#include "core/helpers/ExternalPrograms.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace {

class ExternalProgramsTest : public ConfigStoreFixture
{
};

TEST_F(ExternalProgramsTest, ConfiguredEditorGetsTheFileAsOneArgumentWithoutAShell)
{
    const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
    ASSERT_FALSE(touch.isEmpty());
    WriteComputerConfig(QStringLiteral("Sistem"), QStringLiteral("Metin Editörü Programı"), touch);
    EXPECT_EQ(NotepadProgram(), touch);

    // A shell would split this name at the blanks and the semicolon and create a file c; passed as
    // one argument it yields a single file with the whole name.
    const QString target = folder.filePath(QStringLiteral("a b; touch c $(x).txt"));
    RunNotepad(target);
    // The program runs on its own after RunNotepad returns, so the file is awaited for up to ten
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(target); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("c"))));
    EXPECT_TRUE(uiDouble.messageTexts().isEmpty());
}

TEST_F(ExternalProgramsTest, ProgramThatCannotStartIsReported)
{
    WriteComputerConfig(QStringLiteral("Sistem"), QStringLiteral("Hesap Makinesi Programı"),
                        folder.filePath(QStringLiteral("no-such-calculator")));
    RunCalculator();
    ASSERT_EQ(uiDouble.messageTexts().size(), 1);
    EXPECT_TRUE(uiDouble.messageTexts().first().contains(QStringLiteral("no-such-calculator")));
}

TEST_F(ExternalProgramsTest, DesktopProgramsWhenNoneIsConfigured)
{
    EXPECT_FALSE(NotepadProgram().isEmpty());
    EXPECT_FALSE(CalculatorProgram().isEmpty());
}

} // namespace
