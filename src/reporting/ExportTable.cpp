/*
 * Presents a dataset's visible fields as export columns. Visibility is read once, at construction,
 * and the dataset is held by reference, so it must outlive the table.
 */
#include "reporting/ExportTable.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

TDataSetExportTable::TDataSetExportTable(const db::Dataset& DataSet) : FDataSet(DataSet)
{
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        if (DataSet.field(i).isVisible()) FColumns.append(i);
    }
}

QString TDataSetExportTable::caption(int Column) const
{
    return FDataSet.field(FColumns.at(Column)).displayLabel();
}

int TDataSetExportTable::rowCount() const
{
    // An inactive dataset counts as having no rows.
    return FDataSet.isActive() ? FDataSet.recordCount() : 0;
}

QVariant TDataSetExportTable::value(int Row, int Column) const
{
    return FDataSet.value(Row, FColumns.at(Column));
}
