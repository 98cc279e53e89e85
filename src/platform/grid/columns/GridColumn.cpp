/*
 * Stores a column's settings and reports real changes only. Each setter here goes through assign,
 * which tells whether the value differed, and then emits changed(); sorting and grouping emit
 * their own signal first. Setting an equal value emits nothing, so a listener that writes the same
 * value back does not start a loop.
 */
#include "platform/grid/columns/GridColumn.h"

#include "platform/db/dataset/Field.h"

namespace grid {

namespace {

template <class T> bool assign(T& member, const T& value)
{
    if (member == value) return false;
    member = value;
    return true;
}

} // namespace

GridColumn::GridColumn(QObject* parent) : QObject(parent) {}

void GridColumn::setFieldName(const QString& name)
{
    if (assign(m_fieldName, name)) touch();
}

void GridColumn::setCaption(const QString& caption)
{
    if (assign(m_caption, caption)) touch();
}

void GridColumn::setWidth(int width)
{
    // Set before the comparison, so a width equal to the default 64 still counts as stored.
    m_widthStored = true;
    if (assign(m_width, qMax(0, width))) touch();
}

void GridColumn::setVisible(bool visible)
{
    if (assign(m_visible, visible)) touch();
}

void GridColumn::setBand(int band)
{
    if (assign(m_band, qMax(0, band))) touch();
}

void GridColumn::setSorting(SortOrder order, int sortIndex)
{
    // Keeps the rule that an unsorted column has index -1, whatever the caller passed.
    if (order == SortOrder::None) sortIndex = -1;
    // Both run before the test; joined in one || the second would be skipped whenever the order
    // had changed.
    const bool a = assign(m_sortOrder, order);
    const bool b = assign(m_sortIndex, sortIndex);
    if (a || b) {
        emit sortingChanged();
        touch();
    }
}

void GridColumn::setGroupIndex(int index)
{
    if (assign(m_groupIndex, index < 0 ? -1 : index)) {
        emit groupingChanged();
        touch();
    }
}

void GridColumn::setHeaderHint(const QString& hint)
{
    if (assign(m_headerHint, hint)) touch();
}

void GridColumn::setAlignment(ColumnAlignment alignment)
{
    // Alignment and display format live in m_editor, so a later setEditor replaces them too.
    if (assign(m_editor.alignment, alignment)) touch();
}

void GridColumn::setDisplayFormat(const QString& format)
{
    if (assign(m_editor.displayFormat, format)) touch();
}

void GridColumn::setContentStyle(const GridStyle& style)
{
    if (assign(m_contentStyle, style)) touch();
}

void GridColumn::setHeaderStyle(const GridStyle& style)
{
    if (assign(m_headerStyle, style)) touch();
}

void GridColumn::setEditor(const EditorSettings& editor)
{
    if (assign(m_editor, editor)) touch();
}

void GridColumn::setSummary(SummaryPosition position, const SummarySetting& summary)
{
    // at() throws for a position outside the array.
    if (assign(m_summaries.at(size_t(position)), summary)) touch();
}

QString shownCaption(const GridColumn& Column, const db::Field* Field)
{
    if (!Column.caption().isEmpty()) return Column.caption();
    return Field ? Field->displayLabel() : Column.fieldName();
}

} // namespace grid
