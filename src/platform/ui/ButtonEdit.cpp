/*
 * Places tool buttons over the right end of a line edit and keeps the text clear of them. A new
 * button, a new caption or a resize runs layoutButtons again. Buttons are only appended, so an
 * index stays valid; it must be below buttonCount().
 */
#include "platform/ui/ButtonEdit.h"

#include <QToolButton>

namespace ui {

ButtonEdit::ButtonEdit(QWidget* parent) : QLineEdit(parent) {}

int ButtonEdit::addButton(const QString& caption, const QString& hint)
{
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setToolTip(hint);
    // A click then leaves the focus in the editor.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    const int index = int(m_buttons.size());
    connect(button, &QToolButton::clicked, this, [this, index] { emit buttonClicked(index); });
    m_buttons << button;
    layoutButtons();
    return index;
}

QString ButtonEdit::buttonCaption(int index) const
{
    return m_buttons.at(index)->text();
}

void ButtonEdit::setButtonCaption(int index, const QString& caption)
{
    m_buttons.at(index)->setText(caption);
    layoutButtons();
}

QString ButtonEdit::buttonHint(int index) const
{
    return m_buttons.at(index)->toolTip();
}

void ButtonEdit::setButtonHint(int index, const QString& hint)
{
    m_buttons.at(index)->setToolTip(hint);
}

void ButtonEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    layoutButtons();
}

// The buttons side by side at the right edge, as high as the editor; the
// text keeps clear of them.
void ButtonEdit::layoutButtons()
{
    int right = width();
    // Runs from the last button to the first, so the first added stands leftmost. At width 200 and
    // height 20, with size hints 16 and 30 wide, the last button starts at 170, the first at 150,
    // and the text margin becomes 50.
    for (auto it = m_buttons.crbegin(); it != m_buttons.crend(); ++it) {
        QToolButton* button = *it;
        const int w = qMax(button->sizeHint().width(), height());
        right -= w;
        button->setGeometry(right, 0, w, height());
    }
    setTextMargins(0, 0, width() - right, 0);
}

} // namespace ui
