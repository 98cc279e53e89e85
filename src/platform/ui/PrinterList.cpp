/*
 * Answers printer queries from the installed list, or from one built on the print module. The
 * latter keeps no state and asks the module on each call, turning a UserError raised while
 * reaching it into empty results.
 */
#include "platform/ui/PrinterList.h"

#include "platform/printsupport/PrintModule.h"
#include "platform/stop/UserError.h"

namespace ui {

namespace {

// Not owned: whoever installs a list must reset this before destroying it.
PrinterList* installedList = nullptr;

// The print module's printers; null when the module cannot be used.
const printsupport::PrintSupport* modulePrinters()
{
    try {
        return &printsupport::PrintModule::besideProgram().support();
    } catch (const stop::UserError&) {
        return nullptr;
    }
}

} // namespace

QStringList SpoolerPrinterList::printerNames() const
{
    const printsupport::PrintSupport* support = modulePrinters();
    return support ? support->printerNames() : QStringList();
}

QString SpoolerPrinterList::defaultPrinterName() const
{
    const printsupport::PrintSupport* support = modulePrinters();
    return support ? support->defaultPrinterName() : QString();
}

PrinterList& printerList()
{
    // Created on first use and kept until the program ends, so the returned reference stays valid.
    static SpoolerPrinterList spooler;
    return installedList ? *installedList : spooler;
}

void setPrinterList(PrinterList* list)
{
    installedList = list;
}

} // namespace ui
