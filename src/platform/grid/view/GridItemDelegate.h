#pragma once

#include "platform/db/dataset/DatasetObserver.h"
#include "platform/grid/columns/EditorSettings.h"
#include "platform/grid/view/GridViewStyles.h"

#include <QPointer>
#include <QStyledItemDelegate>

namespace grid {

class GridTableView;

// Draws the cells of a GridTableView (row styles, the column's content
// style, the cell-draw hook) and gives them the editors of their columns.
// A value the dataset refuses keeps the editor open and is reported. An
// editor writes only into the record it was opened on, and only while that
// record is current.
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
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // Writes the open cell editor's value into its record (Write) or drops
    // it, and closes the editor; nothing happens without one.
    void finishEditor(db::PendingInput what);
    // True while finishEditor runs.
    bool finishing() const { return m_finishing; }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

signals:
    void editRefused(const QModelIndex& index, const QString& message) const;

private:
    EditorSettings settingsFor(const QModelIndex& index) const;

    GridTableView* m_view;
    mutable QPointer<QWidget> m_openEditor;
    bool m_finishing = false;
};

} // namespace grid
