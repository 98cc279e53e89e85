#include "platform/dynload/CodePrefetch.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Size and resident part (kB) of the read-only mappings whose file name begins with a text.
struct Residency
{
    long sizeKb = 0;
    long residentKb = 0;
};

Residency readOnlyResidency(const QString& fileNameStart)
{
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    Residency residency;
    bool inMapping = false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 6 && words[0].contains('-')) {
            const bool readOnly = words[1].startsWith('r') && words[1][1] == '-';
            inMapping = readOnly && QFileInfo(QString::fromLocal8Bit(words[5])).fileName().startsWith(fileNameStart);
        } else if (inMapping && words.size() >= 2 && words[0] == "Size:") {
            residency.sizeKb += words[1].toLong();
        } else if (inMapping && words.size() >= 2 && words[0] == "Rss:") {
            residency.residentKb += words[1].toLong();
        }
    }
    return residency;
}

QString programFileName()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
}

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
    const QString program = programFileName();
    const QString library = QStringLiteral("libQt6Core");
    ASSERT_GT(readOnlyResidency(program).sizeKb, 0);
    ASSERT_GT(readOnlyResidency(library).sizeKb, 0);
    // A test program runs only part of its own code and of Qt's.
    EXPECT_LT(readOnlyResidency(program).residentKb, readOnlyResidency(program).sizeKb);

    { const dynload::CodePrefetch prefetch({library.toStdString()}); }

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
    ASSERT_LT(before, readOnlyResidency(library).sizeKb);

    { const dynload::CodePrefetch prefetch; }

    EXPECT_LT(readOnlyResidency(library).residentKb, readOnlyResidency(library).sizeKb);
}
