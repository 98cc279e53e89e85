/*
 * Builds a form from the options a scanner reports and writes back what the user changed. Each
 * editor is kept with the option's name and the value it had when the dialog opened. Apply
 * compares the two, so untouched options are not sent to the device. The dialog holds the scanner
 * by reference, so the scanner must outlive it.
 */
#include "forms/documents/ScannerOptionsDialog.h"

#include "core/messages/MessageDialogs.h"
#include "platform/imaging/SaneScanner.h"
#include "platform/ui/GuardedHandler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using imaging::ScannerOption;

// Picks the widget by the option's shape. A list of choices wins over the kind, so a number
// limited to certain values gets a combo box rather than a spin box. Null means the option has
// nothing to edit.
QWidget* editorFor(const ScannerOption& option, QWidget* parent)
{
    if (!option.choices.isEmpty()) {
        auto* combo = new QComboBox(parent);
        // The original value travels as item data, so reading it back gives the device's own type
        // and not the displayed text.
        for (const QVariant& choice : option.choices)
            combo->addItem(choice.toString(), choice);
        // indexOf gives -1 when the current value is not among the choices; max turns that into 0,
        // the first choice.
        combo->setCurrentIndex(std::max(0, int(option.choices.indexOf(option.value))));
        return combo;
    }
    switch (option.kind) {
    case ScannerOption::Kind::Bool: {
        auto* box = new QCheckBox(parent);
        box->setChecked(option.value.toBool());
        return box;
    }
    case ScannerOption::Kind::Int: {
        auto* spin = new QSpinBox(parent);
        // The range must precede the value: a spin box starts at 0 to 99 and would clamp a value
        // of 300 to 99.
        spin->setRange(option.hasRange ? int(option.minimum) : INT_MIN,
                       option.hasRange ? int(option.maximum) : INT_MAX);
        if (option.step > 0) spin->setSingleStep(int(option.step));
        spin->setValue(option.value.toInt());
        spin->setSuffix(option.unit.isEmpty() ? QString() : u' ' + option.unit);
        return spin;
    }
    case ScannerOption::Kind::Fixed: {
        auto* spin = new QDoubleSpinBox(parent);
        spin->setDecimals(2);
        // As above, the range is set before the value so that the value is not clamped to the
        // widget's default limits.
        spin->setRange(option.hasRange ? option.minimum : -32768, option.hasRange ? option.maximum : 32767);
        if (option.step > 0) spin->setSingleStep(option.step);
        spin->setValue(option.value.toDouble());
        spin->setSuffix(option.unit.isEmpty() ? QString() : u' ' + option.unit);
        return spin;
    }
    case ScannerOption::Kind::String:
        return new QLineEdit(option.value.toString(), parent);
    // A button option carries no value, so it falls through to the null result and the constructor
    // gives it no row.
    case ScannerOption::Kind::Button:
        break;
    }
    return nullptr;
}

} // namespace

TScannerOptionsDialog::TScannerOptionsDialog(imaging::SaneScanner& Scanner, QWidget* Parent)
    : QDialog(Parent), FScanner(Scanner)
{
    setObjectName(QStringLiteral("ScannerOptions"));
    setWindowTitle(QStringLiteral("Ayar"));
    resize(480, 560);
    auto* layout = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    auto* form = new QFormLayout(page);
    for (const ScannerOption& option : Scanner.options()) {
        // Options the device does not let the program set get no editor, and so never reach Apply.
        if (!option.settable) continue;
        QWidget* widget = editorFor(option, page);
        if (!widget) continue;
        widget->setObjectName(option.name);
        widget->setToolTip(option.description);
        form->addRow(option.title.isEmpty() ? option.name : option.title, widget);
        FEditors << Editor{option.name, widget, option.value};
    }
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, ui::guarded([this] {
                // Refused values are reported inside Apply, so the dialog still closes after them.
                Apply();
                accept();
            }));
    connect(buttons, &QDialogButtonBox::rejected, this, ui::guarded(this, &QDialog::reject));
}

// Reads the editor back as the type its widget holds: the stored choice, bool, int, double or
// text. The result is compared with the initial value, so a new kind of editor in editorFor needs
// its branch here too; otherwise it would yield an invalid value.
QVariant TScannerOptionsDialog::ValueOf(const Editor& E) const
{
    if (auto* combo = qobject_cast<QComboBox*>(E.widget)) return combo->currentData();
    if (auto* box = qobject_cast<QCheckBox*>(E.widget)) return box->isChecked();
    if (auto* spin = qobject_cast<QSpinBox*>(E.widget)) return spin->value();
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(E.widget)) return spin->value();
    if (auto* edit = qobject_cast<QLineEdit*>(E.widget)) return edit->text();
    return {};
}

void TScannerOptionsDialog::Apply()
{
    for (const Editor& editor : std::as_const(FEditors)) {
        const QVariant value = ValueOf(editor);
        if (value == editor.initial) continue;
        // Caught per option, so one refused value does not keep the following ones from being set.
        try {
            FScanner.setOption(editor.name, value);
        } catch (const imaging::ScanError& e) {
            PresentMessage(TMessageRequest(TMessageDialogKind::Error, QString::fromStdString(e.what())));
        }
    }
}
