#include "platform/ui/WholeToolBars.h"

#include <QLayout>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace ui {

namespace {

// The width of the bar's shown items side by side, with its margins and spacing.
int itemsWidth(QToolBar* Bar)
{
    QLayout* layout = Bar->layout();
    if (!layout) return 0;
    int width = layout->contentsMargins().left() + layout->contentsMargins().right();
    int shown = 0;
    for (QAction* action : Bar->actions()) {
        QWidget* item = action->isVisible() ? Bar->widgetForAction(action) : nullptr;
        if (!item) continue;
        width += item->sizeHint().width();
        ++shown;
    }
    const int handle = Bar->isMovable() ? Bar->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent) : 0;
    return width + qMax(0, shown - 1) * layout->spacing() + handle;
}

} // namespace

void letToolBarButtonsTakeTab(QWidget* Window)
{
    for (QToolBar* bar : Window->findChildren<QToolBar*>())
        for (QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (!button->objectName().startsWith(QLatin1String("qt_"))) button->setFocusPolicy(Qt::TabFocus);
}

void keepToolBarWhole(QToolBar* Bar)
{
    Bar->setMinimumWidth(itemsWidth(Bar));
}

} // namespace ui
