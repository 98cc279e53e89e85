#pragma once

#include "platform/ui/DateEdit.h"

namespace ui {

// A date editor that shows a dataset field: it carries the field's name
// (property "DataField"); whoever owns the dataset moves the values.
class DbDateEdit : public DateEdit
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)

public:
    explicit DbDateEdit(QWidget* parent = nullptr);

    QString dataField() const { return m_dataField; }
    void setDataField(const QString& name) { m_dataField = name; }

private:
    QString m_dataField;
};

} // namespace ui
