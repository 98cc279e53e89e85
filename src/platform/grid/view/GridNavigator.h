#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QToolButton;

namespace grid {

// Navigator button indexes.
enum class NavigatorButton
{
    First = 0,
    PriorPage = 1,
    Prior = 2,
    Next = 3,
    NextPage = 4,
    Last = 5,
    Insert = 6,
    Append = 7,
    Delete = 8,
    Edit = 9,
    Post = 10,
    Cancel = 11,
    Refresh = 12,
    SaveBookmark = 13,
    GotoBookmark = 14,
    Filter = 15
};
inline constexpr int NavigatorButtonCount = 16;

// What the navigator's data set allows now; the buttons follow it.
struct NavigatorState
{
    bool active = false;
    bool editing = false; // in edit or insert state
    int recordIndex = 0;  // 1-based; 0 without a current record
    int recordCount = 0;
    bool canInsert = false;
    bool canEdit = false;
    bool canDelete = false;
    bool bookmarkSaved = false;
};

// The navigator bar of a grid view: sixteen buttons by index, each hideable
// and enabled by the data set's state, and an info panel whose template
// fills "[RecordIndex]" and "[RecordCount]".
// It only reports clicks; the view acts on them.
class GridNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit GridNavigator(QWidget* parent = nullptr);

    QToolButton* button(int index) const { return m_buttons.at(size_t(index)); }
    void setButtonVisible(int index, bool visible);
    bool isButtonVisible(int index) const;

    bool infoPanelVisible() const;
    void setInfoPanelVisible(bool visible);
    // The grid text "[RecordIndex] of [RecordCount]" by default.
    const QString& infoTemplate() const { return m_template; }
    void setInfoTemplate(const QString& text);
    // Fills the template; record index 0 when there is no current record.
    void showPosition(int recordIndex, int recordCount);
    // Shows the position and enables each button only where its action is possible.
    void showState(const NavigatorState& state);
    QString infoText() const;

    // Re-reads the hints from the grid texts.
    void retranslate();

signals:
    void buttonClicked(int index);

private:
    std::array<QToolButton*, NavigatorButtonCount> m_buttons{};
    QLabel* m_info = nullptr;
    QString m_template;
    int m_index = 0;
    int m_count = 0;
};

} // namespace grid
