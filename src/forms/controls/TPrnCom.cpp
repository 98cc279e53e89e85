/*
 * Offers the installed printers in a combo box, using the registry combo for storage and
 * refreshing but the printer list for the names. Loading then drops one entry and selects the
 * default printer.
 */
#include "forms/controls/TPrnCom.h"

#include "platform/ui/PrinterList.h"

TCustomPrnComboBox::TCustomPrnComboBox(QWidget* parent) : TCustomRegistryComboBox(parent)
{
    SetListType(TRegistryComboBoxListType::rcbltKeyList);
    SetKey(TRegistryComboBoxKey::KEY_LOCAL_MACHINE);
    SetPath(QStringLiteral("System\\CurrentControlSet\\Control\\Print\\Printers"));
}

void TCustomPrnComboBox::ReadList(QStringList& Params)
{
    Params = ui::printerList().printerNames();
}

void TCustomPrnComboBox::Loaded()
{
    TCustomRegistryComboBox::Loaded();
    // Qt::MatchFixedString ignores case unless told otherwise.
    const int renderingSubsystem = findText(QStringLiteral("Rendering Subsystem"), Qt::MatchFixedString);
    if (renderingSubsystem >= 0) removeItem(renderingSubsystem);
    const QString defaultPrinter = GetDefaultPrinter();
    // Looked up after the removal, which can shift the indexes. If the default printer is absent,
    // the current selection stays.
    const int defaultIndex = defaultPrinter.isEmpty() ? -1 : findText(defaultPrinter, Qt::MatchFixedString);
    if (defaultIndex >= 0) setCurrentIndex(defaultIndex);
}

QString TCustomPrnComboBox::GetDefaultPrinter() const
{
    return ui::printerList().defaultPrinterName();
}
