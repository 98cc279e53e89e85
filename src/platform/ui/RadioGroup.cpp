/*
 * Uses each radio button's id in a QButtonGroup as its item index, and the group keeps the choice
 * exclusive. Clicks and setItemIndex both reach listeners through idToggled.
 */
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace ui {

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : ButtonGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Moving from item 0 to item 2 toggles both buttons, and only the one switched on is
        // reported.
        if (checked) emit itemIndexChanged(id);
    });
}

void RadioGroup::addItem(const QString& caption)
{
    auto* button = new QRadioButton(caption, this);
    m_group->addButton(button, count());
    appendItem(button);
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* button = m_group->button(index)) {
        button->setChecked(true);
        return;
    }
    // No item: none is chosen.
    if (QAbstractButton* checked = m_group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for that step.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

} // namespace ui
