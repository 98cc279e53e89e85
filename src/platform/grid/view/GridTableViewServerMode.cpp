// The server-mode side of GridTableView: rows, sorting, filter, groups and
// footer summaries come from a ServerModeModel.
#include "platform/db/DbError.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/LocalRowsProxy.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/view/GridNavigator.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/grid/view/GridTable_p.h"

namespace grid {

ServerModeModel* GridTableView::serverModel() const
{
    return static_cast<ServerModeModel*>(m_serverModel.data());
}

void GridTableView::setServerModel(ServerModeModel* model)
{
    // Setting the same model again does nothing. A null model is still carried out while the proxy
    // passes rows through, even if the stored pointer already reads null, as it can when the model
    // is being destroyed.
    if (serverModel() == model && (model || !m_proxy->isPassThrough())) return;
    // Connections to the former model and to the view's own signals are cut together; otherwise
    // each change of model would add another set of calls.
    for (const QMetaObject::Connection& c : std::as_const(m_serverConnections))
        disconnect(c);
    m_serverConnections.clear();
    // The bookmarks belong to the rows shown so far and mean nothing in the new source.
    m_selected.clear();
    m_serverModel = model;
    if (!model) {
        m_proxy->setRowSource(nullptr);
        updateNavigatorInfo();
        return;
    }
    setGridMode(true);
    if (m_columns->isEmpty()) { // before the rows arrive: each new column resets the model
        m_columns->setOwnerName(objectName());
        for (const QString& name : model->fieldNames())
            m_columns->add(name);
    }
    m_proxy->setRowSource(model);
    const auto applyServerFilter = [this] {
        try {
            // The model is asked for at each call instead of being captured, so a filter change
            // after its end finds null and not a stale pointer.
            if (ServerModeModel* m = serverModel()) m->setFilter(m_criteria);
        } catch (const std::exception& error) {
            // Setting the filter may throw, and since this also runs as a slot the exception must
            // not pass through Qt's signal code.
            reportError(QString::fromUtf8(error.what()));
        }
        updateNavigatorInfo();
    };
    m_serverConnections << connect(this, &GridTableView::filterChanged, this, applyServerFilter);
    m_serverConnections << connect(model, &ServerModeModel::loadError, this, &GridTableView::reportError);
    m_serverConnections << connect(model, &QAbstractItemModel::modelReset, this,
                                   &GridTableView::updateNavigatorInfo);
    // Moving the current cell changes the record position that the navigator shows.
    m_serverConnections << connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
                                   &GridTableView::updateNavigatorInfo);
    // Without this the proxy would keep a destroyed model as its row source.
    m_serverConnections << connect(model, &QObject::destroyed, this, [this] { setServerModel(nullptr); });
    // The view's criteria win over a filter the model brings along: if the view has none, the
    // model's filter is replaced by the empty one. Only when both are empty is setting the filter
    // skipped.
    if (!m_criteria.isEmpty() || !model->filter().isEmpty())
        applyServerFilter();
    else
        updateNavigatorInfo();
}

int GridTableView::serverFocusedRow() const
{
    const QModelIndex current = m_table->currentIndex();
    // Read from the table's current cell, as there is no data set record to follow; -1 when no
    // cell is current.
    return current.isValid() ? tableDatasetRow(current.row()) : -1;
}

// The moves, refresh and filter row; the record buttons do nothing on a read-only result.
void GridTableView::runServerNavigatorButton(int index)
{
    switch (NavigatorButton(index)) {
    case NavigatorButton::First:
        // moveBy and pageRows are shared with the data set side. In server mode the count and
        // position are those of the visible rows.
        return moveBy(-navigatorRecordCount());
    case NavigatorButton::PriorPage:
        return moveBy(-pageRows());
    case NavigatorButton::Prior:
        return moveBy(-1);
    case NavigatorButton::Next:
        return moveBy(1);
    case NavigatorButton::NextPage:
        return moveBy(pageRows());
    case NavigatorButton::Last:
        return moveBy(navigatorRecordCount());
    case NavigatorButton::Refresh:
        try {
            serverModel()->refresh();
        } catch (const std::exception& error) {
            // A failed refresh is reported like a failed filter and does not leave the button
            // handler.
            reportError(QString::fromUtf8(error.what()));
        }
        return;
    case NavigatorButton::Filter:
        return setFilterRowVisible(!filterRowVisible());
    default:
        return;
    }
}

QString GridTableView::serverCellText(int row, const GridColumn* column) const
{
    // The model knows columns by their position in the view's column list, not by their place in
    // the header.
    return serverModel()->displayText(row, m_columns->indexOf(column));
}

QString GridTableView::serverFooterText(const GridColumn* column) const
{
    return serverModel()->footerText(column);
}

} // namespace grid
