/*
 * Unpacks an archive through libarchive into one target folder without letting an entry land
 * outside it. UnpackArchive reads the headers in order, tests the entry's path as text and passes
 * it to UnpackEntry, which picks the action by entry type; ConfinedFolder does the work on disk.
 * File data is streamed from the reader into the descriptor that ConfinedFolder supplies, so an
 * entry must be finished before the next header is read. A bad entry costs a failure line and the
 * loop goes on, while an unreadable header ends it. Links are checked once more after the last
 * entry.
 */
#include "services/ftp/SetupArchive.h"

#include "platform/archive/ArchiveInterface.h"
#include "platform/stop/UserError.h"
#include "services/ftp/ConfinedFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace stdFtp {

namespace {

struct ReaderDeleter
{
    // archive_read_free also closes the archive file, so the early returns need no cleanup of
    // their own.
    void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderDeleter>;

QString errorOf(archive* a)
{
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("arşiv hatası");
}

QString textOf(const char* Utf8, const char* Raw)
{
    // The UTF-8 form is null when libarchive cannot convert the name; the raw bytes are then
    // decoded as a local file name.
    if (Utf8) return QString::fromUtf8(Utf8);
    return Raw ? QFile::decodeName(Raw) : QString();
}

// A name inside the archive's folder: relative, no "..", no drive.
bool IsPlainEntryPath(const QString& Path)
{
    // Backslashes count as separators, so "a\..\b" is seen to hold ".." and is refused, as is
    // "C:\x" for its colon.
    const QString path = QString(Path).replace(u'\\', u'/');
    return !path.isEmpty() && !path.startsWith(u'/') && !path.contains(u':') &&
           !path.split(u'/').contains(QStringLiteral("..")) && !PathNames(path).isEmpty();
}

// "./" or ".": the archive's own top folder, which the target folder already is.
bool NamesTheFolderItself(const QString& Path, archive_entry* Entry)
{
    const QString path = QString(Path).replace(u'\\', u'/');
    return archive_entry_filetype(Entry) == AE_IFDIR && !path.isEmpty() && !path.startsWith(u'/') &&
           !path.split(u'/').contains(QStringLiteral("..")) && PathNames(path).isEmpty();
}

// pwrite may write less than asked. If 40 of 64 bytes for offset 100 are written, the next round
// writes the remaining 24 at offset 140. An interrupted call is repeated.
bool WriteAll(int Fd, const char* Data, size_t Size, la_int64_t Offset)
{
    while (Size > 0) {
        const ssize_t written = ::pwrite(Fd, Data, Size, off_t(Offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        Data += written;
        Size -= size_t(written);
        Offset += written;
    }
    return true;
}

// The entry's data into Fd, its size and time kept.
bool CopyData(archive* Reader, archive_entry* Entry, int Fd, QString& Reason)
{
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int r = archive_read_data_block(Reader, &block, &size, &offset);
        if (r == ARCHIVE_EOF) break;
        // libarchive's error codes are negative and grow worse downwards, so a warning still
        // delivers its block and only ARCHIVE_FAILED or ARCHIVE_FATAL ends the copy.
        if (r < ARCHIVE_WARN) {
            Reason = errorOf(Reader);
            return false;
        }
        if (!WriteAll(Fd, static_cast<const char*>(block), size, offset)) return false;
    }
    // Blocks carry offsets, and a sparse file may end in a hole that no block covers. With a
    // declared size of 1000 and a last block ending at 600, this extends the file to 1000 with
    // zeros.
    if (archive_entry_size_is_set(Entry) && ::ftruncate(Fd, off_t(archive_entry_size(Entry))) != 0)
        return false;
    if (archive_entry_mtime_is_set(Entry)) {
        // The first value is the access time, the second the modification time. They are set after
        // the last write, which would otherwise change the modification time again.
        const timespec times[2] = {{archive_entry_mtime(Entry), archive_entry_mtime_nsec(Entry)},
                                   {archive_entry_mtime(Entry), archive_entry_mtime_nsec(Entry)}};
        ::futimens(Fd, times);
    }
    return true;
}

void UnpackEntry(archive* Reader, archive_entry* Entry, const QStringList& Names, ConfinedFolder& Folder)
{
    const char* hardlink = archive_entry_hardlink(Entry);
    // Tested before the file type, because a hard link entry can also be typed as a regular file
    // and would then be written as one. Its target names another entry of the archive, so it must
    // pass the same path test.
    if (hardlink) {
        const QString existing = textOf(archive_entry_hardlink_utf8(Entry), hardlink);
        if (!IsPlainEntryPath(existing)) throw stop::UserError(QStringLiteral("klasör dışı bağlantı"));
        Folder.MakeHardlink(Names, PathNames(existing));
        return;
    }
    switch (archive_entry_filetype(Entry)) {
    case AE_IFDIR:
        Folder.MakeFolder(Names);
        return;
    case AE_IFLNK:
        Folder.MakeSymlink(Names, textOf(archive_entry_symlink_utf8(Entry), archive_entry_symlink(Entry)));
        return;
    case AE_IFREG:
        // mtree takes a file's data from a path of this computer, not from the archive.
        if ((archive_format(Reader) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_MTREE)
            throw stop::UserError(QStringLiteral("mtree dosyası içerik taşımaz"));
        // The callback holds references to locals of this call, so it must run before WriteFile
        // returns.
        Folder.WriteFile(Names, int(archive_entry_perm(Entry)),
                         [&](int Fd, QString& Reason) { return CopyData(Reader, Entry, Fd, Reason); });
        return;
    default:
        throw stop::UserError(QStringLiteral("desteklenmeyen dosya türü"));
    }
}

} // namespace

bool UnpackArchive(const QString& ArchivePath, const QString& Folder, QStringList& Failures)
{
    // Failures may already hold lines from the caller; only lines added from here on make the
    // result false.
    const int before = int(Failures.size());
    Reader reader(archive_read_new());
    archive_read_support_format_all(reader.get());
    archive_read_support_filter_all(reader.get());
    const QByteArray path = QFile::encodeName(ArchivePath);
    if (archive_read_open_filename(reader.get(), path.constData(), 64 * 1024) != ARCHIVE_OK) {
        Failures << ArchivePath + QStringLiteral(": ") + errorOf(reader.get());
        return false;
    }
    std::unique_ptr<ConfinedFolder> target;
    try {
        target = std::make_unique<ConfinedFolder>(Folder);
    } catch (const std::runtime_error& e) {
        Failures << QString::fromStdString(e.what());
        return false;
    }
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(reader.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) {
            Failures << ArchivePath + QStringLiteral(": ") + errorOf(reader.get());
            // Entries unpacked so far stay in the folder; the added line makes the result false.
            break;
        }
        const QString name = textOf(archive_entry_pathname_utf8(entry), archive_entry_pathname(entry));
        if (NamesTheFolderItself(name, entry)) continue;
        if (!IsPlainEntryPath(name)) {
            Failures << name + QStringLiteral(": arşivden çıkarılmadı (klasör dışı yol)");
            // The entry's data need not be read: the next header call skips whatever is left of
            // it.
            continue;
        }
        try {
            UnpackEntry(reader.get(), entry, PathNames(name), *target);
        } catch (const std::runtime_error& e) {
            Failures << name + QStringLiteral(": arşivden çıkarılmadı (") + QString::fromStdString(e.what()) +
                            u')';
        }
    }
    // Runs after the loop because only then is the final set of links known.
    for (const QString& link : target->RemoveLinksLeadingOut())
        Failures << link + QStringLiteral(": arşivden çıkarılmadı (klasör dışı bağlantı)");
    return int(Failures.size()) == before;
}

} // namespace stdFtp
