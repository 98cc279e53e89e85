#pragma once

#include <QString>
#include <QVariant>

namespace report {

// Kinds of data-set fields, as far as the report needs them (numeric
// formatting, date formatting, pictures).
enum class FieldKind
{
    Unknown,
    String,
    Memo,
    Boolean,
    SmallInt,
    Integer,
    Word,
    LargeInt,
    AutoInc,
    Float,
    Currency,
    BCD,
    Date,
    Time,
    DateTime,
    Blob,
};

bool isNumericFieldKind(FieldKind kind);
bool isFloatFieldKind(FieldKind kind); // Float, Currency, BCD
bool isDateTimeFieldKind(FieldKind kind);

// What the engine reads its data through. The engine walks the rows in order
// with setCurrentRow (so a data set that feeds details can move them along)
// and reads the fields of the current row.
class DataSet
{
public:
    virtual ~DataSet() = default;

    virtual int rowCount() const = 0;
    // 0 <= row < rowCount().
    virtual void setCurrentRow(int row) = 0;
    virtual int currentRow() const = 0;

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;
    virtual FieldKind fieldKind(int index) const = 0;
    // Value of a field of the current row; a null QVariant for NULL.
    virtual QVariant value(int index) const = 0;

    // Index of a field by name (case-insensitive), -1 when there is none.
    virtual int fieldIndex(const QString& name) const;
};

} // namespace report
