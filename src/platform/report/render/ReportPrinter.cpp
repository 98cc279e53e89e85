#include "platform/report/render/ReportPrinter.h"

#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/engine/Progress.h"
#include "platform/report/render/PageOutput.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

bool printPrepared(const PreparedReport& prepared, QPrinter& printer, ProgressListener* listener)
{
    printer.setFullPage(true);
    return paintPages(prepared, printer, listener, ProgressKind::Printing);
}

bool printPrepared(const PreparedReport& prepared, const QString& printerName, QWidget* parent,
                   ProgressListener* listener, const QString& documentName)
{
    if (prepared.isEmpty()) throw ReportError(QStringLiteral("The report has no pages to print"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    if (!printerName.isEmpty()) {
        if (QPrinterInfo::printerInfo(printerName).isNull())
            throw ReportError(QStringLiteral("Printer not found: %1").arg(printerName));
        printer.setPrinterName(printerName);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, prepared.pageCount());
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    return printPrepared(prepared, printer, listener);
}

} // namespace report
