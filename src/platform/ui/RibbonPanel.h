#pragma once

#include <QList>
#include <QWidget>

class QFrame;
class QGroupBox;
class QHBoxLayout;
class QToolButton;

namespace ui {

// One tab's panel of a ribbon: its groups in a row. When the panel is
// narrower than the row, groups collapse from the last one on; a collapsed
// group shows one drop-down button, captioned like the group, that drops the
// group's buttons down in a popup. Its minimum width is that of every group
// collapsed.
class RibbonPanel : public QWidget
{
    Q_OBJECT

public:
    explicit RibbonPanel(QWidget* parent = nullptr);

    QGroupBox* addGroup(const QString& caption);
    // The button standing for the group while it is collapsed; null for a
    // group of another panel.
    QToolButton* collapsedButton(const QGroupBox* group) const;
    bool isCollapsed(const QGroupBox* group) const;
    // The enabled buttons the keyboard walks, in the row's order: a collapsed
    // group's drop-down button, an expanded group's buttons; while a group is
    // dropped down, only its buttons.
    QList<QToolButton*> keyboardButtons() const;
    // The drop-down button of the group dropped down; null when none is.
    QToolButton* droppedGroupButton() const;
    // Closes a dropped-down group (a button of it was pressed).
    void closePopup();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Group
    {
        QGroupBox* box;
        QToolButton* collapsed;
        bool isCollapsed = false;
    };

    // The shown, enabled buttons of a group.
    static QList<QToolButton*> usableButtons(const Group& g);
    int rowWidth(int expandedGroups) const;
    int groupsThatFit(int width) const;
    void arrange();
    void dropDown(int group);
    void returnDroppedGroup();

    QHBoxLayout* m_row;
    QFrame* m_popup;
    QList<Group> m_groups;
    int m_dropped = -1;
};

} // namespace ui
