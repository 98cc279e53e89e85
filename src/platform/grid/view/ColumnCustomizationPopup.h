#pragma once

#include <QFrame>
#include <QPointer>

class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace grid {

class GridColumn;
class GridTableView;

// The quick column chooser of a grid view: one entry per column, in the
// order the header shows them, with a check box that shows or hides the
// column at once. With reordering the entries can be dragged or moved up
// and down, and the header's columns follow the entries' order.
class ColumnCustomizationPopup : public QFrame
{
    Q_OBJECT

public:
    ColumnCustomizationPopup(GridTableView* view, bool reordering, QWidget* parent = nullptr);

    bool reordering() const { return m_reordering; }
    QListWidget* list() const { return m_list; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

    int entryCount() const;
    // The column behind an entry; null when it is gone.
    GridColumn* entryColumn(int entry) const;
    QString entryCaption(int entry) const;
    void setEntryCaption(int entry, const QString& caption);
    bool isEntryChecked(int entry) const;
    // Ticks or unticks an entry as a click would.
    void setEntryChecked(int entry, bool checked);
    // Moves an entry, and its column, to another place; false when
    // reordering is off or a place is out of range.
    bool moveEntry(int from, int to);

private:
    void fill();
    void onItemChanged(QListWidgetItem* item);
    void moveCurrentBy(int step);
    // Gives the header's columns the entries' order.
    void applyOrder();

    QPointer<GridTableView> m_view;
    bool m_reordering;
    QListWidget* m_list;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    bool m_changing = false;
};

} // namespace grid
