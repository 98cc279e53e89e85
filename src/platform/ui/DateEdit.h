#pragma once

#include <QDateEdit>

namespace ui {

// A plain date editor (day.month.year), not bound to a dataset field.
class DateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget* parent = nullptr);
};

} // namespace ui
