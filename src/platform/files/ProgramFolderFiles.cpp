/*
 * Creates folders, renames and removes files through folder descriptors from openFolderOf, so the
 * system calls get bare names and cannot be led elsewhere by a folder swapped after the walk.
 * Paths are first made absolute and clean, then split into the folder to open and the name to act
 * on. Descriptors sit in OpenFolder, which closes them when a later step throws.
 */
#include "platform/files/ProgramFolderFiles.h"

#include "platform/files/FileError.h"
#include "platform/files/FolderWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <stdio.h>
#include <unistd.h>

namespace files {

namespace {

const QString kNotMoved = QStringLiteral("taşınmadı");

// Folds "." and ".." and drops a trailing slash, so that nameOf finds a last name and the walk
// meets plain names.
QString absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QByteArray nameOf(const QString& path)
{
    return QFile::encodeName(QFileInfo(path).fileName());
}

// Closes a folder descriptor when it goes.
class OpenFolder
{
public:
    // Takes over fd, which must be open; openFolderOf throws instead of returning a bad one.
    explicit OpenFolder(int fd) : m_fd(fd) {}
    ~OpenFolder() { ::close(m_fd); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

bool createFolders(const QString& folder)
{
    // openFolderOf leaves out the last name, so for a/b the path a/b/_ makes it create a and b; no
    // file "_" is made.
    try {
        // The folder is opened (and created) as the one holding a name inside it.
        ::close(openFolderOf(absolute(folder) + QStringLiteral("/_"), true));
        return true;
    } catch (const FileError&) {
        return false;
    }
}

namespace {

// Renames from to to; with keepTarget, a name already taken at to leaves both
// as they are and gives false.
bool renameFile(const QString& from, const QString& to, bool keepTarget)
{
    const QString source = absolute(from);
    const QString target = absolute(to);
    const OpenFolder sourceFolder(openFolderOf(source, false, kNotMoved));
    const OpenFolder targetFolder(openFolderOf(target, false, kNotMoved));
    const QByteArray sourceName = nameOf(source);
    const QByteArray targetName = nameOf(target);
    if (isLinkIn(targetFolder.fd(), targetName)) refuseLink(target, target, kNotMoved);
    // With RENAME_NOREPLACE the system tests for a taken name and renames in one step, so a file
    // that appears just before the call is not overwritten.
    const unsigned flags = keepTarget ? RENAME_NOREPLACE : 0;
    if (::renameat2(sourceFolder.fd(), sourceName.constData(), targetFolder.fd(), targetName.constData(),
                    flags) == 0)
        return true;
    if (keepTarget && errno == EEXIST) return false;
    throw FileError(
        FileError::Kind::Failed, source,
        QStringLiteral("%1 dosyası %2 olarak taşınamadı: %3").arg(source, target, systemReason(errno)));
}

} // namespace

void moveFile(const QString& from, const QString& to)
{
    renameFile(from, to, false);
}

bool moveFileUnlessTaken(const QString& from, const QString& to)
{
    return renameFile(from, to, true);
}

bool removeFile(const QString& path)
{
    const QString target = absolute(path);
    const OpenFolder folder(openFolderOf(target, false, QStringLiteral("silinmedi")));
    // Flag 0 removes the name itself and does not remove a folder.
    if (::unlinkat(folder.fd(), nameOf(target).constData(), 0) == 0) return true;
    if (errno == ENOENT) return false;
    throw FileError(FileError::Kind::Failed, target,
                    QStringLiteral("%1 dosyası silinemedi: %2").arg(target, systemReason(errno)));
}

} // namespace files
