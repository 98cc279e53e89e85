#pragma once

#include "platform/ui/ButtonGroupBox.h"

class QButtonGroup;

namespace ui {

// A captioned box of mutually exclusive items; itemIndex is the chosen one
// (-1: none).
class RadioGroup : public ButtonGroupBox
{
    Q_OBJECT

public:
    explicit RadioGroup(const QString& caption = {}, QWidget* parent = nullptr);

    void addItem(const QString& caption);
    int itemIndex() const;
    void setItemIndex(int index);

signals:
    void itemIndexChanged(int index);

private:
    QButtonGroup* m_group;
};

} // namespace ui
