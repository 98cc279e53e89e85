/*
 * Builds a push button owned by parent, with autoDefault off because Qt turns it on inside
 * dialogs.
 */
#include "platform/ui/NamedButton.h"

#include <QPushButton>

namespace ui {

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace ui
