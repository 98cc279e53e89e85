#include "forms/documents/DocumentFiles.h"

#include "core/messages/MessageDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace {

[[noreturn]] void copyFailed(const QString& path, const QString& reason)
{
    throw std::runtime_error((path + QStringLiteral(": ") + reason).toStdString());
}

bool copyContents(const QString& source, QFileDevice& dest)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) copyFailed(source, in.errorString());
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (dest.write(chunk) != chunk.size()) return false;
    }
    if (in.error() != QFileDevice::NoError) copyFailed(source, in.errorString());
    return true;
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/');
}

// New documents get the permissions of a file the user creates.
void giveCreatedPermissions(QFileDevice& file)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(file.handle(), 0666 & ~mask);
}

} // namespace

void EnsureDocumentsFolder(const QString& Folder)
{
    if (!Folder.isEmpty()) QDir().mkpath(Folder);
}

bool IsInsideFolder(const QString& Path, const QString& Folder)
{
    const QString folder = QFileInfo(Folder).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(Path).absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && parent == folder;
}

QString WriteDocument(const QString& Folder, const QString& FileName, const TWriteDocument& Write)
{
    if (!QFileInfo(Folder).isDir()) copyFailed(Folder, QStringLiteral("klasör yok"));
    if (!isPlainName(FileName)) copyFailed(FileName, QStringLiteral("geçersiz dosya adı"));
    const QDir folder(Folder);
    const QString dest = folder.filePath(FileName);
    const QFileInfo existing(dest);
    if (existing.isSymLink())
        copyFailed(dest, QStringLiteral("bir bağlantı; belge bağlantının yerine yazılmaz"));
    if (existing.exists()) {
        if (!existing.isFile()) copyFailed(dest, QStringLiteral("belge değil"));
        if (!ConfirmFmt(QStringLiteral("%s adlı belge zaten var; değiştirilsin mi ?"), {FileName})) return {};
    }
    QTemporaryFile temporary(folder.filePath(u'.' + FileName + QStringLiteral(".XXXXXX")));
    if (!temporary.open()) copyFailed(dest, temporary.errorString());
    giveCreatedPermissions(temporary);
    if (!Write(temporary) || !temporary.flush())
        copyFailed(dest, temporary.error() != QFileDevice::NoError ? temporary.errorString()
                                                                   : QStringLiteral("yazılamadı"));
    // rename() replaces the name itself: a link put there meanwhile is replaced too.
    if (::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(dest).constData()) !=
        0)
        copyFailed(dest, QString::fromLocal8Bit(std::strerror(errno)));
    temporary.setAutoRemove(false);
    return dest;
}

QString CopyIntoDocuments(const QString& Source, const QString& Folder)
{
    const QFileInfo source(Source);
    const QFileInfo existing(QDir(Folder).filePath(source.fileName()));
    if (existing.exists() && !existing.isSymLink() &&
        existing.canonicalFilePath() == source.canonicalFilePath())
        return {};
    return WriteDocument(Folder, source.fileName(),
                         [&](QFileDevice& File) { return copyContents(Source, File); });
}

bool DeleteDocument(const QString& Path, const QString& Folder, QString& ErrorText)
{
    if (!IsInsideFolder(Path, Folder)) {
        ErrorText = Path + QStringLiteral(": not a file of ") + Folder;
        return false;
    }
    QFile file(Path);
    if (file.remove()) return true;
    ErrorText = Path + QStringLiteral(": ") + file.errorString();
    return false;
}
