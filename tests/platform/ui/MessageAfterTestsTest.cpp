#include <QProcess>
#include <gtest/gtest.h>

// A message no test scripted that comes after the tests (from a static that goes after main)
// ends the test program with its text and a failure, neither waiting for a click nor crashing.
TEST(MessageAfterTestsTest, EndsTheProgramWithTheMessagesText)
{
    QProcess program;
    program.start(QStringLiteral(MESSAGE_AFTER_TESTS_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(program.readAllStandardError()).contains(QStringLiteral("\"Kayıt kapatılamadı\"")));
}
