#pragma once

#include "platform/db/dataset/FieldKind.h"
#include "platform/grid/filter/FilterCriteria.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace grid {

// The custom filter of one column: two conditions (operator and value)
// joined by AND or OR. Values are read as the field's kind, as in the
// filter row; a condition without a value is left out.
class ColumnFilterCustomDialog : public QDialog
{
    Q_OBJECT

public:
    ColumnFilterCustomDialog(const QString& fieldName, const QString& caption, db::FieldKind kind,
                             QWidget* parent = nullptr);

    QComboBox* operatorBox(int condition) const { return m_operators[condition]; }
    QLineEdit* valueEdit(int condition) const { return m_values[condition]; }
    QRadioButton* orButton() const { return m_or; }

    // The conditions as a list of the field; throws FilterInputError naming
    // the value that does not convert.
    FilterList filterList() const;

    // Accepts only when every value converts; a bad one is marked and focused.
    void accept() override;

private:
    QString m_fieldName;
    db::FieldKind m_kind;
    QComboBox* m_operators[2];
    QLineEdit* m_values[2];
    QRadioButton* m_and;
    QRadioButton* m_or;
};

} // namespace grid
