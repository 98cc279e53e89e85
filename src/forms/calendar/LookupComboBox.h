#pragma once

#include "platform/db/dataset/DataSource.h"

#include <QComboBox>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

class QStandardItemModel;

// A lookup combo box over a list source that is bound to no field: its edit
// value is a key of the list (KeyField), shown by the list fields of that
// row. A value missing from the list stays the edit value, shown empty. In
// grid mode the drop-down is a table with one column per list field.
// The list is read again before each drop-down, after the init-popup hook
// (which may filter the list's dataset).
class LookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LookupComboBox(QWidget* parent = nullptr);

    void setListSource(db::DataSource* source, const QString& keyField, const QStringList& listFields,
                       bool gridMode = false);
    db::DataSource* listSource() const { return m_source; }
    bool gridMode() const { return m_gridMode; }

    const QVariant& editValue() const { return m_value; }
    // Sets the value; editValueChanged when it differs from the one before.
    void setEditValue(const QVariant& value);
    // The shown text of the value's row (empty when the value is not in the list).
    QString displayText() const { return currentText(); }

    // Reads the list's rows again and shows the value.
    void refill();

    // Called before the list drops down.
    std::function<void()> onInitPopup;

    void showPopup() override;

signals:
    void editValueChanged();

private:
    void showValue();
    void choose(int index);

    QPointer<db::DataSource> m_source;
    QString m_keyField;
    QStringList m_listFields;
    bool m_gridMode = false;
    QStandardItemModel* m_model;
    QVariant m_value;
    bool m_filling = false;
};
