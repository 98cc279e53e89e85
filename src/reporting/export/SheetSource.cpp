/*
 * Presents a data set's visible fields as sheet columns; it keeps a reference, not a copy, so the
 * data set must outlive it.
 */
#include "reporting/export/SheetSource.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"

DatasetSheetSource::DatasetSheetSource(const db::Dataset& DataSet) : m_dataSet(DataSet)
{
    // If field 1 of fields 0 to 2 is hidden, m_columns holds 0 and 2, and sheet column 1 reads
    // field 2. Later visibility changes are not picked up.
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        if (DataSet.field(i).isVisible()) m_columns.append(i);
    }
}

QString DatasetSheetSource::caption(int Column) const
{
    return m_dataSet.field(m_columns.at(Column)).displayLabel();
}

int DatasetSheetSource::rowCount() const
{
    return m_dataSet.isActive() ? m_dataSet.recordCount() : 0;
}

QVariant DatasetSheetSource::value(int Row, int Column) const
{
    return m_dataSet.value(Row, m_columns.at(Column));
}
