/*
 * Checks the system's printer list and its replacement by a fixed one through setPrinterList.
 */
#include "platform/ui/PrinterList.h"

#include <gtest/gtest.h>

namespace {

struct FixedPrinters : ui::PrinterList
{
    QStringList printerNames() const override { return {"Rapor", "Fis"}; }
    QString defaultPrinterName() const override { return "Fis"; }
};

} // namespace

TEST(PrinterList, SpoolerDefaultIsOneOfItsPrinters)
{
    ui::SpoolerPrinterList spooler;
    const QString defaultName = spooler.defaultPrinterName();
    // A machine without a default printer gives an empty name, which is not in the list.
    if (!defaultName.isEmpty()) {
        EXPECT_TRUE(spooler.printerNames().contains(defaultName));
    }
    EXPECT_FALSE(spooler.printerNames().contains(QString()));
}

TEST(PrinterList, InstalledListReplacesTheSpoolerUntilReset)
{
    FixedPrinters fixed;
    ui::setPrinterList(&fixed);
    EXPECT_EQ(ui::printerList().printerNames(), QStringList({"Rapor", "Fis"}));
    EXPECT_EQ(ui::printerList().defaultPrinterName(), QString("Fis"));
    // Null brings the spooler list back; this has to come before fixed, passed by address, goes
    // out of scope.
    ui::setPrinterList(nullptr);
    EXPECT_NE(dynamic_cast<ui::SpoolerPrinterList*>(&ui::printerList()), nullptr);
}
