/*
 * Sends a file's bytes unformatted to a printer as one document. Print opens the printer, reads
 * the whole file, then starts the document and writes it block by block, so an unreadable file
 * starts no document. Failures go through reportError, and each exit after a successful open
 * closes the printer.
 */
#include "reporting/textreport/Tranprn.h"

#include "core/messages/MessageDialogs.h"
#include "platform/print/CupsRawTarget.h"

#include <QCoreApplication>
#include <QFile>

namespace {

constexpr qint64 BlockSize = 4096;

} // namespace

// Print calls the factory on each run, so no target is carried over between jobs.
TTranPrn::TTranPrn() : FTargetFactory([] { return std::make_unique<print::CupsRawTarget>(); }) {}

// A set handler replaces the message box; without one the box appears only if f_DefaultMessage is
// on.
void TTranPrn::reportError(const QString& Text, const TTranPrnEvent& Handler,
                           const print::RawPrintTarget* Target)
{
    FLastError = Text;
    FLastErrorDetail = Target ? Target->errorText() : QString();
    if (Handler)
        Handler(this);
    else if (f_DefaultMessage)
        ShowMsg(Text);
}

bool TTranPrn::Print()
{
    FLastError.clear();
    FLastErrorDetail.clear();
    if (OnBeforePrint) OnBeforePrint(this);
    std::unique_ptr<print::RawPrintTarget> target = FTargetFactory();
    if (!target->openPrinter(f_PrinterName)) {
        reportError(QStringLiteral("Error:OpenPrinter!"), OnOpenPrinterError, target.get());
        return false;
    }
    QFile file(f_FileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    // The error test also catches a read that fails after a successful open.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        reportError(QStringLiteral("Error:OpenFile!"), OnOpenFileError, nullptr);
        FLastErrorDetail = file.errorString();
        target->closePrinter();
        return false;
    }
    file.close();
    const QString documentName = f_DocumentName.isEmpty() ? f_FileName : f_DocumentName;
    if (!target->startDocument(documentName)) {
        reportError(QStringLiteral("Error:StartDocPrinter!"), OnStartDocPrinterError, target.get());
        target->closePrinter();
        return false;
    }
    // A file of 10000 bytes goes out as 4096, 4096 and 1808; an empty file writes no block.
    for (qsizetype pos = 0; pos < bytes.size(); pos += BlockSize) {
        QCoreApplication::processEvents();
        const QByteArray block = bytes.mid(pos, BlockSize);
        if (OnAfterReadByte) OnAfterReadByte(this);
        if (!target->write(block)) {
            reportError(QStringLiteral("Error:WritePrinter!"), OnWritePrinterError, target.get());
            // A failed write aborts the document instead of ending it as complete.
            target->abortDocument();
            target->closePrinter();
            return false;
        }
    }
    const bool ended = target->endDocument();
    if (!ended) reportError(QStringLiteral("Error:EndDocPrinter!"), OnWritePrinterError, target.get());
    target->closePrinter();
    if (ended && OnAfterPrint) OnAfterPrint(this);
    return ended;
}
