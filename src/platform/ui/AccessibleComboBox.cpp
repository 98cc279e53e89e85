/*
 * Gives Qt's accessibility layer the program's own interface for combo boxes. Installation
 * registers a factory, which Qt calls with an object and a class name; the interface it returns
 * reads name, value and state from the live widget at each query. Texts other than name and value
 * come from QAccessibleWidget.
 */
#include "platform/ui/AccessibleComboBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ui {

namespace {

// The text of a label bound to Combo, without its mnemonic marks.
QString buddyText(const QComboBox* Combo)
{
    // The search covers the whole window at any depth, so the label need not be a sibling of the
    // combo; the first one bound to it wins. A label "&City" gives "City".
    const QWidget* window = Combo->window();
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == Combo) return QString(label->text()).remove(QLatin1Char('&')).trimmed();
    return {};
}

class AccessibleComboBox : public QAccessibleWidget
{
public:
    explicit AccessibleComboBox(QComboBox* Combo) : QAccessibleWidget(Combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text Kind) const override
    {
        const auto* combo = static_cast<const QComboBox*>(object());
        switch (Kind) {
        case QAccessible::Name: {
            const QString name = combo->accessibleName();
            return name.isEmpty() ? buddyText(combo) : name;
        }
        case QAccessible::Value:
            // In an editable combo the value is what stands in the editor, which need not match an
            // item.
            return combo->isEditable() && combo->lineEdit() ? combo->lineEdit()->text()
                                                            : combo->currentText();
        default:
            return QAccessibleWidget::text(Kind);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = static_cast<const QComboBox*>(object())->isEditable();
        state.expandable = true;
        return state;
    }
};

QAccessibleInterface* comboBoxFactory(const QString& ClassName, QObject* Object)
{
    // Returning null lets Qt go on to the next base class name, so a derived combo box is taken
    // when "QComboBox" comes up.
    auto* combo = qobject_cast<QComboBox*>(Object);
    // Asked class by class from the most derived: the combo boxes of the program too.
    if (!combo || !Object->isWidgetType() || ClassName != QLatin1String("QComboBox")) return nullptr;
    return new AccessibleComboBox(combo);
}

} // namespace

void installAccessibleComboBoxes()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(comboBoxFactory);
}

} // namespace ui
