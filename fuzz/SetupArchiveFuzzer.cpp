// Setup archives of the FTP update (any format libarchive reads), unpacked as
// an unprivileged user into a folder whose own path goes through a link.
// Nothing outside that folder changes, and every link unpacked into it
// resolves inside it.
#include "FuzzInput.h"
#include "services/ftp/SetupArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// parent/real holds the unpacked folders, parent/via is a link to it and
// parent/outside a folder with a file: what an escape would reach.
struct Fixture
{
    QTemporaryDir parent;
    QString real = parent.filePath(QStringLiteral("real"));
    QString via = parent.filePath(QStringLiteral("via"));
    QString archive = parent.filePath(QStringLiteral("setup.arc"));
    QString snapshot;
    int count = 0;
};

// One line per entry below Folder (links not followed), leaving out Skip.
QString treeOf(const QString& Folder, const QString& Skip)
{
    QStringList lines;
    QDirIterator it(Folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == Skip || path.startsWith(Skip + u'/')) continue;
        struct stat st;
        if (lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
        // A folder's own size and time change with its entries, which are listed themselves.
        const bool folder = S_ISDIR(st.st_mode);
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(path)
                     .arg(st.st_mode, 0, 8)
                     .arg(folder ? 0 : st.st_size)
                     .arg(folder ? 0 : st.st_mtim.tv_sec)
                     .arg(QFileInfo(path).symLinkTarget());
    }
    lines.sort();
    return lines.join(u'\n');
}

Fixture& fixture()
{
    static Fixture& f = *[] {
        auto* made = new Fixture;
        QDir(made->parent.path()).mkpath(QStringLiteral("real"));
        QDir(made->parent.path()).mkpath(QStringLiteral("outside/sub"));
        QFile kept(made->parent.filePath(QStringLiteral("outside/kept.txt")));
        if (!kept.open(QIODevice::WriteOnly) || kept.write("kendi") != 5) __builtin_trap();
        kept.close();
        if (!QFile::link(made->real, made->via)) __builtin_trap();
        // Run as root, the unpacking itself runs as nobody, who owns the fixture.
        for (const char* writable : {"", "/real", "/outside", "/outside/sub", "/outside/kept.txt"})
            if (geteuid() == 0 &&
                chown(QFile::encodeName(made->parent.path() + QLatin1String(writable)).constData(), kNobody,
                      kNobody) != 0)
                __builtin_trap();
        return made;
    }();
    return f;
}

bool insideFolder(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

// A link's destination: its resolved path when it exists, else the path it names.
QString destinationOf(const QFileInfo& link)
{
    const QString resolved = link.canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(link.symLinkTarget()) : resolved;
}

[[noreturn]] void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.toUtf8().constData());
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = fixture();
    {
        QFile archive(f.archive);
        if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            archive.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            __builtin_trap();
    }
    const QString name = QStringLiteral("t%1").arg(f.count++);
    const QString unpacked = f.real + u'/' + name;
    const QString before = treeOf(f.parent.path(), unpacked);
    QStringList failures;
    if (geteuid() == 0 && seteuid(kNobody) != 0) __builtin_trap();
    stdFtp::UnpackArchive(f.archive, f.via + u'/' + name, failures);
    if (getuid() == 0 && seteuid(0) != 0) __builtin_trap();

    const QString after = treeOf(f.parent.path(), unpacked);
    if (after != before)
        fail("something outside the folder changed", before + QStringLiteral("\n---\n") + after);
    if (!QFileInfo(f.via).isSymLink()) fail("the link on the folder's path was replaced", f.via);
    QDirIterator it(unpacked, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isSymLink() && !insideFolder(destinationOf(entry), unpacked))
            fail("a link leads out of the folder",
                 entry.filePath() + QStringLiteral(" -> ") + entry.symLinkTarget());
    }
    QDir(unpacked).removeRecursively();
    return 0;
}
