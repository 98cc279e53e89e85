#include "services/ftp/SetupArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace stdFtp {

namespace {

struct ReaderDeleter
{
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterDeleter
{
    void operator()(archive* a) const { archive_write_free(a); }
};

// Targets are absolute (checked against the folder here); nothing is written through a link.
constexpr int ExtractFlags = ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                             ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_UNLINK;

bool inside(const QString& root, const QString& path)
{
    return (QDir::cleanPath(path) + u'/').startsWith(root);
}

QString errorOf(archive* a)
{
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("arşiv hatası");
}

bool copyData(archive* reader, archive* writer)
{
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int r = archive_read_data_block(reader, &block, &size, &offset);
        if (r == ARCHIVE_EOF) return true;
        if (r < ARCHIVE_WARN) return false;
        if (archive_write_data_block(writer, block, size, offset) < ARCHIVE_WARN) return false;
    }
}

} // namespace

bool UnpackArchive(const QString& ArchivePath, const QString& Folder, QStringList& Failures)
{
    const int before = int(Failures.size());
    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    std::unique_ptr<archive, WriterDeleter> writer(archive_write_disk_new());
    archive_read_support_format_all(reader.get());
    archive_read_support_filter_all(reader.get());
    archive_write_disk_set_options(writer.get(), ExtractFlags);
    archive_write_disk_set_standard_lookup(writer.get());
    const QByteArray path = QFile::encodeName(ArchivePath);
    if (archive_read_open_filename(reader.get(), path.constData(), 64 * 1024) != ARCHIVE_OK) {
        Failures << ArchivePath + QStringLiteral(": ") + errorOf(reader.get());
        return false;
    }
    const QString root = QDir::cleanPath(Folder) + u'/';
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(reader.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) {
            Failures << ArchivePath + QStringLiteral(": ") + errorOf(reader.get());
            break;
        }
        const QString name =
            QString::fromUtf8(archive_entry_pathname_utf8(entry) ? archive_entry_pathname_utf8(entry)
                                                                 : archive_entry_pathname(entry));
        const QString relative = QString(name).replace(u'\\', u'/');
        const QString target = QDir::cleanPath(root + relative);
        if (relative.startsWith(u'/') || relative.contains(u':') ||
            relative.split(u'/').contains(QStringLiteral("..")) || !inside(root, target)) {
            Failures << name + QStringLiteral(": arşivden çıkarılmadı (klasör dışı yol)");
            continue;
        }
        archive_entry_set_pathname_utf8(entry, QFile::encodeName(target).constData());
        if (const char* link = archive_entry_symlink(entry)) {
            const QString linked = QString::fromUtf8(link).replace(u'\\', u'/');
            if (linked.startsWith(u'/') || !inside(root, QFileInfo(target).path() + u'/' + linked)) {
                Failures << name + QStringLiteral(": arşivden çıkarılmadı (klasör dışı bağlantı)");
                continue;
            }
        }
        if (const char* link = archive_entry_hardlink(entry)) {
            const QString hardTarget = QDir::cleanPath(root + QString::fromUtf8(link));
            if (!inside(root, hardTarget)) {
                Failures << name + QStringLiteral(": arşivden çıkarılmadı (klasör dışı bağlantı)");
                continue;
            }
            archive_entry_set_hardlink(entry, QFile::encodeName(hardTarget).constData());
        }
        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN ||
            !copyData(reader.get(), writer.get()) || archive_write_finish_entry(writer.get()) < ARCHIVE_WARN)
            Failures << name + QStringLiteral(": ") + errorOf(writer.get());
    }
    return int(Failures.size()) == before;
}

} // namespace stdFtp
