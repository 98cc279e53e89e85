/*
 * Fills the base class's column with check boxes and reports their toggles by index.
 */
#include "platform/ui/CheckGroup.h"

#include <QCheckBox>

namespace ui {

CheckGroup::CheckGroup(const QString& caption, QWidget* parent) : ButtonGroupBox(caption, parent) {}

void CheckGroup::addItem(const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption, this);
    // Set before the signal is connected, so the initial state emits no itemToggled.
    box->setChecked(checked);
    // Taken before appendItem, count() is the index the new box will get.
    const int index = count();
    connect(box, &QCheckBox::toggled, this, [this, index](bool on) { emit itemToggled(index, on); });
    appendItem(box);
}

bool CheckGroup::isItemChecked(int index) const
{
    return item(index)->isChecked();
}

void CheckGroup::setItemChecked(int index, bool checked)
{
    item(index)->setChecked(checked);
}

} // namespace ui
