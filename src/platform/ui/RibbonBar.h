#pragma once

#include <QWidget>

class QAction;
class QGroupBox;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace ui {

class RibbonPanel;

// A ribbon stand-in: a tab bar over one panel per tab with captioned groups
// of buttons. The panel follows the current tab; the bar hides itself while
// no tab is visible. Ribbon buttons take no focus from the mouse; F10 walks
// them with the keyboard (RibbonKeyboard). A panel narrower than its
// groups collapses them from the last one on: a collapsed group shows one
// drop-down button, captioned like the group, that drops the group down.
class RibbonBar : public QWidget
{
    Q_OBJECT

public:
    explicit RibbonBar(QWidget* parent = nullptr);

    // A tab with an empty panel named panelName; its index.
    int addTab(const QString& caption, const QString& panelName = {});
    int count() const;
    QTabBar* tabBar() const { return m_tabs; }
    // The tab's panel, holding its groups (QGroupBox titled by the group caption).
    QWidget* panel(int tab) const;
    // The panel shown.
    RibbonPanel* currentPanel() const;
    // A widget before the tabs (the application button).
    void setLeadingWidget(QWidget* widget);

    QGroupBox* addGroup(int tab, const QString& caption);
    // A button showing the action: its caption, checked state and enabling.
    QToolButton* addAction(QGroupBox* group, QAction* action);
    // A button with a caption of its own that triggers the action (none:
    // a plain button) and follows its enabling.
    QToolButton* addButton(QGroupBox* group, const QString& caption, QAction* action);
    // A button captioned with the menu's title that drops the menu down.
    QToolButton* addMenu(QGroupBox* group, QMenu* menu);
    void addWidget(QGroupBox* group, QWidget* widget);
    // The first button with the caption on the tab's panel; null when none.
    QToolButton* button(int tab, const QString& caption) const;
    // The drop-down button standing for the group while it is collapsed.
    QToolButton* collapsedButton(QGroupBox* group) const;

    bool isTabVisible(int tab) const;
    void setTabVisible(int tab, bool visible);
    void setTabToolTip(int tab, const QString& toolTip);
    int currentIndex() const;
    // Shows the tab's panel and, when the tab is visible, selects it on the tab bar.
    void setCurrentIndex(int tab);

signals:
    // The tab bar's current tab changed, by the user, by setCurrentIndex or
    // because the current tab was hidden.
    void currentChanged(int index);

private:
    void onTabChanged(int index);

    QHBoxLayout* m_tabRow;
    QTabBar* m_tabs;
    QStackedWidget* m_panels;
};

} // namespace ui
