/*
 * Keeps the rows as value lists in field order, with m_current as the cursor that value() reads
 * through.
 */
#include "platform/report/data/MemoryDataSet.h"

#include "platform/report/ReportError.h"

namespace report {

void MemoryDataSet::addField(const QString& name, FieldKind kind)
{
    m_fields.append({name, kind});
}

void MemoryDataSet::addRow(const QVariantList& values)
{
    // A row is checked only against the fields declared so far, so declare them all before the
    // first row.
    if (values.size() != m_fields.size())
        throw ReportError(
            QStringLiteral("Row has %1 values for %2 fields").arg(values.size()).arg(m_fields.size()));
    m_rows.append(values);
}

// The fields stay declared; the cursor returns to the first row for the next filling.
void MemoryDataSet::clearRows()
{
    m_rows.clear();
    m_current = 0;
}

QVariant MemoryDataSet::value(int index) const
{
    // Covers an empty set, where row 0 is already out of range. The field index is not checked and
    // must be valid.
    if (m_current < 0 || m_current >= m_rows.size()) return {};
    return m_rows.at(m_current).at(index);
}

} // namespace report
