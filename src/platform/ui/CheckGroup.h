#pragma once

#include "platform/ui/ButtonGroupBox.h"

namespace ui {

// A captioned box of items that are checked independently.
class CheckGroup : public ButtonGroupBox
{
    Q_OBJECT

public:
    explicit CheckGroup(const QString& caption = {}, QWidget* parent = nullptr);

    void addItem(const QString& caption, bool checked = false);
    bool isItemChecked(int index) const;
    void setItemChecked(int index, bool checked);

signals:
    void itemToggled(int index, bool checked);
};

} // namespace ui
