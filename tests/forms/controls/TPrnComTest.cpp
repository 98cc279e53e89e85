/*
 * Exercises a combo box that lists the installed printers and selects the default one. A test
 * injects its own printer list, fills in the names and only then shows the combo on a form,
 * because the first show ends loading and reads the printers. The injected list has to outlive the
 * form, so it is declared first.
 */
#include "forms/controls/TPrnCom.h"
#include "platform/ui/PrinterList.h"

#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct InjectedPrinters : ui::PrinterList
{
    QStringList names;
    QString defaultName;

    // Registers itself for as long as it lives; the destructor sets the pointer back to null, so
    // none to a dead object stays behind. The names are still empty here and are assigned by the
    // test.
    InjectedPrinters() { ui::setPrinterList(this); }
    ~InjectedPrinters() override { ui::setPrinterList(nullptr); }
    QStringList printerNames() const override { return names; }
    QString defaultPrinterName() const override { return defaultName; }
};

// The printer combo on a real form, shown offscreen.
struct PrinterForm
{
    PrinterForm()
    {
        combo = new TPrnComboBox(&form);
        (new QVBoxLayout(&form))->addWidget(combo);
        // Showing the form fills the combo, so the items are ready when the constructor returns.
        form.show();
    }

    QWidget form;
    TPrnComboBox* combo;
};

} // namespace

TEST(PrinterComboBox, IsSetUpOnThePrintersKey)
{
    InjectedPrinters printers;
    // Without a parent and never shown, so only what the constructor sets is checked.
    TPrnComboBox combo;
    EXPECT_EQ(combo.ListType(), TRegistryComboBoxListType::rcbltKeyList);
    EXPECT_EQ(combo.Key(), TRegistryComboBoxKey::KEY_LOCAL_MACHINE);
    EXPECT_EQ(combo.Path(), QString("System\\CurrentControlSet\\Control\\Print\\Printers"));
}

TEST(PrinterComboBox, NoPrintersGivesAnEmptyUnselectedList)
{
    InjectedPrinters printers;
    PrinterForm f;
    EXPECT_EQ(f.combo->count(), 0);
    EXPECT_EQ(f.combo->currentIndex(), -1);
    EXPECT_EQ(f.combo->currentText(), QString());
}

TEST(PrinterComboBox, DefaultPrinterDecidesTheSelection)
{
    const struct
    {
        const char* name;
        QString defaultName;
        QString selected;
    } cases[] = {
        {"no default: the first stays", "", "Rapor"},
        {"default not installed: the first stays", "Eski", "Rapor"},
        {"default selected", "Fis", "Fis"},
        {"default matched regardless of case", "ETIKET", "Etiket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list and form in each round, so no selection carries over to the next case.
        InjectedPrinters printers;
        printers.names = {"Rapor", "Fis", "Etiket"};
        printers.defaultName = c.defaultName;
        PrinterForm f;
        EXPECT_EQ(f.combo->count(), 3);
        EXPECT_EQ(f.combo->currentText(), c.selected);
        // The default is reported as the system names it, even where it selects nothing, like
        // Eski, or differs in case from the item, like ETIKET.
        EXPECT_EQ(f.combo->GetDefaultPrinter(), c.defaultName);
    }
}

TEST(PrinterComboBox, RenderingSubsystemEntryIsDropped)
{
    InjectedPrinters printers;
    printers.names = {"Rendering Subsystem", "Rapor"};
    PrinterForm f;
    ASSERT_EQ(f.combo->count(), 1);
    EXPECT_EQ(f.combo->currentText(), QString("Rapor"));
}
