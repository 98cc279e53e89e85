#pragma once

#include <QPointer>
#include <QTableView>

namespace grid {

class GridTableView;

// The item view inside a GridTableView: hands keys to the view first and
// shows the view's empty text over an empty list. Tab moves from cell to
// cell; on the last cell (Shift+Tab on the first) and with Ctrl+Tab anywhere
// the focus leaves the grid for the next control. Its row header is a blank
// indicator column; a button set with setHeaderCornerButton() sits in the
// corner above it, beside the column captions.
class GridTable : public QTableView
{
    Q_OBJECT

public:
    explicit GridTable(GridTableView* owner);

    // Gives the rows (and so the height hint) to the view's print and export code.
    using QTableView::sizeHintForColumn;
    using QTableView::sizeHintForRow;

    // Shows the indicator column with the button in its corner; null hides both.
    void setHeaderCornerButton(QWidget* button);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    void placeHeaderCornerButton();
    // Focuses the next (previous) control outside the grid; false when there is none.
    bool leaveGrid(bool next);

    GridTableView* m_owner;
    QPointer<QWidget> m_cornerButton;
};

} // namespace grid
