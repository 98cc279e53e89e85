/*
 * Lets the report engine walk a db::Dataset it does not own. Engine rows count from 0 and dataset
 * records from 1, so row 0 is record 1. Moving a row moves the dataset's own cursor, and value
 * reads whichever record is current.
 */
#include "reporting/MasterDataSet.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

MasterDataSet::MasterDataSet(db::Dataset* DataSet) : m_dataset(DataSet) {}

int MasterDataSet::rowCount() const
{
    return m_dataset->isActive() ? m_dataset->recordCount() : 0;
}

void MasterDataSet::setCurrentRow(int row)
{
    m_dataset->setRecNo(row + 1);
}

int MasterDataSet::currentRow() const
{
    return m_dataset->recNo() - 1;
}

int MasterDataSet::fieldCount() const
{
    return m_dataset->fieldCount();
}

QString MasterDataSet::fieldName(int index) const
{
    return m_dataset->field(index).name();
}

report::FieldKind MasterDataSet::fieldKind(int index) const
{
    // The list expands into one case per kind, pairing enumerators of the same name; a value
    // outside it ends as Unknown.
    switch (m_dataset->field(index).kind()) {
#define FIELD_KIND(Name, ValueType, Description)                                                             \
    case db::FieldKind::Name:                                                                                \
        return report::FieldKind::Name;
#include "platform/db/FieldKinds.def"
    }
    return report::FieldKind::Unknown;
}

QVariant MasterDataSet::value(int index) const
{
    return m_dataset->value(index);
}
