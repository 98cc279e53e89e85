#pragma once

#include "platform/grid/columns/EditorSettings.h"
#include "platform/grid/columns/GridStyle.h"
#include "platform/grid/columns/Summary.h"

#include <QObject>
#include <QString>
#include <array>

namespace db {
class Field;
}

namespace grid {

enum class SortOrder
{
    None = 0,
    Ascending = 1,
    Descending = 2
};

// One column of a grid view: which field it shows and how. Holds no widget
// and no values; the view and its model read it. The component name
// (objectName) is unique in the view; its position among the view's columns
// is index(). Every change of a setting emits changed().
class GridColumn : public QObject
{
    Q_OBJECT

public:
    explicit GridColumn(QObject* parent = nullptr);

    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);
    // The grid's internal id, unique in its view; stored, never read back.
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    // Empty: the field's display label.
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // Position among the view's columns; -1 outside a view.
    int index() const { return m_index; }
    int width() const { return m_width; }
    // A width set here is stored: the view keeps it.
    void setWidth(int width);
    // Whether a width was set (by a design, a layout or the user); without
    // one the view fits the column to its content.
    bool hasStoredWidth() const { return m_widthStored; }
    // The width a view gives a column without a stored width; not stored.
    void setShownWidth(int width) { m_width = qMax(0, width); }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    // The band (header group) the column sits under; 0 the first.
    int band() const { return m_band; }
    void setBand(int band);

    SortOrder sortOrder() const { return m_sortOrder; }
    // Place among the sorted columns, -1 when not sorted.
    int sortIndex() const { return m_sortIndex; }
    void setSorting(SortOrder order, int sortIndex);
    // Grouping level, -1 when not grouped.
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);

    // The header's tool tip (stored designs keep a drop-down's list source here).
    const QString& headerHint() const { return m_headerHint; }
    void setHeaderHint(const QString& hint);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    ColumnAlignment alignment() const { return m_editor.alignment; }
    void setAlignment(ColumnAlignment alignment);
    // Empty: the field's display format.
    const QString& displayFormat() const { return m_editor.displayFormat; }
    void setDisplayFormat(const QString& format);
    const GridStyle& contentStyle() const { return m_contentStyle; }
    void setContentStyle(const GridStyle& style);
    const GridStyle& headerStyle() const { return m_headerStyle; }
    void setHeaderStyle(const GridStyle& style);

    const EditorSettings& editor() const { return m_editor; }
    void setEditor(const EditorSettings& editor);
    EditorKind editorKind() const { return m_editor.kind; }

    const SummarySetting& summary(SummaryPosition position) const { return m_summaries.at(size_t(position)); }
    void setSummary(SummaryPosition position, const SummarySetting& summary);

signals:
    void changed();
    // Sort order or index changed.
    void sortingChanged();
    void groupingChanged();

private:
    friend class GridColumns;
    void touch() { emit changed(); }

    QString m_fieldName;
    int m_id = 0;
    QString m_caption;
    int m_index = -1;
    int m_width = 64;
    bool m_widthStored = false;
    bool m_visible = true;
    int m_band = 0;
    SortOrder m_sortOrder = SortOrder::None;
    int m_sortIndex = -1;
    int m_groupIndex = -1;
    QString m_headerHint;
    int m_tag = 0;
    GridStyle m_contentStyle;
    GridStyle m_headerStyle;
    EditorSettings m_editor;
    std::array<SummarySetting, SummaryPositionCount> m_summaries;
};

// The caption the grid shows for Column: its own, else Field's display
// label, else its field name.
QString shownCaption(const GridColumn& Column, const db::Field* Field);

} // namespace grid
