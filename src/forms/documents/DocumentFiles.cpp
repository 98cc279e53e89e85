#include "forms/documents/DocumentFiles.h"

#include "core/messages/MessageDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace {

[[noreturn]] void copyFailed(const QString& path, const QString& reason)
{
    throw std::runtime_error((path + QStringLiteral(": ") + reason).toStdString());
}

void copyContents(const QString& source, const QString& dest)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) copyFailed(source, in.errorString());
    QSaveFile out(dest);
    if (!out.open(QIODevice::WriteOnly)) copyFailed(dest, out.errorString());
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) copyFailed(dest, out.errorString());
    }
    if (in.error() != QFileDevice::NoError) copyFailed(source, in.errorString());
    if (!out.commit()) copyFailed(dest, out.errorString());
}

} // namespace

bool IsInsideFolder(const QString& Path, const QString& Folder)
{
    const QString folder = QFileInfo(Folder).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(Path).absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && parent == folder;
}

QString CopyIntoDocuments(const QString& Source, const QString& Folder)
{
    const QFileInfo source(Source);
    const QString dest = QDir(Folder).filePath(source.fileName());
    const QFileInfo existing(dest);
    if (existing.exists()) {
        if (existing.canonicalFilePath() == source.canonicalFilePath()) return {};
        if (!ConfirmFmt(QStringLiteral("%s adlı belge zaten var; değiştirilsin mi ?"), {source.fileName()}))
            return {};
    }
    copyContents(Source, dest);
    return dest;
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
