/*
 * Stacks buttons in a vertical layout and records them in a list whose positions are the item
 * indexes. Derived classes create the buttons and pass them to appendItem; an index must lie
 * between 0 and count() - 1.
 */
#include "platform/ui/ButtonGroupBox.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace ui {

ButtonGroupBox::ButtonGroupBox(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), m_layout(new QVBoxLayout(this))
{
}

QString ButtonGroupBox::itemCaption(int index) const
{
    return m_items.at(index)->text();
}

void ButtonGroupBox::setItemCaption(int index, const QString& caption)
{
    m_items.at(index)->setText(caption);
}

QStringList ButtonGroupBox::itemCaptions() const
{
    QStringList captions;
    for (const QAbstractButton* button : m_items)
        captions << button->text();
    return captions;
}

void ButtonGroupBox::appendItem(QAbstractButton* button)
{
    m_layout->addWidget(button);
    m_items << button;
}

} // namespace ui
