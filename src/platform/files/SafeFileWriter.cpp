/*
 * Replaces a file by writing a side file next to it and renaming that over the target. The
 * constructor fixes the path, opens the folder, refuses a link and creates the side file; the
 * caller fills file() and then calls commit(). Without a commit, release() removes the side file
 * and the target is untouched. Every step works on names inside the one folder descriptor, so side
 * file and target stay in the same folder even if its path changes meanwhile. The two static
 * functions for checking and appending use the same walk but no side file.
 */
#include "platform/files/SafeFileWriter.h"

#include "platform/files/FileError.h"
#include "platform/files/FolderWalk.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// The file a chain of links ends at (a loop stays a link, refused later).
QString userTarget(const QString& path)
{
    // Each hop follows one link; the limit of 40 ends a loop, and a path that is no link passes
    // through unchanged.
    QFileInfo info(path);
    for (int hop = 0; hop < 40 && info.isSymLink(); ++hop)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

} // namespace

SafeFileWriter::SafeFileWriter(const QString& path, Target target, Folders folders)
    : m_path(QDir::cleanPath(target == Target::UserChosen ? userTarget(path)
                                                          : QFileInfo(path).absoluteFilePath()))
{
    m_name = QFile::encodeName(QFileInfo(m_path).fileName());
    if (m_name.isEmpty()) fail(QStringLiteral("dosya adı yok"));
    m_folder = openFolderOf(m_path, folders == Folders::Create);
    // The destructor does not run for a constructor that throws, so the folder and side file are
    // released here.
    try {
        if (isLinkIn(m_folder, m_name)) refuseLink(m_path, m_path);
        openSideFile();
    } catch (...) {
        release();
        throw;
    }
}

SafeFileWriter::~SafeFileWriter()
{
    release();
}

// Removing the side file needs the folder descriptor, so the folder is closed last. The cleared
// fields make a second call do nothing.
void SafeFileWriter::release()
{
    if (m_file.isOpen()) m_file.close();
    if (!m_committed && !m_side.isEmpty()) ::unlinkat(m_folder, m_side.constData(), 0);
    if (m_folder >= 0) ::close(m_folder);
    m_side.clear();
    m_folder = -1;
}

void SafeFileWriter::fail(const QString& reason) const
{
    failWriting(m_path, reason);
}

void SafeFileWriter::openSideFile()
{
    struct stat existing;
    // existing is filled only when this succeeds, so it is read only under replacing.
    const bool replacing = ::fstatat(m_folder, m_name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && S_ISDIR(existing.st_mode)) fail(QStringLiteral("bir klasör"));
    int fd = -1;
    // O_EXCL makes the open fail on a taken name, so an existing file is not reused; only that
    // failure earns another try, up to 16. The name stays within 209 bytes: 200 of the target's,
    // two dots and at most 7 base-36 digits for a 32-bit number.
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        // Cut so that a name near the system's limit still leaves room for the suffix.
        m_side =
            '.' + m_name.left(200) + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::openat(m_folder, m_side.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        // No side file was made under this name, so it is forgotten before release() could unlink
        // a file of someone else.
        m_side.clear();
        fail(systemReason(error));
    }
    // The file keeps the permissions it had.
    if (replacing) ::fchmod(fd, existing.st_mode & 07777);
    // Once this succeeds m_file owns fd and closes it; until then it must be closed by hand.
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(m_file.errorString());
    }
}

QString SafeFileWriter::sideFilePath() const
{
    // Works only while this writer holds the folder open, and before commit() renames the side
    // file away.
    return QStringLiteral("/proc/self/fd/%1/%2").arg(m_folder).arg(QFile::decodeName(m_side));
}

// The order matters: Qt's buffer goes to the system, fsync puts the bytes on the disk, and only
// then does the rename make them the target. Renaming earlier could leave a cut file under the
// real name after a crash.
void SafeFileWriter::commit()
{
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError) fail(m_file.errorString());
    if (::fsync(m_file.handle()) != 0) fail(systemReason(errno));
    m_file.close();
    // rename() replaces the name itself: a link put there meanwhile is replaced, never followed.
    if (::renameat(m_folder, m_side.constData(), m_folder, m_name.constData()) != 0)
        fail(systemReason(errno));
    // Set only after the rename, so that a failure in any step above still has the side file
    // removed.
    m_committed = true;
}

void SafeFileWriter::write(const QString& path, const QByteArray& bytes, Target target, Folders folders)
{
    SafeFileWriter writer(path, target, folders);
    // A short write sets no error; the next write of the rest says why (a full disk).
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 n = writer.file().write(bytes.constData() + written, bytes.size() - written);
        // Zero counts as a failure too, as the loop would otherwise never end. The throw destroys
        // writer, which drops the side file.
        if (n <= 0) writer.fail(writer.file().errorString());
        written += n;
    }
    writer.commit();
}

void SafeFileWriter::checkTarget(const QString& path)
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const int folder = openFolderOf(target, false);
    const bool link = isLinkIn(folder, QFile::encodeName(QFileInfo(target).fileName()));
    ::close(folder);
    if (link) refuseLink(target, target);
}

void SafeFileWriter::openForAppend(QFile& file, const QString& path)
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray name = QFile::encodeName(QFileInfo(target).fileName());
    const int folder = openFolderOf(target, false);
    // The open itself refuses a link at the name; isLinkIn runs only after a failure, to tell a
    // refusal from other errors.
    const int fd =
        ::openat(folder, name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    const int error = errno;
    const bool link = fd < 0 && isLinkIn(folder, name);
    ::close(folder);
    if (link) refuseLink(target, target);
    if (fd < 0) failWriting(target, systemReason(error));
    // Unbuffered, so each write goes to the system at once and no text waits in Qt's buffer.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        failWriting(target, file.errorString());
    }
}

} // namespace files
