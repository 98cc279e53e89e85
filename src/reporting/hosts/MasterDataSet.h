#pragma once

#include "platform/report/data/DataSet.h"

#include <QString>

namespace db {
class Dataset;
enum class FieldKind;
} // namespace db

// The report engine's view of a database dataset: the engine walks the
// dataset's visible records and reads its fields. Moving the report's row
// moves the dataset's cursor, so details bound to it follow. The dataset is
// not owned; a closed dataset (or none) reads as empty. Reports bind it under
// the name "MasterDataSet" (masterDataSetName).
class MasterDataSet : public report::DataSet
{
public:
    explicit MasterDataSet(db::Dataset* dataSet = nullptr) : m_dataSet(dataSet) {}

    static QString masterDataSetName() { return QStringLiteral("MasterDataSet"); }

    db::Dataset* dataSet() const { return m_dataSet; }
    void setDataSet(db::Dataset* dataSet) { m_dataSet = dataSet; }

    int rowCount() const override;
    void setCurrentRow(int row) override;
    int currentRow() const override;
    int fieldCount() const override;
    QString fieldName(int index) const override;
    report::FieldKind fieldKind(int index) const override;
    QVariant value(int index) const override;

    static report::FieldKind reportFieldKind(db::FieldKind kind);

private:
    bool readable() const;

    db::Dataset* m_dataSet = nullptr;
};
