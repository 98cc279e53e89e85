#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

// A dataset held in a static releases its rows after the program's other
// statics are gone; the program still ends normally. glibc's checking
// allocator turns a write into freed memory at exit into an abort.
TEST(StaticDatasetExit, ProgramKeepingADatasetInAStaticEndsCleanly)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
#ifndef __SANITIZE_ADDRESS__
    // Under AddressSanitizer its own allocator checks, and nothing may be preloaded before it.
    environment.insert("MALLOC_CHECK_", "3");
    environment.insert("LD_PRELOAD", "libc_malloc_debug.so.0");
#endif
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(STATIC_DATASET_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).trimmed(), "done");
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), QString());
}
