#pragma once

// Qt's printers, behind the module that links Qt Print Support
// ("korvana_print.so", loaded with the first print, not at start). This
// header needs no Qt Print Support header, and everything here is inline so
// that the module needs nothing of the program. Nothing here throws.

#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QWidget;

namespace printsupport {

// The resolution a printer is made with (Qt's printer modes).
enum class Resolution
{
    Screen,
    High
};

// One print job's printer, on the default printer until another is chosen.
class Printer
{
public:
    virtual ~Printer() = default;

    // The printer to paint on.
    virtual QPagedPaintDevice& device() = 0;
    // The job's name in the spooler.
    virtual void setDocumentName(const QString& name) = 0;
    // Moves the job to the named printer (an installed one).
    virtual void setPrinterName(const QString& name) = 0;
    // The print dialog on this printer under parent; false when cancelled.
    virtual bool choose(QWidget* parent) = 0;
    // The same, offering the pages first..last.
    virtual bool chooseAmongPages(QWidget* parent, int first, int last) = 0;
};

// The spooler's printers.
class PrintSupport
{
public:
    virtual ~PrintSupport() = default;

    virtual QStringList printerNames() const = 0;
    // Empty when no default printer is set.
    virtual QString defaultPrinterName() const = 0;
    virtual bool hasPrinter(const QString& name) const = 0;
    // A new printer on the default printer; the caller owns it.
    virtual Printer* newPrinter(Resolution resolution) const = 0;
};

} // namespace printsupport

// The module's one entry: its print support, which lives as long as the module.
using PrintSupportFunction = const printsupport::PrintSupport*();
inline constexpr char PrintSupportName[] = "korvana_print_support";
