#pragma once

#include "platform/print/RawPrintTarget.h"

#include <QStringList>

#include <memory>

namespace files {
class SafeFileWriter;
}

namespace print {

// Raw jobs written as files: printer P is the file "<folder>/P.prn", which
// a document replaces. Only the printers listed exist. Stands in for a
// spooler where none can run.
class FileRawTarget : public RawPrintTarget
{
public:
    FileRawTarget(const QString& folder, const QStringList& printers);
    ~FileRawTarget() override;

    bool openPrinter(const QString& printerName) override;
    bool startDocument(const QString& documentName) override;
    bool write(const QByteArray& bytes) override;
    bool endDocument() override;
    void abortDocument() override;
    void closePrinter() override;
    QString errorText() const override { return m_error; }

    // The document name of the last job started.
    const QString& lastDocumentName() const { return m_documentName; }

private:
    QString m_folder;
    QStringList m_printers;
    QString m_printer;
    QString m_documentName;
    std::unique_ptr<files::SafeFileWriter> m_file;
    QString m_error;
};

} // namespace print
