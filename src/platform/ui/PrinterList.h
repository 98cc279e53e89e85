#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// The printers a print job can be sent to, by the names the spooler accepts.
class PrinterList
{
public:
    virtual ~PrinterList() = default;
    virtual QStringList printerNames() const = 0;
    // Empty when no default printer is set.
    virtual QString defaultPrinterName() const = 0;
};

// The spooler's printers (CUPS, through Qt's printer info in the print
// module); none when the module cannot be used.
class SpoolerPrinterList : public PrinterList
{
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
};

// The installed list; the spooler's until something else is installed.
PrinterList& printerList();
// Installs a list (not owned); nullptr restores the spooler's.
void setPrinterList(PrinterList* list);

} // namespace ui
