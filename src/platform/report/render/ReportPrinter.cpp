/*
 * Sends prepared pages to a printer through paintPages. The overload taking a printer name gets a
 * printer from the print module, sets it up by name or dialog and passes its device to the
 * overload for a ready device.
 */
#include "platform/report/render/ReportPrinter.h"

#include "platform/printsupport/FullPage.h"
#include "platform/printsupport/PrintModule.h"
#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/engine/Progress.h"
#include "platform/report/render/PageOutput.h"
#include "platform/stop/UserError.h"

namespace report {

namespace {

// The print module's support; a module that cannot be used is a ReportError.
const printsupport::PrintSupport& printSupport()
{
    try {
        return printsupport::PrintModule::besideProgram().support();
    } catch (const stop::UserError& e) {
        throw ReportError(e.text());
    }
}

} // namespace

bool printPrepared(const PreparedReport& prepared, QPagedPaintDevice& printer, ProgressListener* listener)
{
    // Set before painting starts, so that page coordinates count from the edge of the sheet.
    printsupport::setFullPage(printer);
    return paintPages(prepared, printer, listener, ProgressKind::Printing);
}

bool printPrepared(const PreparedReport& prepared, const QString& printerName, QWidget* parent,
                   ProgressListener* listener, const QString& documentName)
{
    // paintPages would report success for an empty report, so it is refused here, before the print
    // module is loaded or a dialog opens.
    if (prepared.isEmpty()) throw ReportError(QStringLiteral("The report has no pages to print"));
    const printsupport::PrintSupport& support = printSupport();
    const std::unique_ptr<printsupport::Printer> printer(support.newPrinter(printsupport::Resolution::High));
    printer->setDocumentName(documentName);
    if (!printerName.isEmpty()) {
        if (!support.hasPrinter(printerName))
            throw ReportError(QStringLiteral("Printer not found: %1").arg(printerName));
        printer->setPrinterName(printerName);
    } else if (!printer->chooseAmongPages(parent, 1, prepared.pageCount())) {
        return false;
    }
    // The unique_ptr keeps the printer that supplied this device alive until painting has ended.
    return printPrepared(prepared, printer->device(), listener);
}

} // namespace report
