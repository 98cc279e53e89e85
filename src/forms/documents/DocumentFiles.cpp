/*
 * Copies, replaces and deletes files of a documents folder. A copy goes through WriteDocument,
 * which checks the target, asks before replacing and commits the temporary file only after the
 * content is written in full. Copy failures are thrown, whereas deletion reports its failure
 * through a text and a false result.
 */
#include "forms/documents/DocumentFiles.h"

#include "core/messages/MessageDialogs.h"
#include "platform/files/FileError.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/stop/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

[[noreturn]] void copyFailed(const QString& path, const QString& reason)
{
    throw stop::UserError(path + QStringLiteral(": ") + reason);
}

// Copies in pieces of 1 MiB (1 << 20 bytes), so a large file is not held in memory whole. A failed
// read throws here and names the source; a failed write returns false, so that WriteDocument names
// the destination instead.
bool copyContents(const QString& source, QFileDevice& dest)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) copyFailed(source, in.errorString());
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (dest.write(chunk) != chunk.size()) return false;
    }
    // An empty read means either end of file or an error, and only this check tells them apart;
    // without it a truncated copy would be committed.
    if (in.error() != QFileDevice::NoError) copyFailed(source, in.errorString());
    return true;
}

bool isPlainName(const QString& name)
{
    // With a slash or a dot name the joined path could leave the folder or name the folder itself.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/');
}

} // namespace

void EnsureDocumentsFolder(const QString& Folder)
{
    if (!Folder.isEmpty()) files::createFolders(Folder);
}

bool IsInsideFolder(const QString& Path, const QString& Folder)
{
    // Canonical paths are empty for what does not exist, hence the emptiness test: two missing
    // folders would otherwise compare equal. Only the direct parent counts: with folder /d,
    // /d/a.pdf is inside and /d/sub/a.pdf is not. The file's own link is not followed.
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
    // Refuses a directory or other special entry; links are left to the writer below.
    if (existing.exists() && !existing.isSymLink() && !existing.isFile())
        copyFailed(dest, QStringLiteral("belge değil"));
    files::SafeFileWriter writer(dest); // refuses a link, naming the file
    if (existing.exists() &&
        !ConfirmFmt(QStringLiteral("%s adlı belge zaten var; değiştirilsin mi ?"), {FileName}))
        return {};
    // From here an exception or a refusal leaves the function before commit, so the old document
    // stays.
    if (!Write(writer.file()))
        copyFailed(dest, writer.file().error() != QFileDevice::NoError ? writer.file().errorString()
                                                                       : QStringLiteral("yazılamadı"));
    writer.commit();
    return dest;
}

QString CopyIntoDocuments(const QString& Source, const QString& Folder)
{
    const QFileInfo source(Source);
    const QFileInfo existing(QDir(Folder).filePath(source.fileName()));
    // Replacing a file by itself is skipped with the same empty result as a declined question, so
    // callers treat both as nothing added.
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
    try {
        // A false result means there was no such file; other failures arrive as FileError and
        // become the text.
        if (files::removeFile(Path)) return true;
        ErrorText = Path + QStringLiteral(": dosya yok");
    } catch (const files::FileError& e) {
        ErrorText = e.message();
    }
    return false;
}
