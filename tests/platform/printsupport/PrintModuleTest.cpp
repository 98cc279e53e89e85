/*
 * Checks printing through a module that is loaded at run time: with files that cannot be loaded,
 * with the built module, and with none beside the program. PrintModule looks in the folder it is
 * given and makes the printers; report printing and the printer list are tested on top of it.
 * Expected messages contain the loader's reason as the test itself obtains it for the same file,
 * so they do not depend on the system's wording. The last test needs no module and compares two
 * ways to a full page.
 */
#include "platform/printsupport/PrintModule.h"
#include "platform/printsupport/FullPage.h"
#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/render/ReportPrinter.h"
#include "platform/stop/UserError.h"
#include "platform/ui/PrinterList.h"
#include "support/TempFolder.h"
#include "support/UnusableModules.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// The two-argument arg fills both places in one pass, so a percent sign with a digit in the path
// is not taken for a marker.
QString unusableModuleMessage(const QString& file, const QString& reason)
{
    return QStringLiteral("Yazdırma modülü yüklenemedi: %1\nNedeni: %2").arg(file, reason);
}

} // namespace

TEST(PrintModule, AModuleThatCannotBeUsedIsNamedWithTheLoadersReason)
{
    for (const testsupport::UnusableModuleCase& c :
         testsupport::unusableModuleCases(QStringLiteral(KORVANA_OTHER_MODULE))) {
        testsupport::TempFolder folder;
        const QString file = folder.filePath(QStringLiteral("korvana_print.so"));
        c.place(file);
        const QString reason = testsupport::loaderReason(file, PrintSupportName);
        // An empty reason would mean that the file can be loaded after all, and the case would
        // test no failure.
        ASSERT_FALSE(reason.isEmpty()) << c.name;
        // Stands outside the try block: building the object must not throw, even over an unusable
        // file. The error is due when a printer is asked for.
        printsupport::PrintModule module(folder.path());
        EXPECT_EQ(module.fileName(), file) << c.name;
        try {
            module.newPrinter(printsupport::Resolution::High);
            ADD_FAILURE() << c.name << ": a printer was made";
        } catch (const stop::UserError& e) {
            EXPECT_EQ(e.text(), unusableModuleMessage(file, reason)) << c.name;
        }
    }
}

TEST(PrintModule, TheBuiltModuleMakesPrintersAndKnowsNoUnknownPrinter)
{
    printsupport::PrintModule module(QFileInfo(QStringLiteral(KORVANA_PRINT_MODULE)).absolutePath());
    const printsupport::PrintSupport& support = module.support();
    EXPECT_FALSE(support.hasPrinter(QStringLiteral("No Such Printer 42")));
    const QString defaultName = support.defaultPrinterName();
    // A computer without printers has no default, so an empty name passes; any other has to be in
    // the list.
    EXPECT_TRUE(defaultName.isEmpty() || support.printerNames().contains(defaultName))
        << defaultName.toStdString();
    for (const printsupport::Resolution resolution :
         {printsupport::Resolution::Screen, printsupport::Resolution::High})
        EXPECT_GT(module.newPrinter(resolution)->device().logicalDpiY(), 0);
    EXPECT_EQ(module.newPrinter(printsupport::Resolution::High)->device().logicalDpiY(), 1200);
}

TEST(MissingPrintModule, PrintingSaysWhichFileItCouldNotLoadAndThePrinterListIsEmpty)
{
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/korvana_print.so");
    // With a module in this folder printing could succeed, and the checks below would say nothing
    // about a missing one.
    ASSERT_FALSE(QFile::exists(file)) << "this program's folder has a print module";
    const QString reason = testsupport::loaderReason(file, PrintSupportName);

    report::PreparedReport prepared;
    report::PreparedPage page;
    page.sizeMm = QSizeF(210, 297);
    // With one A4 page there is something to print, so the error cannot come from an empty report.
    prepared.pages().append(page);
    // The null name stands for no chosen printer. Both must fail over the module, not over the
    // printer's name.
    for (const QString& printerName : {QStringLiteral("Rapor"), QString()}) {
        try {
            report::printPrepared(prepared, printerName);
            ADD_FAILURE() << "printed on " << printerName.toStdString();
        } catch (const report::ReportError& e) {
            EXPECT_EQ(e.message(), unusableModuleMessage(file, reason)) << printerName.toStdString();
        }
    }

    // Where printing reports the missing module, the list stays quiet and is simply empty.
    const ui::SpoolerPrinterList spooler;
    EXPECT_TRUE(spooler.printerNames().isEmpty());
    EXPECT_TRUE(spooler.defaultPrinterName().isEmpty());
}

TEST(FullPage, OnAPrinterIsWhatQPrinterSetFullPageDoes)
{
    for (const QPrinter::PrinterMode mode : {QPrinter::ScreenResolution, QPrinter::HighResolution}) {
        for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
            QPrinter byPrinter(mode);
            QPrinter byLayout(mode);
            // Both printers get the same settings before full page is switched on, so the
            // comparison covers what happens to existing margins and orientation. The four margins
            // differ, so a swapped side would show.
            for (QPrinter* printer : {&byPrinter, &byLayout}) {
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setPageMargins(QMarginsF(12, 15, 10, 20), QPageLayout::Millimeter);
                printer->setPageOrientation(orientation);
            }
            byPrinter.setFullPage(true);
            printsupport::setFullPage(byLayout);
            EXPECT_TRUE(byLayout.fullPage()) << mode << orientation;
            EXPECT_EQ(byLayout.pageLayout(), byPrinter.pageLayout()) << mode << orientation;
            EXPECT_EQ(byLayout.width(), byPrinter.width()) << mode << orientation;
            EXPECT_EQ(byLayout.height(), byPrinter.height()) << mode << orientation;
            EXPECT_EQ(byLayout.logicalDpiY(), byPrinter.resolution()) << mode << orientation;
        }
    }
}
