#pragma once

#include <QTableView>

namespace grid {

class GridTableView;

// The item view inside a GridTableView: hands keys to the view first and
// shows the view's empty text over an empty list.
class GridTable : public QTableView
{
    Q_OBJECT

public:
    explicit GridTable(GridTableView* owner);

    // Gives the rows (and so the height hint) to the view's print and export code.
    using QTableView::sizeHintForColumn;
    using QTableView::sizeHintForRow;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    GridTableView* m_owner;
};

} // namespace grid
