#include "platform/print/FileRawTarget.h"

#include <QDir>

namespace print {

FileRawTarget::FileRawTarget(const QString& folder, const QStringList& printers)
    : m_folder(folder), m_printers(printers)
{
}

bool FileRawTarget::openPrinter(const QString& printerName)
{
    if (!m_printers.contains(printerName)) {
        m_error = QStringLiteral("printer %1 not found").arg(printerName);
        return false;
    }
    m_printer = printerName;
    return true;
}

bool FileRawTarget::startDocument(const QString& documentName)
{
    m_documentName = documentName;
    m_file.setFileName(QDir(m_folder).filePath(m_printer + QStringLiteral(".prn")));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool FileRawTarget::write(const QByteArray& bytes)
{
    if (m_file.write(bytes) != bytes.size()) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool FileRawTarget::endDocument()
{
    if (!m_file.isOpen()) return true;
    const bool flushed = m_file.flush();
    m_file.close();
    if (!flushed) m_error = m_file.errorString();
    return flushed;
}

void FileRawTarget::abortDocument()
{
    if (m_file.isOpen()) {
        m_file.close();
        m_file.remove();
    }
}

void FileRawTarget::closePrinter()
{
    m_printer.clear();
}

} // namespace print
