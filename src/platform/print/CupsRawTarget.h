#pragma once

#include "platform/print/RawPrintTarget.h"

namespace print {

// A raw job on a CUPS destination (CUPS_FORMAT_RAW: no filters). The server
// is the library's default (CUPS_SERVER, client.conf or the local socket).
class CupsRawTarget : public RawPrintTarget
{
public:
    ~CupsRawTarget() override;

    bool openPrinter(const QString& printerName) override;
    bool startDocument(const QString& documentName) override;
    bool write(const QByteArray& bytes) override;
    bool endDocument() override;
    void abortDocument() override;
    void closePrinter() override;
    QString errorText() const override { return m_error; }

private:
    bool fail(const QString& step);

    QByteArray m_printer;
    int m_job = 0;
    bool m_documentStarted = false;
    QString m_error;
};

} // namespace print
