/*
 * Finds entry points in a module file and reports failure as a message instead of an exception.
 * Before the first lookup, the file's ELF headers are compared with its size; only then does the
 * LazyLibrary open it. Both kinds of failure get their wording from unusable().
 */
#include "platform/dynload/ProgramModule.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <elf.h>

namespace dynload {

namespace {

// Why the loader could not map every segment of the file; empty when it can.
QString cutShortReason(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {}; // the loader says why
    const qint64 size = file.size();
    Elf64_Ehdr header;
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_phentsize != sizeof(Elf64_Phdr))
        return {}; // not a library of this machine: the loader says so
    const QString cut = QStringLiteral("file cut short: its segments end past its %1 bytes").arg(size);
    // With the table at byte 64 and 10 entries of 56 bytes, the file must have at least 624 bytes.
    const qint64 tableEnd = qint64(header.e_phoff) + qint64(header.e_phnum) * qint64(sizeof(Elf64_Phdr));
    if (tableEnd > size || !file.seek(qint64(header.e_phoff))) return cut;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        if (file.read(reinterpret_cast<char*>(&segment), sizeof segment) != qint64(sizeof segment))
            return cut;
        // p_filesz counts, not p_memsz: the memory beyond it is zero-filled and needs no bytes in
        // the file.
        if (segment.p_type == PT_LOAD && segment.p_offset + segment.p_filesz > quint64(size)) return cut;
    }
    return {};
}

} // namespace

// m_library is built from m_fileName, so that member must stay declared first. The what pointer is
// kept, not copied, and its text must outlive the object.
ProgramModule::ProgramModule(const QString& folder, const char* file, const char* what)
    : m_fileName(QDir(folder).absoluteFilePath(QLatin1String(file))), m_what(what),
      m_library(QFile::encodeName(m_fileName).toStdString())
{
}

void* ProgramModule::address(const char* name, QString& failure)
{
    // Only a passed check is remembered. After a refusal the file is read again on the next call,
    // so a copy completed meanwhile can be used.
    if (!m_fileChecked) {
        if (const QString reason = cutShortReason(m_fileName); !reason.isEmpty()) {
            failure = unusable(reason);
            return nullptr;
        }
        m_fileChecked = true;
    }
    try {
        return m_library.symbol(name);
    } catch (const LibraryError& e) {
        failure = unusable(QString::fromLocal8Bit(e.reason()));
        return nullptr;
    }
}

QString ProgramModule::unusable(const QString& reason) const
{
    // The three texts go in with one arg() call, so a %1 inside a path or reason is not taken for
    // a marker.
    return QStringLiteral("%1 modülü yüklenemedi: %2\nNedeni: %3")
        .arg(QString::fromUtf8(m_what), m_fileName, reason);
}

} // namespace dynload
