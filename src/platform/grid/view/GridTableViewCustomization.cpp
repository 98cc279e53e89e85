// The column chooser of GridTableView.
#include "platform/grid/view/ColumnCustomizationPopup.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/grid/view/GridTable_p.h"

#include <QToolButton>

#include <utility>

namespace grid {

void GridTableView::setColumnCustomization(ColumnCustomization mode)
{
    m_customization = mode;
    if (mode == ColumnCustomization::Off) {
        // The table lets go of the button before it is deleted. The exchange leaves the member
        // null, so customizationButton() reports null and turning the option on again makes a new
        // button.
        m_table->setHeaderCornerButton(nullptr);
        delete std::exchange(m_customizationButton, nullptr);
        return;
    }
    // Changing between On and WithReordering keeps the button, since the mode is read each time
    // the chooser opens.
    if (!m_customizationButton) {
        m_customizationButton = new QToolButton(m_table);
        m_customizationButton->setObjectName(QStringLiteral("ColumnCustomizationButton"));
        m_customizationButton->setArrowType(Qt::DownArrow);
        m_customizationButton->setAutoRaise(true);
        m_customizationButton->setFocusPolicy(Qt::NoFocus);
        connect(m_customizationButton, &QToolButton::clicked, this, &GridTableView::showCustomizationPopup);
    }
    m_table->setHeaderCornerButton(m_customizationButton);
}

ColumnCustomizationPopup* GridTableView::showCustomizationPopup()
{
    // Past this check the corner button exists, because every mode but Off creates it.
    if (m_customization == ColumnCustomization::Off) return nullptr;
    auto* popup =
        new ColumnCustomizationPopup(this, m_customization == ColumnCustomization::WithReordering, this);
    // Raised before the popup is sized and shown, so a handler's changes are there when it first
    // appears.
    emit customizationPopupShowing(popup);
    const QRect corner = m_customizationButton->geometry();
    popup->resize(200, 260);
    popup->move(m_table->mapToGlobal(corner.bottomLeft() + QPoint(0, 1)));
    popup->show();
    return popup;
}

} // namespace grid
