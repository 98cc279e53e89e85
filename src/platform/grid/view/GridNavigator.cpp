/*
 * Builds a row of tool buttons with a position label and turns a NavigatorState into enabled and
 * disabled buttons. A click leaves as buttonClicked with the button's index, which is also its
 * place in m_buttons and its NavigatorButton value. The last position is kept beside the template,
 * so either can change and the label is filled again from both.
 */
#include "platform/grid/view/GridNavigator.h"

#include "platform/grid/GridTexts.h"
#include "platform/grid/view/LayoutBarrier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace grid {

namespace {

// In the order of NavigatorButton, since a glyph is found by its button's index: entry 10 is "ok",
// for Post.
const char* const glyphs[NavigatorButtonCount] = {"|<", "<<", "<",  ">", ">>", ">|", "+",   "++",
                                                  "-",  "^",  "ok", "x", "~",  "*",  "->*", "F"};

} // namespace

GridNavigator::GridNavigator(QWidget* parent)
    : QWidget(parent), m_template(gridText(GridText::NavigatorInfoPanel))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int i = 0; i < NavigatorButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("NavigatorButton%1").arg(i));
        b->setText(QString::fromLatin1(glyphs[i]));
        b->setAutoRaise(true);
        // The index is captured by value, so a button keeps reporting its own number after the
        // loop ends.
        connect(b, &QToolButton::clicked, this, [this, i] { emit buttonClicked(i); });
        layout->addWidget(b);
        m_buttons[size_t(i)] = b;
    }
    m_info = new QLabel;
    m_info->setObjectName(QStringLiteral("NavigatorInfoPanel"));
    m_info->setMinimumWidth(60);
    layout->addWidget(new LayoutBarrier(m_info, this), 1);
    retranslate();
    // A default state is not active, so the bar starts with its buttons disabled and the position
    // at 0 and 0.
    showState({});
}

void GridNavigator::setButtonVisible(int index, bool visible)
{
    button(index)->setVisible(visible);
}

bool GridNavigator::isButtonVisible(int index) const
{
    // Asks for the button's own setting: isVisible() would also be false while the whole bar is
    // hidden.
    return !button(index)->isHidden();
}

bool GridNavigator::infoPanelVisible() const
{
    return !m_info->isHidden();
}

void GridNavigator::setInfoPanelVisible(bool visible)
{
    m_info->setVisible(visible);
}

void GridNavigator::setInfoTemplate(const QString& text)
{
    m_template = text;
    showPosition(m_index, m_count);
}

QString GridNavigator::infoText() const
{
    return m_info->text();
}

void GridNavigator::showPosition(int recordIndex, int recordCount)
{
    m_index = recordIndex;
    m_count = recordCount;
    // Works on a copy, so the placeholders are still there for the next position.
    QString text = m_template;
    text.replace(QLatin1String("[RecordIndex]"), QString::number(recordIndex), Qt::CaseInsensitive);
    text.replace(QLatin1String("[RecordCount]"), QString::number(recordCount), Qt::CaseInsensitive);
    m_info->setText(text);
}

void GridNavigator::showState(const NavigatorState& state)
{
    showPosition(state.recordIndex, state.recordCount);
    // While a record is edited, Post, Cancel and Filter are the buttons left enabled. When
    // browsing record 1 of 5, canGoBack is false and canGoOn is true; on record 5 it is the other
    // way round.
    const bool browsing = state.active && !state.editing;
    const bool hasRecord = browsing && state.recordCount > 0;
    const bool canGoBack = hasRecord && state.recordIndex > 1;
    const bool canGoOn = hasRecord && state.recordIndex < state.recordCount;
    const auto enable = [this](NavigatorButton b, bool on) { button(int(b))->setEnabled(on); };
    enable(NavigatorButton::First, canGoBack);
    enable(NavigatorButton::PriorPage, canGoBack);
    enable(NavigatorButton::Prior, canGoBack);
    enable(NavigatorButton::Next, canGoOn);
    enable(NavigatorButton::NextPage, canGoOn);
    enable(NavigatorButton::Last, canGoOn);
    enable(NavigatorButton::Insert, browsing && state.canInsert);
    enable(NavigatorButton::Append, browsing && state.canInsert);
    enable(NavigatorButton::Delete, hasRecord && state.canDelete);
    enable(NavigatorButton::Edit, hasRecord && state.canEdit);
    enable(NavigatorButton::Post, state.active && state.editing);
    enable(NavigatorButton::Cancel, state.active && state.editing);
    enable(NavigatorButton::Refresh, browsing);
    enable(NavigatorButton::SaveBookmark, hasRecord);
    enable(NavigatorButton::GotoBookmark, hasRecord && state.bookmarkSaved);
    enable(NavigatorButton::Filter, state.active);
}

void GridNavigator::retranslate()
{
    // The hint also names the button for screen readers, which would read its glyph.
    for (int i = 0; i < NavigatorButtonCount; ++i) {
        // The hints must follow NavigatorFirst in GridText without gaps and in button order.
        const QString hint = gridText(GridText(int(GridText::NavigatorFirst) + i));
        m_buttons[size_t(i)]->setToolTip(hint);
        m_buttons[size_t(i)]->setAccessibleName(hint);
    }
}

} // namespace grid
