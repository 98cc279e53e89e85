/*
 * Keeps one line editor per column in a hash keyed by the column, with an info label laid over all
 * of them. setColumns() creates and deletes the editors, placeEditor() positions them, and typing,
 * Return, key presses and focus changes leave as signals that carry the column. The methods that
 * change texts and the focus events end in updateInfo(), which decides whether the label shows.
 */
#include "platform/grid/view/GridFilterRow.h"

#include "platform/grid/columns/GridColumn.h"
#include "platform/ui/GuardedHandler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace grid {

namespace {

// A filter cell: while it holds the focus it is framed in the highlight
// colour, as the grid's current cell is, so the focus is seen in the row.
class FilterCellEditor : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

    static constexpr int FocusFrameWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints first, so the frame lies on top of the text and background.
        QLineEdit::paintEvent(event);
        if (!hasFocus()) return;
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Highlight), FocusFrameWidth);
        // A miter join keeps the corners square; the pen's default join would cut them off.
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // A pen is centred on the line it draws, so a 2 pixel pen needs the rectangle moved in by
        // 1 to stay wholly inside the widget.
        const qreal half = FocusFrameWidth / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
};

} // namespace

GridFilterRow::GridFilterRow(QWidget* parent) : QWidget(parent), m_info(new QLabel(this))
{
    setObjectName(QStringLiteral("FilterRow"));
    m_info->setObjectName(QStringLiteral("FilterRowInfo"));
    // Clicks pass through the label to the editor beneath, which takes the focus and so hides the
    // label.
    m_info->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_info->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_info->setIndent(4);
    m_info->setAutoFillBackground(true);
}

void GridFilterRow::setInfoText(const QString& text)
{
    m_infoText = text;
    m_info->setText(text);
    updateInfo();
}

void GridFilterRow::setColumns(const QList<GridColumn*>& columns)
{
    // erase() returns the next entry, so the iterator is advanced by hand only when the entry
    // stays. The keys are compared as pointers and not dereferenced.
    for (auto it = m_editors.begin(); it != m_editors.end();) {
        if (!columns.contains(const_cast<GridColumn*>(it.key()))) {
            delete it.value();
            it = m_editors.erase(it);
        } else {
            ++it;
        }
    }
    for (GridColumn* column : columns) {
        // An editor that exists keeps its text, and its signals are not connected a second time.
        if (m_editors.contains(column)) continue;
        auto* edit = new FilterCellEditor(this);
        edit->setObjectName(QStringLiteral("FilterRowEditor_") + column->objectName());
        edit->setFrame(false);
        edit->installEventFilter(this);
        // textEdited comes from user input only, so setText() and clearTexts() do not come back
        // through this handler.
        connect(edit, &QLineEdit::textEdited, this, ui::guarded([this, column](const QString& t) {
                    updateInfo();
                    emit textEdited(column, t);
                }));
        connect(edit, &QLineEdit::returnPressed, this,
                ui::guarded([this, column] { emit returnPressed(column); }));
        m_editors.insert(column, edit);
    }
    updateInfo();
}

void GridFilterRow::placeEditor(GridColumn* column, const QRect& rect, const QString& caption)
{
    QLineEdit* edit = m_editors.value(column);
    if (!edit) return;
    edit->setGeometry(rect);
    edit->setVisible(!rect.isEmpty());
    edit->setAccessibleName(caption);
}

QLineEdit* GridFilterRow::editor(const GridColumn* column) const
{
    return m_editors.value(column);
}

QString GridFilterRow::text(const GridColumn* column) const
{
    const QLineEdit* edit = m_editors.value(column);
    return edit ? edit->text() : QString();
}

void GridFilterRow::setText(const GridColumn* column, const QString& text)
{
    if (QLineEdit* edit = m_editors.value(column)) edit->setText(text);
    updateInfo();
}

void GridFilterRow::clearTexts()
{
    for (QLineEdit* edit : std::as_const(m_editors)) {
        edit->clear();
        // The invalid mark goes with the text it belonged to; setText() leaves the mark as it is.
        edit->setStyleSheet({});
    }
    updateInfo();
}

void GridFilterRow::setInvalid(const GridColumn* column, bool invalid)
{
    if (QLineEdit* edit = m_editors.value(column))
        edit->setStyleSheet(invalid ? QStringLiteral("color: red") : QString());
}

GridColumn* GridFilterRow::columnOf(QObject* editor) const
{
    for (auto it = m_editors.begin(); it != m_editors.end(); ++it)
        if (it.value() == editor) return const_cast<GridColumn*>(it.key());
    return nullptr;
}

bool GridFilterRow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        bool handled = false;
        GridColumn* column = columnOf(watched);
        // handled lives on this stack frame, so a handler must set it before the emit returns.
        // When runGuarded() returns false the key is consumed and does not reach the editor.
        if (column &&
            !ui::runGuarded([&] { emit keyPressed(column, static_cast<QKeyEvent*>(event), &handled); }))
            return true;
        if (handled) return true;
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Qt moves the focus before it sends these events, so hasFocus() already gives the new
        // state.
        updateInfo();
        if (event->type() == QEvent::FocusIn)
            if (GridColumn* column = columnOf(watched)) emit editorFocused(column);
    }
    return QWidget::eventFilter(watched, event);
}

void GridFilterRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateInfo();
}

void GridFilterRow::updateInfo()
{
    // With no editors at all the row counts as empty and unfocused, so the info text shows.
    bool empty = true, focused = false;
    for (QLineEdit* edit : std::as_const(m_editors)) {
        empty = empty && edit->text().isEmpty();
        focused = focused || edit->hasFocus();
    }
    m_info->setGeometry(rect());
    m_info->setVisible(empty && !focused && !m_infoText.isEmpty());
    // Editors created after the label are stacked above it, so it is raised again each time.
    m_info->raise();
}

} // namespace grid
