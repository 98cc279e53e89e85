/*
 * Lays out form pages edge to edge and colours alternate grid rows.
 */
#include "forms/list/ListFormViews.h"

#include "platform/grid/view/GridTableView.h"

#include <QColor>
#include <QPalette>
#include <QVBoxLayout>

QVBoxLayout* PageLayout(QWidget* Page)
{
    auto* layout = new QVBoxLayout(Page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

void ZebraRows(grid::GridTableView& View, const QColor& Even)
{
    // Changes a copy of the current styles and sets it back whole, so the other styles stay.
    grid::GridViewStyles styles = View.styles();
    styles.odd.background = View.palette().color(QPalette::Base);
    styles.even.background = Even;
    View.setStyles(styles);
}
