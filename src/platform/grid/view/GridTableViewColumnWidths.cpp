#include "platform/grid/view/GridTableView.h"

#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTable_p.h"
#include "platform/ui/ColumnFit.h"

#include <QScopedValueRollback>

namespace grid {

// The header's width and that of the values shown; in server mode the header's
// alone, since measuring values would fetch pages from the server.
int GridTableView::contentWidth(int logical) const
{
    if (serverModel()) return m_header->sectionSizeHint(logical);
    return qMax(m_table->sizeHintForColumn(logical), m_header->sectionSizeHint(logical));
}

int GridTableView::contentWidth(const GridColumn* column) const
{
    const int logical = m_columns->indexOf(column);
    return logical < 0 ? 0 : contentWidth(logical);
}

void GridTableView::fitColumnWidths()
{
    // A grid not on screen keeps its widths until it shows: fitting reads its rows.
    if (m_fittingWidths || !m_table->isVisible()) return;
    const QScopedValueRollback<bool> fitting(m_fittingWidths, true);
    // Auto width: the values shown first, the rest of the view's width to the others.
    if (m_autoWidth) {
        ui::fitColumnsToContent(m_header, m_table->viewport()->width(), [this](int Logical) {
            return Logical < m_columns->count() ? contentWidth(Logical) : m_header->sectionSize(Logical);
        });
        return;
    }
    struct Shown
    {
        int logical;
        GridColumn* column;
        int width;
    };
    QList<Shown> shown;
    int total = 0;
    int fitted = 0;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (logical < 0 || logical >= m_columns->count() || m_header->isSectionHidden(logical)) continue;
        GridColumn* column = m_columns->at(logical);
        const int width = column->hasStoredWidth() ? column->width() : contentWidth(logical);
        shown.append({logical, column, width});
        total += width;
        if (!column->hasStoredWidth()) fitted += width;
    }
    if (shown.isEmpty()) return;
    const int spare = qMax(0, m_table->viewport()->width() - total);
    int given = 0;
    for (Shown& s : shown) {
        if (s.column->hasStoredWidth() || fitted == 0) continue;
        const int share = int(qint64(spare) * s.width / fitted);
        s.width += share;
        given += share;
    }
    // What the shares leave (all of it when every width is stored) goes to the last column.
    shown.last().width += spare - given;
    for (const Shown& s : shown) {
        if (!s.column->hasStoredWidth()) s.column->setShownWidth(s.width);
        if (m_header->sectionSize(s.logical) != s.width) m_header->resizeSection(s.logical, s.width);
    }
}

} // namespace grid
