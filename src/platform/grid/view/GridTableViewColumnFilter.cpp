// The column filter lists of GridTableView.
#include "platform/grid/view/ColumnFilterPopup.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/grid/view/GridTable_p.h"

namespace grid {

bool GridTableView::columnFilterButtons() const
{
    return m_header->filterButtons();
}

// The marks are refreshed here because markFilteredColumns does nothing while the buttons are off,
// so the header may hold an outdated set when they are turned on.
void GridTableView::setColumnFilterButtons(bool on)
{
    m_header->setFilterButtons(on);
    markFilteredColumns();
}

ColumnFilterPopup* GridTableView::showColumnFilterPopup(GridColumn* column)
{
    const int logical = m_columns->indexOf(column);
    if (logical < 0) return nullptr;
    auto* popup = new ColumnFilterPopup(this, column, this);
    const int x = m_header->sectionViewportPosition(logical);
    const QPoint below =
        m_header->viewport()->mapToGlobal(QPoint(x, m_header->captionTop() + m_header->captionHeight()));
    // As wide as the column but never under 160: a section of 90 gives 160, one of 300 stays 300.
    popup->resize(qMax(m_header->sectionSize(logical), 160), 220);
    popup->move(below);
    popup->show();
    return popup;
}

void GridTableView::markFilteredColumns()
{
    if (!m_header->filterButtons()) return;
    QList<int> filtered;
    // Inactive criteria count as no filter; the empty list still goes to the header and so clears
    // earlier marks.
    const QStringList fields = m_criteria.active ? m_criteria.filteredFields() : QStringList();
    for (int i = 0; i < m_columns->count(); ++i)
        if (fields.contains(m_columns->at(i)->fieldName(), Qt::CaseInsensitive)) filtered << i;
    m_header->setFilteredSections(filtered);
}

} // namespace grid
