#pragma once

#include <QByteArray>
#include <QString>

namespace print {

// Where a raw print job goes, step by step as a spooler takes it: open the
// printer, start a document, write its bytes in blocks, end it. Each step
// returns false on failure; errorText() then says why.
class RawPrintTarget
{
public:
    virtual ~RawPrintTarget() = default;

    virtual bool openPrinter(const QString& printerName) = 0;
    // The job's name as the queue shows it; the bytes go through unfiltered.
    virtual bool startDocument(const QString& documentName) = 0;
    virtual bool write(const QByteArray& bytes) = 0;
    virtual bool endDocument() = 0;
    // Cancels the started job.
    virtual void abortDocument() = 0;
    virtual void closePrinter() = 0;

    virtual QString errorText() const = 0;
};

} // namespace print
