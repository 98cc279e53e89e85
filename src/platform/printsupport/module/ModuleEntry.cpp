// The print module: Qt's printers, print dialog and printer list behind the
// print support interface, and the module's one exported function.
#include "platform/printsupport/PrintSupport.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

class QtPrinter final : public printsupport::Printer
{
public:
    explicit QtPrinter(QPrinter::PrinterMode mode) : m_printer(mode) {}

    // The reference is valid only as long as this object lives.
    QPagedPaintDevice& device() override { return m_printer; }
    void setDocumentName(const QString& name) override { m_printer.setDocName(name); }
    void setPrinterName(const QString& name) override { m_printer.setPrinterName(name); }

    bool choose(QWidget* parent) override { return runDialog(parent, {}); }
    bool chooseAmongPages(QWidget* parent, int first, int last) override
    {
        return runDialog(parent, std::pair(first, last));
    }

private:
    // Shared by both choose functions; without pages the dialog gets no page limits.
    bool runDialog(QWidget* parent, std::optional<std::pair<int, int>> pages)
    {
        // The dialog works on m_printer itself, so what the user accepts applies to device()
        // without copying anything back.
        QPrintDialog dialog(&m_printer, parent);
        // With first 1 and last 12, for example, the user can pick pages from 1 to 12.
        if (pages) dialog.setMinMax(pages->first, pages->second);
        return dialog.exec() == QDialog::Accepted;
    }

    QPrinter m_printer;
};

class QtPrintSupport final : public printsupport::PrintSupport
{
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    // Qt returns a null printer info for a name it does not know.
    bool hasPrinter(const QString& name) const override { return !QPrinterInfo::printerInfo(name).isNull(); }

    printsupport::Printer* newPrinter(printsupport::Resolution resolution) const override
    {
        return new QtPrinter(resolution == printsupport::Resolution::High ? QPrinter::HighResolution
                                                                          : QPrinter::ScreenResolution);
    }
};

} // namespace

// C linkage keeps the symbol name unmangled, so it can be found by the text in PrintSupportName.
// Default visibility exports it even if the module is built with hidden symbols.
extern "C" __attribute__((visibility("default"))) const printsupport::PrintSupport* korvana_print_support()
{
    // Created on the first call and shared by all later ones; callers must not delete it.
    static const QtPrintSupport support;
    return &support;
}

// The loader's side calls the symbol through PrintSupportFunction, so a changed signature must
// stop the build here. The name is not checked: the function and PrintSupportName have to be
// changed together.
static_assert(std::is_same_v<decltype(korvana_print_support), PrintSupportFunction>);
