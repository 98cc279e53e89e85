/*
 * Path, text file and copy helpers that accept Windows-style paths by turning backslashes into
 * "/". Writes go through SafeFileWriter, so a target is replaced only by a completed write.
 * EnsureUserFolder combines the registered user code with SafeFileName to set the UserFolder
 * global.
 */
#include "core/util/FileUtils.h"

#include "core/messages/MessageDialogs.h"
#include "core/state/DataModuleUser.h"
#include "core/state/ProgramGlobals.h"

#include "platform/files/BareFileName.h"
#include "platform/files/FileError.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/stop/UserError.h"
#include "platform/text/CodePages.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

constexpr qint64 CopyChunkSize = 64 * 1024;

stop::UserError openError(const QString& path, const QFile& file)
{
    return stop::UserError(QStringLiteral("%1 açılamadı: %2").arg(path, file.errorString()));
}

} // namespace

QString NormalizePath(const QString& Path)
{
    return QString(Path).replace(u'\\', u'/');
}

QString FileInFolder(const QString& Folder, const QString& Name)
{
    const QDir folder(NormalizePath(Folder));
    const QString name = NormalizePath(Name);
    // An exact match wins over one in another letter case. A name containing a separator is joined
    // without a search, so letter case is corrected only for direct entries of Folder.
    if (name.isEmpty() || name.contains(u'/') || folder.exists(name)) return folder.filePath(name);
    // Every entry is compared: a name filter would read "[" and "*" as patterns.
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& match : entries)
        if (match.compare(name, Qt::CaseInsensitive) == 0) return folder.filePath(match);
    // Nothing matched: the name is returned as given, which lets callers use the path to create a
    // new file.
    return folder.filePath(name);
}

QString BareFileInFolder(const QString& Folder, const QString& Name)
{
    // The check must come first, since FileInFolder itself accepts names with separators.
    files::checkBareFileName(Name);
    return FileInFolder(Folder, Name);
}

// Different names can end up the same: "a/b" and "a\b" both become "a_b".
QString SafeFileName(const QString& Name)
{
    QString safe = Name;
    safe.replace(u'/', u'_').replace(u'\\', u'_').replace(QChar(u'\0'), u'_');
    if (safe.isEmpty() || safe == u"." || safe == u"..") return QStringLiteral("_");
    return safe;
}

// Lines is assigned only on success; after a false return it still holds what the caller had.
bool LoadTextLines(const QString& Path, QStringList& Lines)
{
    QFile file(NormalizePath(Path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QString content =
        text::isValidUtf8(bytes) ? QString::fromUtf8(bytes) : text::decode(bytes, text::CodePage::Cp1254);
    // CRLF pairs are replaced before lone CRs; in the other order each pair would become two line
    // breaks.
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Only one final break is dropped, so "a\n\n" still yields "a" and an empty line.
    if (content.endsWith(u'\n')) content.chop(1);
    Lines = content.isEmpty() ? QStringList() : content.split(u'\n');
    return true;
}

// Each line, the last included, gets a CRLF, and an empty list writes an empty file. A list
// holding one empty line reads back through LoadTextLines as no lines.
bool SaveTextLines(const QString& Path, const QStringList& Lines)
{
    QByteArray bytes;
    for (const QString& line : Lines)
        bytes += line.toUtf8() + "\r\n";
    try {
        files::SafeFileWriter::write(NormalizePath(Path), bytes);
    } catch (const files::FileError& e) {
        // A refused target reaches the caller as an exception; only other write failures become
        // false.
        if (e.refused()) throw;
        return false;
    }
    return true;
}

void CopyFileTo(const QString& Source, const QString& Dest)
{
    QFile source(NormalizePath(Source));
    if (!source.open(QIODevice::ReadOnly)) throw openError(Source, source);
    // Dest changes only at commit, so the early returns in the loop leave it untouched.
    files::SafeFileWriter writer(NormalizePath(Dest));
    QFile& dest = writer.file();
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(CopyChunkSize);
        // An empty chunk alone is no failure; the error state tells a failed read from the end of
        // the data.
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            ShowMsg(source.errorString());
            return;
        }
        if (dest.write(chunk) != chunk.size()) {
            ShowMsg(dest.errorString());
            return;
        }
    }
    writer.commit();
}

void EnsureUserFolder()
{
    const QString userCode = DataModuleUserCode();
    // Before a login the user code is empty and the folder is "Users" itself.
    QString folder = QDir(ProgramFolder()).filePath(QStringLiteral("Users"));
    // SafeFileName keeps the code a single path component, so a code such as ".." cannot lead out
    // of "Users".
    if (!userCode.isEmpty()) folder += u'/' + SafeFileName(userCode);
    files::createFolders(folder);
    // Ends in "/" so that a file name can be appended directly.
    UserFolder = folder + u'/';
}
