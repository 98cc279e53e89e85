#pragma once

#include <QFrame>
#include <QPointer>
#include <QVariantList>

class QListWidget;
class QListWidgetItem;

namespace db {
class Field;
}

namespace grid {

class GridColumn;
class GridTableView;

// The drop-down list of a column's filter button: "(All)", "(Custom...)",
// "(Blanks)" and the column's distinct values. Ticking values (and blanks)
// makes them the field's nested OR list in the view's criteria and applies
// it at once; "(All)" removes every condition on the field; "(Custom...)"
// asks two conditions and makes them the field's list.
class ColumnFilterPopup : public QFrame
{
    Q_OBJECT

public:
    // The rows before the values.
    enum FixedRow
    {
        AllRow = 0,
        CustomRow = 1,
        BlanksRow = 2,
        FirstValueRow = 3
    };

    ColumnFilterPopup(GridTableView* view, GridColumn* column, QWidget* parent = nullptr);

    GridColumn* column() const { return m_column; }
    QListWidget* list() const { return m_list; }
    // The value of a value row, in the order shown.
    QVariantList values() const { return m_values; }

    // Ticks a row (a value row or the blanks row) as a click would.
    void setRowChecked(int row, bool checked);
    void chooseAll();
    // Opens the custom filter dialog; true when its conditions were applied.
    bool chooseCustom();

private:
    const db::Field* field() const;
    QVariantList distinctValues() const;
    void fill();
    void onItemChanged(QListWidgetItem* item);
    void onItemClicked(QListWidgetItem* item);
    void applyTicked();

    QPointer<GridTableView> m_view;
    QPointer<GridColumn> m_column;
    QListWidget* m_list;
    QVariantList m_values;
    bool m_filling = false;
};

} // namespace grid
