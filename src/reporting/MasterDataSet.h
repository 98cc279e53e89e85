#pragma once

#include "platform/report/data/DataSet.h"

namespace db {
class Dataset;
}

// TODO: MasterDataSet — the shared adapter of the report definitions lands
// here; until then the least adapter the report hosts need: a db::Dataset
// seen by the report engine, moving the dataset's cursor with the rows.
class MasterDataSet : public report::DataSet
{
public:
    explicit MasterDataSet(db::Dataset* DataSet);

    db::Dataset* dataset() const { return m_dataset; }

    int rowCount() const override;
    void setCurrentRow(int row) override;
    int currentRow() const override;
    int fieldCount() const override;
    QString fieldName(int index) const override;
    report::FieldKind fieldKind(int index) const override;
    QVariant value(int index) const override;

private:
    db::Dataset* m_dataset;
};
