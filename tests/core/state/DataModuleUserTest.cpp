#include "core/state/DataModuleUser.h"
#include "core/data/SDM.h"
#include "core/state/ProgramGlobals.h"
#include "support/DataModuleFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The units below the data module read the user of the module FSDM names, and
// nothing once the module is freed.
TEST(DataModuleUserTest, FollowsTheModuleFSDMNames)
{
    testsupport::DataModuleFolder folder;
    FSDM->User = QStringLiteral("AYŞE");
    EXPECT_EQ(DataModuleUserCode(), QStringLiteral("AYŞE"));
    {
        auto second = std::make_unique<TFSDM>();
        second->User = QStringLiteral("MEHMET");
        EXPECT_EQ(DataModuleUserCode(), QStringLiteral("MEHMET"));
    }
    EXPECT_EQ(FSDM, nullptr);
    EXPECT_TRUE(DataModuleUserCode().isEmpty());
}

} // namespace
