/*
 * Paints the grid's cells and runs their editors. paint() layers the view's styles and lets a hook
 * change or replace the drawing. createEditor() stores the column, editor kind and record on the
 * widget as properties, which eventFilter() and setModelData() read back later. m_openEditor
 * remembers the latest editor so that finishEditor() can commit or close it from outside the
 * view's own editing.
 */
#include "platform/grid/view/GridItemDelegate.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/editors/EditorFactory.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/GroupingProxy.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/grid/view/GroupRowPainter.h"
#include "platform/ui/GuardedHandler.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace grid {

namespace {

// Only the parts a style sets are copied, so repeated calls build layers in which the later style
// wins.
void applyStyle(QStyleOptionViewItem& option, const GridStyle& style)
{
    if (style.background.isValid()) option.backgroundBrush = style.background;
    if (style.textColor.isValid()) option.palette.setColor(QPalette::Text, style.textColor);
    if (style.font) option.font = *style.font;
}

// The record a cell editor belongs to (its bookmark).
constexpr char RecordProperty[] = "gridRecord";

// Under grouping the view's rows include group rows, so the row is mapped to the dataset's;
// otherwise the two are the same.
int sourceRow(const QModelIndex& index)
{
    const auto* groups = qobject_cast<const GroupingProxy*>(index.model());
    return groups ? groups->datasetRow(index.row()) : index.row();
}

} // namespace

GridItemDelegate::GridItemDelegate(GridTableView* view) : QStyledItemDelegate(view), m_view(view) {}

void GridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const int kind = index.data(GroupingProxy::RowKindRole).toInt();
    if (kind == GroupingProxy::GroupFooterRow)
        return paintGroupFooterCell(painter, option, index.data().toString(), m_view->styles());
    if (kind == GroupingProxy::GroupRow) return; // the table draws group rows across its width
    GridCellDraw cell;
    cell.painter = painter;
    cell.option = option;
    initStyleOption(&cell.option, index);
    cell.row = sourceRow(index);
    cell.recordNumber = cell.row + 1;
    cell.column = m_view->columns().at(index.column());
    const db::Dataset* d = m_view->dataset();
    cell.selected = d && m_view->isSelected(d->recordIdAt(cell.row));

    const GridViewStyles& styles = m_view->styles();
    applyStyle(cell.option, styles.content);
    // Row 0 is record 1 and takes the odd style, row 1 the even one. The number comes from the
    // dataset row, so group rows in between do not shift it.
    applyStyle(cell.option, cell.recordNumber % 2 == 0 ? styles.even : styles.odd);
    applyStyle(cell.option, cell.column->contentStyle());

    cell.drawDefault = [painter](const QStyleOptionViewItem& opt) {
        // The background is filled here and the brush cleared in the copy, so the style does not
        // paint it again. Selected cells skip the fill and keep the style's highlight.
        if (!(opt.state & QStyle::State_Selected) && opt.backgroundBrush.style() != Qt::NoBrush)
            painter->fillRect(opt.rect, opt.backgroundBrush);
        QStyleOptionViewItem copy = opt;
        copy.backgroundBrush = Qt::NoBrush;
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &copy, painter, widget);
    };
    // The hook runs before any cell drawing: its changes to the option reach the default drawing,
    // and setting handled leaves that out.
    if (m_view->cellDrawHook()) m_view->cellDrawHook()(cell);
    if (!cell.handled) cell.drawDefault(cell.option);
}

EditorSettings GridItemDelegate::settingsFor(const QModelIndex& index) const
{
    GridColumn* column = m_view->columns().at(index.column());
    return m_view->editorSettings(column, sourceRow(index), false);
}

QWidget* GridItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const
{
    const EditorSettings settings = settingsFor(index);
    const db::Field* field = m_view->dataModel()->fieldAt(index.column());
    QWidget* editor = createEditorWidget(settings, field, parent);
    editor->setAutoFillBackground(true);
    editor->installEventFilter(const_cast<GridItemDelegate*>(this));
    GridColumn* column = m_view->columns().at(index.column());
    const EditorKind kind = effectiveEditorKind(settings, field);
    editor->setProperty("gridColumn", QVariant::fromValue(static_cast<QObject*>(column)));
    editor->setProperty("gridKind", int(kind));
    const db::Dataset* d = m_view->dataset();
    // Remembers the record the editor was opened on, since the dataset may have moved by the time
    // the value is written.
    editor->setProperty(RecordProperty, d ? d->recordIdAt(sourceRow(index)) : db::Bookmark(0));
    m_openEditor = editor;
    // Comes last, so handlers get an editor with its properties already set.
    emit m_view->editorCreated(column, sourceRow(index), editor);
    return editor;
}

void GridItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    setEditorValue(editor, settingsFor(index), index.data(Qt::EditRole));
}

void GridItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const
{
    const db::Dataset* d = m_view->dataset();
    // Writes only while the dataset still stands on the editor's record; otherwise the input is
    // dropped rather than put into another record.
    if (!d || d->recordId() != editor->property(RecordProperty).toLongLong()) return;
    const QVariant value = editorValue(editor, settingsFor(index));
    // An unchanged value is not written, and an empty text over a null field counts as unchanged,
    // so just opening and closing an editor does not turn null into an empty string.
    if (value == index.data(Qt::EditRole) ||
        (value.toString().isEmpty() && index.data(Qt::EditRole).isNull()))
        return;
    if (!model->setData(index, value, Qt::EditRole))
        emit editRefused(index, m_view->dataModel()->lastError());
}

void GridItemDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // A newer editor may already be registered when an older one is destroyed, so only the
    // editor's own entry is cleared.
    if (editor == m_openEditor) m_openEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridItemDelegate::finishEditor(db::PendingInput what)
{
    QWidget* editor = m_openEditor;
    // Committing can run handlers that call this method again; m_finishing makes the inner call
    // return at once.
    if (!editor || m_finishing) return;
    m_finishing = true;
    // The commit must come before the close, which gives up the editor. Any other value of what
    // closes without writing.
    if (what == db::PendingInput::Write) emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_finishing = false;
}

bool GridItemDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* column = qobject_cast<GridColumn*>(editor->property("gridColumn").value<QObject*>());
        bool handled = false;
        // The view's handlers see the key before the base class, which acts on Tab, Enter and
        // Escape. A false result from runGuarded() consumes the key, as handled does.
        if (column && !ui::runGuarded([&] {
                emit m_view->editKeyDown(column, static_cast<QKeyEvent*>(event), false,
                                         EditorKind(editor->property("gridKind").toInt()), &handled);
            }))
            return true;
        if (handled) return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

} // namespace grid
