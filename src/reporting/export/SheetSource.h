#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Dataset;
}

// What a spreadsheet export reads: the columns in order with their
// captions, and the rows' typed values (numbers, dates, texts).
class SheetSource
{
public:
    virtual ~SheetSource() = default;
    virtual int columnCount() const = 0;
    virtual QString caption(int Column) const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int Row, int Column) const = 0;
};

// A grid's visible columns and rows; the sheet head also needs the number
// of fields of the grid's data set.
class GridSheetSource : public SheetSource
{
public:
    virtual int dataSetFieldCount() const = 0;
};

// The visible fields of a data set, captions from their display labels.
class DatasetSheetSource : public SheetSource
{
public:
    explicit DatasetSheetSource(const db::Dataset& DataSet);
    int columnCount() const override { return int(m_columns.size()); }
    QString caption(int Column) const override;
    int rowCount() const override;
    QVariant value(int Row, int Column) const override;

private:
    const db::Dataset& m_dataSet;
    QList<int> m_columns; // field indexes
};
