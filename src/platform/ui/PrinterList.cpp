#include "platform/ui/PrinterList.h"

#include <QPrinterInfo>

namespace ui {

namespace {

PrinterList* installedList = nullptr;

} // namespace

QStringList SpoolerPrinterList::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString SpoolerPrinterList::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

PrinterList& printerList()
{
    static SpoolerPrinterList spooler;
    return installedList ? *installedList : spooler;
}

void setPrinterList(PrinterList* list)
{
    installedList = list;
}

} // namespace ui
