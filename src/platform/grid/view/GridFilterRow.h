#pragma once

#include "platform/grid/columns/EditorSettings.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace grid {

class GridColumn;

// The filter row: one line editor per visible column, placed under its
// header section, and the info text shown across the row while every editor
// is empty and none has the focus. It holds texts only; the view turns them
// into criteria.
class GridFilterRow : public QWidget
{
    Q_OBJECT

public:
    explicit GridFilterRow(QWidget* parent = nullptr);

    const QString& infoText() const { return m_infoText; }
    void setInfoText(const QString& text);

    // Creates the editors of the columns (keeping their texts), drops the rest.
    void setColumns(const QList<GridColumn*>& columns);
    // Places a column's editor, announced by Caption (its column's header);
    // an empty rectangle hides it.
    void placeEditor(GridColumn* column, const QRect& rect, const QString& caption);
    QLineEdit* editor(const GridColumn* column) const;
    QString text(const GridColumn* column) const;
    // Sets the text without raising textEdited.
    void setText(const GridColumn* column, const QString& text);
    void clearTexts();
    // Marks an editor whose text does not convert.
    void setInvalid(const GridColumn* column, bool invalid);
    // The column of an editor of the row; null for another widget.
    GridColumn* columnOf(QObject* editor) const;

signals:
    void textEdited(grid::GridColumn* column, const QString& text);
    void returnPressed(grid::GridColumn* column);
    // A key typed into an editor; a handler sets *handled to consume it.
    void keyPressed(grid::GridColumn* column, QKeyEvent* event, bool* handled);
    void editorFocused(grid::GridColumn* column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateInfo();

    QString m_infoText;
    QLabel* m_info;
    QHash<const GridColumn*, QLineEdit*> m_editors;
};

} // namespace grid
