/*
 * Moves program-wide globals away from their start values and checks that a single
 * ResetProgramGlobals call brings them back, so that code run later in the same process does not
 * inherit them.
 */
#include "core/state/ProgramGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

// Every global away from its start value, then back through the one reset.
TEST(ProgramGlobalsTest, ResetRestoresTheStartValuesAndTheExecutablesFolder)
{
    ProgramName = QStringLiteral("QNV");
    ModuleId = 64;
    SQLServerMode = false;
    ProgramDateFollowsNightAudit = false;
    PresetConnectionString = QStringLiteral("Provider=SQLOLEDB");
    InstalledSQLServerInstances = {QStringLiteral("MEROZSQL")};
    ScreenOutputReadOnly = false;
    SlowSQLLimitSeconds = 9;
    AccountingPeriodStart = QDate(2024, 1, 1);
    // The path is only stored and compared here, so the folder need not exist.
    SetProgramFolder(QStringLiteral("/tmp/elsewhere"));

    ResetProgramGlobals();

    EXPECT_EQ(ProgramName, QStringLiteral("HOTEL"));
    EXPECT_EQ(ProgramIniSection, QStringLiteral("Hotel"));
    EXPECT_EQ(ModuleId, 1);
    EXPECT_TRUE(SQLServerMode);
    EXPECT_TRUE(ProgramDateFollowsNightAudit);
    EXPECT_TRUE(PresetConnectionString.isEmpty());
    EXPECT_TRUE(InstalledSQLServerInstances.isEmpty());
    EXPECT_TRUE(ScreenOutputReadOnly);
    EXPECT_EQ(SlowSQLLimitSeconds, 3);
    // An invalid date stands for no accounting period.
    EXPECT_FALSE(AccountingPeriodStart.isValid());
    // The program folder ends in a slash, which absolutePath leaves off, so callers can append a
    // file name directly.
    EXPECT_EQ(ProgramFolder(), QDir(QCoreApplication::applicationDirPath()).absolutePath() + u'/');
}

} // namespace
