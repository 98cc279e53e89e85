/*
 * Shows each group either as its box or as a drop-down button; both sit side by side in the row
 * and arrange picks one on every resize. dropDown moves the box of a collapsed group into the
 * popup, and the popup's Hide event moves it back through returnDroppedGroup. m_dropped is the
 * index of the group in the popup, or -1. Groups are only appended, so an index stays valid.
 */
#include "platform/ui/RibbonPanel.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

RibbonPanel::RibbonPanel(QWidget* parent)
    : QWidget(parent), m_row(new QHBoxLayout(this)), m_popup(new QFrame(this, Qt::Popup))
{
    m_row->setContentsMargins(4, 2, 4, 2);
    // Stays the last item and keeps the groups to the left.
    m_row->addStretch(1);
    m_popup->setObjectName(QStringLiteral("RibbonGroupPopup"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(2, 2, 2, 2);
    // The popup also closes without closePopup, for instance on a click outside it; its Hide event
    // covers both ways.
    m_popup->installEventFilter(this);
}

QGroupBox* RibbonPanel::addGroup(const QString& caption)
{
    auto* box = new QGroupBox(caption, this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* collapsed = new QToolButton(this);
    collapsed->setObjectName(QStringLiteral("RibbonCollapsedGroup"));
    collapsed->setText(caption.trimmed());
    collapsed->setAccessibleName(caption.trimmed());
    collapsed->setArrowType(Qt::DownArrow);
    collapsed->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    collapsed->setFocusPolicy(Qt::NoFocus);
    collapsed->hide();
    const int index = int(m_groups.size());
    connect(collapsed, &QToolButton::clicked, this, [this, index] { dropDown(index); });
    // The stretch is the last item, so new widgets go in at its index. For the first group the
    // count is 1: the box goes to 0, its button to 1, and the stretch moves to 2.
    const int stretch = m_row->count() - 1;
    m_row->insertWidget(stretch, box);
    m_row->insertWidget(stretch + 1, collapsed);
    m_groups.append({box, collapsed});
    // The size hints are computed from m_groups, so layouts are told once the group is in it.
    updateGeometry();
    return box;
}

QToolButton* RibbonPanel::collapsedButton(const QGroupBox* group) const
{
    for (const Group& g : m_groups)
        if (g.box == group) return g.collapsed;
    return nullptr;
}

bool RibbonPanel::isCollapsed(const QGroupBox* group) const
{
    for (const Group& g : m_groups)
        if (g.box == group) return g.isCollapsed;
    return false;
}

QList<QToolButton*> RibbonPanel::keyboardButtons() const
{
    QList<QToolButton*> buttons;
    for (int n = 0; n < m_groups.size(); ++n) {
        const Group& g = m_groups.at(n);
        if (m_dropped >= 0 && n != m_dropped) continue;
        const QList<QToolButton*> usable = usableButtons(g);
        // A collapsed group is one stop, while it has a button to press.
        if (g.isCollapsed && n != m_dropped) {
            if (!usable.isEmpty() && g.collapsed->isEnabled()) buttons << g.collapsed;
            continue;
        }
        buttons << usable;
    }
    return buttons;
}

QList<QToolButton*> RibbonPanel::usableButtons(const Group& g)
{
    QList<QToolButton*> buttons;
    const QLayout* layout = g.box->layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto* button = qobject_cast<QToolButton*>(layout->itemAt(i)->widget());
        // isHidden, not isVisible: the buttons of a collapsed group are invisible through their
        // box without being hidden themselves, and they must still count for the group to be a
        // keyboard stop.
        if (button && !button->isHidden() && button->isEnabled()) buttons << button;
    }
    return buttons;
}

QToolButton* RibbonPanel::droppedGroupButton() const
{
    return m_dropped >= 0 ? m_groups.at(m_dropped).collapsed : nullptr;
}

void RibbonPanel::closePopup()
{
    if (m_popup->isVisible()) m_popup->hide();
}

// The row's width with the first expandedGroups groups expanded, the rest collapsed.
int RibbonPanel::rowWidth(int expandedGroups) const
{
    const QMargins margins = m_row->contentsMargins();
    int width = margins.left() + margins.right();
    for (int n = 0; n < m_groups.size(); ++n) {
        const Group& g = m_groups.at(n);
        // With margins of 4 + 4, spacing 6, boxes 100 and 80 wide and drop-down buttons 30 wide,
        // two expanded groups need 194, one needs 144 and none 74.
        width += n < expandedGroups ? g.box->sizeHint().width() : g.collapsed->sizeHint().width();
        if (n > 0) width += m_row->spacing();
    }
    return width;
}

int RibbonPanel::groupsThatFit(int width) const
{
    int expanded = int(m_groups.size());
    // Stops at 0 even if the collapsed row is still too wide.
    while (expanded > 0 && rowWidth(expanded) > width)
        --expanded;
    return expanded;
}

QSize RibbonPanel::sizeHint() const
{
    return {rowWidth(int(m_groups.size())), minimumSizeHint().height()};
}

QSize RibbonPanel::minimumSizeHint() const
{
    const QMargins margins = m_row->contentsMargins();
    int height = 0;
    // Takes the taller of both forms, so collapsing a group does not change the panel's height.
    for (const Group& g : m_groups)
        height = qMax(height, qMax(g.box->sizeHint().height(), g.collapsed->sizeHint().height()));
    return {rowWidth(0), height + margins.top() + margins.bottom()};
}

void RibbonPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void RibbonPanel::arrange()
{
    const int expanded = groupsThatFit(width());
    for (int n = 0; n < m_groups.size(); ++n) {
        Group& g = m_groups[n];
        g.isCollapsed = n >= expanded;
        // The dropped group's box is in the popup and must stay shown there. Its new state is
        // recorded above and applied when it returns.
        if (n == m_dropped) continue;
        g.box->setVisible(!g.isCollapsed);
        g.collapsed->setVisible(g.isCollapsed);
    }
}

void RibbonPanel::dropDown(int group)
{
    // Must come before m_dropped is set: hiding the popup returns the group that m_dropped names.
    closePopup();
    QGroupBox* box = m_groups.at(group).box;
    m_dropped = group;
    m_popup->layout()->addWidget(box);
    // arrange has hidden the box, so it has to be shown explicitly.
    box->show();
    QToolButton* button = m_groups.at(group).collapsed;
    m_popup->adjustSize();
    m_popup->move(button->mapToGlobal(QPoint(0, button->height())));
    m_popup->show();
}

void RibbonPanel::returnDroppedGroup()
{
    if (m_dropped < 0) return;
    const Group& g = m_groups.at(m_dropped);
    // Reset first, or arrange would skip this group.
    m_dropped = -1;
    // Inserting at the index of its own drop-down button puts the box back directly before it.
    m_row->insertWidget(m_row->indexOf(g.collapsed), g.box);
    arrange();
}

bool RibbonPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popup && event->type() == QEvent::Hide) returnDroppedGroup();
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
