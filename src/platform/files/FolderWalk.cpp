/*
 * Reaches the folder that holds a file by opening one name at a time, each relative to the
 * descriptor of the folder before it. A link on the way is thus met by the open itself, not by a
 * check that could be out of date by then. openFolderOf does the walk and hands over the last
 * descriptor, and the two throwing helpers turn what went wrong into a FileError.
 */
#include "platform/files/FolderWalk.h"

#include "platform/files/FileError.h"
#include "platform/files/ProgramFolderRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// Opens name of folder as a folder without following a link, creating it when missing and asked to.
int openSubFolder(int folder, const QByteArray& name, bool createMissing)
{
    // O_NOFOLLOW guards only the last part of a path, which is enough here because name is a
    // single part.
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folder, name.constData(), flags);
    if (fd < 0 && errno == ENOENT && createMissing && ::mkdirat(folder, name.constData(), 0777) == 0)
        fd = ::openat(folder, name.constData(), flags);
    return fd;
}

} // namespace

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isLinkIn(int folder, const QByteArray& name)
{
    struct stat st;
    return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

void refuseLink(const QString& path, const QString& link, const QString& outcome)
{
    throw FileError(FileError::Kind::Refused, path,
                    QStringLiteral("%1 dosyası %3: %2 bir bağlantı (link); program dosyaları "
                                   "bağlantının yerine ya da üzerinden yazılmaz.")
                        .arg(path, link, outcome));
}

void failWriting(const QString& path, const QString& reason)
{
    throw FileError(FileError::Kind::Failed, path,
                    QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, reason));
}

int openFolderOf(const QString& path, bool createMissing, const QString& outcome)
{
    const QStringList below = namesBelowProgramFolder(path);
    // Outside the program folder the parent is opened in one go, links included; below it the walk
    // starts at the root.
    const QString start = below.isEmpty() ? QFileInfo(path).absolutePath() : programFolderRoot();
    if (below.isEmpty() && createMissing) QDir().mkpath(start);
    int folder = ::open(QFile::encodeName(start).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) failWriting(path, systemReason(errno));
    QString reached = start;
    // Stops before the last name, which is the file: for a/b.txt below the root only a is opened.
    for (qsizetype i = 0; i + 1 < below.size(); ++i) {
        reached += u'/' + below.at(i);
        const QByteArray name = QFile::encodeName(below.at(i));
        const int next = openSubFolder(folder, name, createMissing);
        // Saved at once, since isLinkIn and close can overwrite errno.
        const int error = errno;
        const bool link = next < 0 && isLinkIn(folder, name);
        ::close(folder);
        if (link) refuseLink(path, reached, outcome);
        if (next < 0) failWriting(path, systemReason(error));
        folder = next;
    }
    return folder;
}

} // namespace files
