/*
 * Applies the view's options to the inner table, header and model, and works out the footer's
 * values and texts. Options that depend on each other are stored as members and applied together:
 * the edit triggers follow from both editing and incremental search. Footer texts come from the
 * server model when there is one, and otherwise from a summary over the proxy's rows.
 */
#include "platform/grid/view/GridTableView.h"

#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/LocalRowsProxy.h"
#include "platform/grid/summary/SummaryCalculator.h"
#include "platform/grid/view/GridFooter.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTable_p.h"

namespace grid {

// --- options -----------------------------------------------------------------

void GridTableView::setEditing(bool on)
{
    m_editing = on;
    m_model->setEditable(on);
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
    if (on) {
        triggers = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                   QAbstractItemView::SelectedClicked;
        // With incremental search on, typed characters must not open an editor, so only double
        // click, the edit key and a click on a selected cell do.
        if (!m_incrementalSearch) triggers |= QAbstractItemView::AnyKeyPressed;
    }
    m_table->setEditTriggers(triggers);
    updateNavigatorInfo();
}

void GridTableView::showEvent(QShowEvent* event)
{
    // Done at show time, when the parents and their window titles are more likely to be in place
    // than at construction.
    nameByWindowCaption();
    QWidget::showEvent(event);
}

void GridTableView::nameByWindowCaption()
{
    // A name set on the view itself wins; otherwise the nearest ancestor with a window title gives
    // it. With neither, the table's name stays as it is.
    if (!accessibleName().isEmpty()) return m_table->setAccessibleName(accessibleName());
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (w->windowTitle().isEmpty()) continue;
        m_table->setAccessibleName(w->windowTitle());
        return;
    }
}

void GridTableView::setIncrementalSearch(bool on)
{
    m_incrementalSearch = on;
    // The edit triggers depend on this option too, so they are built again with editing left as it
    // was.
    setEditing(m_editing);
}

void GridTableView::bestFit(GridColumn* column)
{
    for (int i = 0; i < m_columns->count(); ++i) {
        GridColumn* c = m_columns->at(i);
        // A null column means all visible columns; hidden ones keep their width.
        if ((column && c != column) || !c->isVisible()) continue;
        const int content = m_table->sizeHintForColumn(i);
        const int caption = m_header->sectionSizeHint(i);
        // The wider of content and caption wins: content 80 and caption 95 give a width of 95.
        c->setWidth(qMax(content, caption));
    }
}

void GridTableView::setColumnAutoWidth(bool on)
{
    m_autoWidth = on;
    applyColumnVisibility();
}

void GridTableView::setCellAutoHeight(bool on)
{
    m_autoHeight = on;
    m_table->setWordWrap(on);
    // On, the row heights follow the wrapped text; off, the rows cannot be resized by the user
    // either.
    m_table->verticalHeader()->setSectionResizeMode(on ? QHeaderView::ResizeToContents : QHeaderView::Fixed);
}

void GridTableView::setStyles(const GridViewStyles& styles)
{
    m_styles = styles;
    QPalette headerPalette = m_header->palette();
    // Only colours that are set replace those of the header's palette, so a style may give just a
    // background or just a text colour.
    if (styles.header.background.isValid())
        headerPalette.setColor(QPalette::Button, styles.header.background);
    if (styles.header.textColor.isValid())
        headerPalette.setColor(QPalette::ButtonText, styles.header.textColor);
    m_header->setPalette(headerPalette);
    if (styles.header.font) m_header->setFont(*styles.header.font);
    m_table->viewport()->update();
}

void GridTableView::setCellDrawHook(CellDrawHook hook)
{
    m_cellDrawHook = std::move(hook);
    m_table->viewport()->update();
}

// --- footer ------------------------------------------------------------------

bool GridTableView::footerVisible() const
{
    return !m_footer->isHidden();
}

void GridTableView::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

QVariant GridTableView::footerSummary(const GridColumn* column) const
{
    const SummarySetting& setting = column->summary(SummaryPosition::Footer);
    const db::Field* field = m_model->fieldAt(m_columns->indexOf(column));
    // An invalid value stands for no summary: either none is set for the footer or the column has
    // no field in the model.
    if (setting.kind == SummaryKind::None || !field) return {};
    // The view's records in the order before grouping: the same records,
    // read down the dataset rather than scattered over it by the groups.
    return m_footerSummaries.summary(*field, setting.kind, m_proxy->rows());
}

QString GridTableView::footerText(const GridColumn* column) const
{
    // Asked first, because the server model makes its own footer text and the local rows are not
    // summed up in that mode.
    if (m_serverModel) return serverFooterText(column);
    const db::Field* field = m_model->fieldAt(m_columns->indexOf(column));
    if (!field) return {};
    return summaryText(*field, column->summary(SummaryPosition::Footer), footerSummary(column));
}

} // namespace grid
