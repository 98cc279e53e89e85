#include "platform/files/SafeFileWriter.h"

#include "platform/files/FileError.h"
#include "platform/files/ProgramFolderRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void refuseLink(const QString& target, const QString& link)
{
    throw FileError(FileError::Kind::Refused, target,
                    QStringLiteral("%1 dosyası yazılmadı: %2 bir bağlantı (link); program dosyaları "
                                   "bağlantının yerine ya da üzerinden yazılmaz.")
                        .arg(target, link));
}

bool isLink(int folder, const QByteArray& name)
{
    struct stat st;
    return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// Opens name of folder as a folder without following a link, creating it when missing and asked to.
int openSubFolder(int folder, const QByteArray& name, SafeFileWriter::Folders folders)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folder, name.constData(), flags);
    if (fd < 0 && errno == ENOENT && folders == SafeFileWriter::Folders::Create &&
        ::mkdirat(folder, name.constData(), 0777) == 0)
        fd = ::openat(folder, name.constData(), flags);
    return fd;
}

[[noreturn]] void failWriting(const QString& path, const QString& reason)
{
    throw FileError(FileError::Kind::Failed, path,
                    QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, reason));
}

// Opens the folder of path: below the program folder every folder on the way
// without following a link, elsewhere as it is.
int openFolderOf(const QString& path, SafeFileWriter::Folders folders)
{
    const QStringList below = namesBelowProgramFolder(path);
    const QString start = below.isEmpty() ? QFileInfo(path).absolutePath() : programFolderRoot();
    if (below.isEmpty() && folders == SafeFileWriter::Folders::Create) QDir().mkpath(start);
    int folder = ::open(QFile::encodeName(start).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) failWriting(path, systemReason(errno));
    QString reached = start;
    for (qsizetype i = 0; i + 1 < below.size(); ++i) {
        reached += u'/' + below.at(i);
        const QByteArray name = QFile::encodeName(below.at(i));
        const int next = openSubFolder(folder, name, folders);
        const int error = errno;
        const bool link = next < 0 && isLink(folder, name);
        ::close(folder);
        if (link) refuseLink(path, reached);
        if (next < 0) failWriting(path, systemReason(error));
        folder = next;
    }
    return folder;
}

// The file a chain of links ends at (a loop stays a link, refused later).
QString userTarget(const QString& path)
{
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
    m_folder = openFolderOf(m_path, folders);
    try {
        if (isLink(m_folder, m_name)) refuseLink(m_path, m_path);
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
    const bool replacing = ::fstatat(m_folder, m_name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && S_ISDIR(existing.st_mode)) fail(QStringLiteral("bir klasör"));
    int fd = -1;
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
        m_side.clear();
        fail(systemReason(error));
    }
    // The file keeps the permissions it had.
    if (replacing) ::fchmod(fd, existing.st_mode & 07777);
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(m_file.errorString());
    }
}

QString SafeFileWriter::sideFilePath() const
{
    return QStringLiteral("/proc/self/fd/%1/%2").arg(m_folder).arg(QFile::decodeName(m_side));
}

void SafeFileWriter::commit()
{
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError) fail(m_file.errorString());
    if (::fsync(m_file.handle()) != 0) fail(systemReason(errno));
    m_file.close();
    // rename() replaces the name itself: a link put there meanwhile is replaced, never followed.
    if (::renameat(m_folder, m_side.constData(), m_folder, m_name.constData()) != 0)
        fail(systemReason(errno));
    m_committed = true;
}

void SafeFileWriter::write(const QString& path, const QByteArray& bytes, Target target, Folders folders)
{
    SafeFileWriter writer(path, target, folders);
    // A short write sets no error; the next write of the rest says why (a full disk).
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 n = writer.file().write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) writer.fail(writer.file().errorString());
        written += n;
    }
    writer.commit();
}

void SafeFileWriter::checkTarget(const QString& path)
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const int folder = openFolderOf(target, Folders::MustExist);
    const bool link = isLink(folder, QFile::encodeName(QFileInfo(target).fileName()));
    ::close(folder);
    if (link) refuseLink(target, target);
}

void SafeFileWriter::openForAppend(QFile& file, const QString& path)
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray name = QFile::encodeName(QFileInfo(target).fileName());
    const int folder = openFolderOf(target, Folders::MustExist);
    const int fd =
        ::openat(folder, name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    const int error = errno;
    const bool link = fd < 0 && isLink(folder, name);
    ::close(folder);
    if (link) refuseLink(target, target);
    if (fd < 0) failWriting(target, systemReason(error));
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        failWriting(target, file.errorString());
    }
}

} // namespace files
