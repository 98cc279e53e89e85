#pragma once

#include "platform/grid/columns/EditorSettings.h"
#include "platform/grid/view/GridViewStyles.h"

#include <QStyledItemDelegate>

namespace grid {

class GridTableView;

// Draws the cells of a GridTableView (row styles, the column's content
// style, the cell-draw hook) and gives them the editors of their columns.
// A value the dataset refuses keeps the editor open and is reported.
class GridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridItemDelegate(GridTableView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

signals:
    void editRefused(const QModelIndex& index, const QString& message) const;

private:
    EditorSettings settingsFor(const QModelIndex& index) const;

    GridTableView* m_view;
};

} // namespace grid
