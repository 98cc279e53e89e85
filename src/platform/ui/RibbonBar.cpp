/*
 * Puts a tab bar above a stack of panels and fills the panels with groups of buttons. A tab's
 * index is also its page number in the stack, because tabs and pages are appended in pairs. A tab
 * change runs through onTabChanged to the stack and then out as currentChanged. Collapsing groups
 * is left to RibbonPanel and key handling to RibbonKeyboard.
 */
#include "platform/ui/RibbonBar.h"

#include "platform/ui/RibbonKeyboard.h"
#include "platform/ui/RibbonPanel.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// The group must sit in its panel's row at this point: the panel is found as the group's parent,
// and a dropped-down group has the popup frame as its parent instead, so closePopup would not be
// connected.
QToolButton* newButton(QGroupBox* group)
{
    auto* button = new QToolButton(group);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::NoFocus);
    group->layout()->addWidget(button);
    // A button pressed in a dropped-down group closes the drop-down.
    if (auto* panel = qobject_cast<RibbonPanel*>(group->parentWidget()))
        QObject::connect(button, &QToolButton::clicked, panel, &RibbonPanel::closePopup);
    return button;
}

} // namespace

RibbonBar::RibbonBar(QWidget* parent)
    : QWidget(parent), m_tabRow(new QHBoxLayout), m_tabs(new QTabBar(this)),
      m_panels(new QStackedWidget(this))
{
    m_tabs->setObjectName(QStringLiteral("RibbonTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_panels->setObjectName(QStringLiteral("RibbonPages"));
    m_panels->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabRow->addWidget(m_tabs, 1);
    layout->addLayout(m_tabRow);
    layout->addWidget(m_panels);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    connect(m_tabs, &QTabBar::currentChanged, this, &RibbonBar::onTabChanged);
    new RibbonKeyboard(this);
}

int RibbonBar::addTab(const QString& caption, const QString& panelName)
{
    auto* panel = new RibbonPanel(m_panels);
    panel->setObjectName(panelName);
    // The panel first: the first tab becomes current as it is added.
    m_panels->addWidget(panel);
    return m_tabs->addTab(caption);
}

int RibbonBar::count() const
{
    return m_tabs->count();
}

QWidget* RibbonBar::panel(int tab) const
{
    return m_panels->widget(tab);
}

// Null before the first tab. It follows the stack, not the tab bar, so it can be the panel of a
// hidden tab.
RibbonPanel* RibbonBar::currentPanel() const
{
    return static_cast<RibbonPanel*>(m_panels->currentWidget());
}

void RibbonBar::setLeadingWidget(QWidget* widget)
{
    widget->setParent(this);
    m_tabRow->insertWidget(0, widget);
}

QGroupBox* RibbonBar::addGroup(int tab, const QString& caption)
{
    return static_cast<RibbonPanel*>(panel(tab))->addGroup(caption);
}

QToolButton* RibbonBar::collapsedButton(QGroupBox* group) const
{
    for (int tab = 0; tab < count(); ++tab)
        if (QToolButton* button = static_cast<RibbonPanel*>(panel(tab))->collapsedButton(group))
            return button;
    return nullptr;
}

QToolButton* RibbonBar::addAction(QGroupBox* group, QAction* action)
{
    QToolButton* button = newButton(group);
    button->setDefaultAction(action);
    return button;
}

QToolButton* RibbonBar::addButton(QGroupBox* group, const QString& caption, QAction* action)
{
    QToolButton* button = newButton(group);
    button->setText(caption);
    if (action) {
        button->setEnabled(action->isEnabled());
        // Runs after newButton's closePopup slot, since slots run in connection order: a
        // dropped-down group is closed before the command starts.
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
    }
    return button;
}

QToolButton* RibbonBar::addMenu(QGroupBox* group, QMenu* menu)
{
    QToolButton* button = addButton(group, menu->title(), nullptr);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

// No clicked connection is made here, so using the widget leaves a dropped-down group open.
void RibbonBar::addWidget(QGroupBox* group, QWidget* widget)
{
    widget->setParent(group);
    group->layout()->addWidget(widget);
}

QToolButton* RibbonBar::button(int tab, const QString& caption) const
{
    // Direct children of the panel are skipped: they are the drop-down buttons, whose text is a
    // group's caption and may equal that of a real button.
    for (QToolButton* button : panel(tab)->findChildren<QToolButton*>())
        if (button->text() == caption && button->parentWidget() != panel(tab)) return button;
    return nullptr;
}

bool RibbonBar::isTabVisible(int tab) const
{
    return m_tabs->isTabVisible(tab);
}

void RibbonBar::setTabVisible(int tab, bool visible)
{
    m_tabs->setTabVisible(tab, visible);
    bool anyVisible = false;
    for (int n = 0; n < m_tabs->count() && !anyVisible; ++n)
        anyVisible = m_tabs->isTabVisible(n);
    setVisible(anyVisible);
}

void RibbonBar::setTabToolTip(int tab, const QString& toolTip)
{
    m_tabs->setTabToolTip(tab, toolTip);
}

int RibbonBar::currentIndex() const
{
    return m_tabs->currentIndex();
}

void RibbonBar::setCurrentIndex(int tab)
{
    if (isTabVisible(tab)) m_tabs->setCurrentIndex(tab);
    // Needed even after the tab bar was set, which signals only a change. With tab 0 current and
    // tab 2 hidden, setCurrentIndex(2) shows panel 2 while the tab bar stays at 0;
    // setCurrentIndex(0) then emits nothing, and this line brings panel 0 back.
    m_panels->setCurrentIndex(tab);
}

void RibbonBar::onTabChanged(int index)
{
    // The index is -1 when no tab is current; the stack then keeps its page.
    if (index >= 0) m_panels->setCurrentIndex(index);
    emit currentChanged(index);
}

} // namespace ui
