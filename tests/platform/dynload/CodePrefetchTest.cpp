/*
 * Checks that CodePrefetch brings the read-only pages of the program and of the named libraries
 * into memory, and does nothing more than that. The tests read the kernel's own figures from
 * /proc/self/smaps before and after a prefetch object has lived, and compare resident with total
 * size. Pages stay mapped once touched, so the tests share the state of the process, and different
 * libraries serve different tests. Where the kernel or the machine cannot show the effect, a test
 * skips itself.
 */
#include "platform/dynload/CodePrefetch.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Size and resident part (kB) of the read-only mappings whose file name begins with a text.
struct Residency
{
    long sizeKb = 0;
    long residentKb = 0;
};

// Adds up all matching mappings, since a library has several. If the file cannot be read or
// nothing matches, both figures are 0, which callers must tell apart from a fully resident file.
Residency readOnlyResidency(const QString& fileNameStart)
{
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    Residency residency;
    bool inMapping = false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        // A mapping's header line starts with an address range and ends with the file name; the
        // Size: and Rss: lines follow it.
        if (words.size() >= 6 && words[0].contains('-')) {
            // r--p and r-xp count, rw-p does not.
            const bool readOnly = words[1].startsWith('r') && words[1][1] == '-';
            inMapping =
                readOnly && QFileInfo(QString::fromLocal8Bit(words[5])).fileName().startsWith(fileNameStart);
        } else if (inMapping && words.size() >= 2 && words[0] == "Size:") {
            residency.sizeKb += words[1].toLong();
        } else if (inMapping && words.size() >= 2 && words[0] == "Rss:") {
            residency.residentKb += words[1].toLong();
        }
    }
    return residency;
}

// The link leads to the running program's file, whose name is the one smaps lists.
QString programFileName()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
}

// Tries the advice on one scratch page; a kernel that does not know it returns an error.
bool kernelPopulatesPages()
{
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool populates = madvise(page, 4096, MADV_POPULATE_READ) == 0;
    munmap(page, 4096);
    return populates;
}

} // namespace

TEST(CodePrefetch, MapsEveryReadOnlyPageOfTheProgramAndTheNamedLibraries)
{
    if (!kernelPopulatesPages()) GTEST_SKIP() << "this kernel cannot map pages ahead (MADV_POPULATE_READ)";
    if (QThread::idealThreadCount() < 2) GTEST_SKIP() << "one processor: pages are mapped on first use";
    const QString program = programFileName();
    const QString library = QStringLiteral("libQt6Core");
    // Without these checks a misspelt or unloaded library would pass the final comparison as 0 ==
    // 0.
    ASSERT_GT(readOnlyResidency(program).sizeKb, 0);
    ASSERT_GT(readOnlyResidency(library).sizeKb, 0);
    // A test program runs only part of its own code and of Qt's; the kernel's
    // fault-around may still have mapped all of a small program held in the page cache.
    const Residency programBefore = readOnlyResidency(program);
    if (programBefore.residentKb == programBefore.sizeKb)
        GTEST_SKIP()
            << "every read-only page of the program is mapped already: the prefetch has nothing to show";

    {
        // The inner scope ends the object's life before anything is measured.
        const dynload::CodePrefetch prefetch({library.toStdString()});
    }

    // The program was not named to the prefetch, yet it must be fully mapped as well.
    for (const QString& name : {program, library}) {
        const Residency after = readOnlyResidency(name);
        EXPECT_EQ(after.residentKb, after.sizeKb) << qPrintable(name);
    }
}

TEST(CodePrefetch, LeavesLibrariesItWasNotAskedFor)
{
    if (!kernelPopulatesPages()) GTEST_SKIP() << "this kernel cannot map pages ahead (MADV_POPULATE_READ)";
    const QString library = QStringLiteral("libQt6Gui");
    const long before = readOnlyResidency(library).residentKb;
    // Also fails when the library is not loaded at all, as 0 is not below 0.
    ASSERT_LT(before, readOnlyResidency(library).sizeKb);

    {
        const dynload::CodePrefetch prefetch;
    }

    EXPECT_LT(readOnlyResidency(library).residentKb, readOnlyResidency(library).sizeKb);
}

namespace {

// New threads ask for more stack than any address space holds, so none can be made.
class NoNewThreads
{
public:
    // The default attributes belong to the whole process, so they are saved first and put back by
    // the destructor.
    NoNewThreads()
    {
        pthread_getattr_default_np(&m_saved);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        // 2^50 bytes is 1 PiB; reserving such a stack fails, and creating the thread fails with
        // it.
        pthread_attr_setstacksize(&huge, std::size_t(1) << 50);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~NoNewThreads()
    {
        pthread_setattr_default_np(&m_saved);
        pthread_attr_destroy(&m_saved);
    }

private:
    pthread_attr_t m_saved;
};

// The calling thread (and the threads it makes) on its first processor only.
class OneProcessor
{
public:
    OneProcessor()
    {
        sched_getaffinity(0, sizeof m_saved, &m_saved);
        cpu_set_t one;
        CPU_ZERO(&one);
        // Takes the first processor the thread may already use, not simply number 0, which may be
        // outside its set: from {2,3} it keeps {2}.
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &m_saved)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof m_saved, &m_saved); }

private:
    cpu_set_t m_saved;
};

} // namespace

// Where it cannot run or cannot help, the pages are left to be mapped on first use.
TEST(CodePrefetch, WithoutAThreadOrASecondProcessorStartUpGoesOnUnchanged)
{
    if (!kernelPopulatesPages()) GTEST_SKIP() << "this kernel cannot map pages ahead (MADV_POPULATE_READ)";
    // Each half has its own library, so pages mapped by one cannot hide the result of the other.
    const QString noThread = QStringLiteral("libQt6Widgets");
    const QString oneProcessor = QStringLiteral("libicui18n");
    for (const QString& library : {noThread, oneProcessor})
        ASSERT_LT(readOnlyResidency(library).residentKb, readOnlyResidency(library).sizeKb)
            << qPrintable(library);
    {
        // Declared before the prefetch, so the restriction still holds while the prefetch is being
        // destroyed.
        const NoNewThreads noNewThreads;
        EXPECT_NO_THROW({ const dynload::CodePrefetch prefetch({noThread.toStdString()}); });
    }
    {
        const OneProcessor oneProcessorOnly;
        const dynload::CodePrefetch prefetch({oneProcessor.toStdString()});
    }
    // Still incomplete means that the work was dropped, and not done on the calling thread
    // instead.
    for (const QString& library : {noThread, oneProcessor})
        EXPECT_LT(readOnlyResidency(library).residentKb, readOnlyResidency(library).sizeKb)
            << qPrintable(library);
}
