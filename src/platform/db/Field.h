#pragma once

#include "platform/db/ResultSet.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

class Dataset;

// A typed column of a dataset; reads the value of the dataset's current record.
class Field
{
public:
    Field(Dataset& dataset, const ColumnInfo& info, int index)
        : m_dataset(&dataset), m_info(info), m_index(index)
    {
    }

    const QString& name() const { return m_info.name; }
    FieldKind kind() const { return m_info.kind; }
    int size() const { return m_info.size; }
    int precision() const { return m_info.precision; }
    int scale() const { return m_info.scale; }
    bool isAutoIncrement() const { return m_info.autoIncrement; }
    int index() const { return m_index; }
    const ColumnInfo& info() const { return m_info; }
    Dataset& dataset() const { return *m_dataset; }

    // Valid until the cursor moves or the dataset closes.
    const QVariant& value() const;
    bool isNull() const { return value().isNull(); }

    // Conversions as Delphi's AsString and friends: null gives "", 0, false, an invalid date.
    QString asString() const;
    int asInteger() const;
    qlonglong asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QDate asDate() const;
    // The text a grid shows: dates dd.mm.yyyy, decimals with ",", booleans True/False.
    QString displayText() const;

private:
    Dataset* m_dataset;
    ColumnInfo m_info;
    int m_index;
};

} // namespace db
