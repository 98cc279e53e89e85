#pragma once

#include <QWidget>

class QHeaderView;

namespace grid {

class GridTableView;

// The footer of a grid view: each visible column's footer summary, drawn
// under its header section and scrolled with it.
class GridFooter : public QWidget
{
    Q_OBJECT

public:
    GridFooter(GridTableView* view, QHeaderView* header);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GridTableView* m_view;
    QHeaderView* m_header;
};

} // namespace grid
