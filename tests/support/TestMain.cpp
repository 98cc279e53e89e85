// Entry point of every test executable: the program's application object on
// the offscreen platform with the known font, then GoogleTest.
#include "platform/ui/Application.h"
#include "support/KnownFont.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

namespace {

// A modal step that never met its window fails the test that set it, and
// cannot answer a window of a later test.
class PendingModalStepCheck : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (const int pending = testsupport::cancelPendingModalSteps())
            ADD_FAILURE() << pending << " modal step(s) never met a modal window";
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    testsupport::useKnownFont();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PendingModalStepCheck);
    return RUN_ALL_TESTS();
}
