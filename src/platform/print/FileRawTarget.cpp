/*
 * Plays the part of a print queue with plain files. openPrinter() accepts a listed name,
 * startDocument() opens a writer for that printer's file, write() appends to it and endDocument()
 * commits it. m_file is set only while a document is open, and FileError exceptions from the
 * writer become a false result with the text in m_error.
 */
#include "platform/print/FileRawTarget.h"

#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"

#include <QDir>

namespace print {

FileRawTarget::FileRawTarget(const QString& folder, const QStringList& printers)
    : m_folder(folder), m_printers(printers)
{
}

// Defined here because the header only declares SafeFileWriter, and destroying the unique_ptr
// needs the complete type.
FileRawTarget::~FileRawTarget() = default;

bool FileRawTarget::openPrinter(const QString& printerName)
{
    // The match is exact and case-sensitive.
    if (!m_printers.contains(printerName)) {
        m_error = QStringLiteral("printer %1 not found").arg(printerName);
        return false;
    }
    m_printer = printerName;
    return true;
}

bool FileRawTarget::startDocument(const QString& documentName)
{
    // The name is kept for lastDocumentName() only; it does not affect the file's name.
    m_documentName = documentName;
    try {
        m_file = std::make_unique<files::SafeFileWriter>(
            QDir(m_folder).filePath(m_printer + QStringLiteral(".prn")));
    } catch (const files::FileError& e) {
        m_error = e.message();
        return false;
    }
    return true;
}

bool FileRawTarget::write(const QByteArray& bytes)
{
    // A short write counts as a failure too. The null test comes first, so a call without a
    // document gets its own message.
    if (!m_file || m_file->file().write(bytes) != bytes.size()) {
        m_error = m_file ? m_file->file().errorString() : QStringLiteral("no document started");
        return false;
    }
    return true;
}

bool FileRawTarget::endDocument()
{
    if (!m_file) return true;
    // Moving the writer out leaves m_file empty even when commit() throws, so a failed document is
    // over: a further write() reports that none is started.
    const std::unique_ptr<files::SafeFileWriter> file = std::move(m_file);
    try {
        file->commit();
    } catch (const files::FileError& e) {
        m_error = e.message();
        return false;
    }
    return true;
}

void FileRawTarget::abortDocument()
{
    // Destroys the writer without a commit; does nothing when no document is open.
    m_file.reset();
}

void FileRawTarget::closePrinter()
{
    m_printer.clear();
}

} // namespace print
