// Entry point of every test executable: the program's application object on
// the offscreen platform with the known font, UI services under which a
// message or question no test scripted fails that test, then GoogleTest,
// every test starting from the state reset the program prepared.
#include "platform/ui/Application.h"
#include "support/KnownFont.h"
#include "support/ModalDriver.h"
#include "support/TestStateReset.h"
#include "support/UnscriptedUiServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// No test sees what an earlier one left in the program's state.
class StateResetBeforeEachTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { testsupport::resetTestState(); }
};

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

[[noreturn]] void endAfterTests(const std::string& report)
{
    std::fflush(stdout);
    std::fprintf(stderr, "after the tests: %s\n", report.c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A temporary folder of this run's own: test programs run side by side
    // (one per time zone) and would meet in the user's temporary files.
    QTemporaryDir runTemp;
    if (runTemp.isValid()) qputenv("TMPDIR", QFile::encodeName(runTemp.path()));
    ui::Application app(argc, argv);
    testsupport::useKnownFont();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::prepareTestState();
    ::testing::UnitTest::GetInstance()->listeners().Append(new PendingModalStepCheck);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StateResetBeforeEachTest);
    testsupport::UnscriptedUiServices unscripted([](const std::string& report) { ADD_FAILURE() << report; });
    ui::setUiServices(&unscripted);
    const int result = RUN_ALL_TESTS();
    // A message after the tests (a static's destructor) ends the program with its text; the
    // services stay installed (never freed) for the statics that go after main.
    ui::setUiServices(new testsupport::UnscriptedUiServices(endAfterTests));
    return result;
}
