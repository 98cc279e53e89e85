#pragma once

#include "platform/db/backends/ResultSet.h"
#include "platform/db/dataset/NullValue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace db {

class Dataset;

// Horizontal alignment of a field's text in grids and exports.
enum class FieldAlignment
{
    Default, // numbers right, everything else left
    Left,
    Right,
    Center
};

// A lookup field shows, for the key fields of its own record, the result
// field of the lookup dataset's record whose key fields hold the same values.
struct LookupDefinition
{
    QStringList keyFields;       // fields of this dataset
    Dataset* dataset = nullptr;  // the lookup dataset (not owned)
    QStringList lookupKeyFields; // fields of the lookup dataset, one per key field
    QString resultField;         // field of the lookup dataset
};

// Computes a calculated field's value for a visible row of its dataset.
using FieldCalculation = std::function<QVariant(const Dataset& dataset, int row)>;

// A typed column of a dataset; reads and, while the dataset edits, writes
// the value of the dataset's current record. Its settings (required,
// read-only, default expression, tag, onChange) survive a close and open of
// the dataset as long as the column keeps its name.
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

    // Valid until the cursor moves, the value changes or the dataset closes.
    const QVariant& value() const;
    bool isNull() const { return isNullValue(value()); }
    const QVariant& newValue() const { return value(); }
    // The value before this edit (null for an inserted record); under cached
    // updates the value read from the database.
    const QVariant& oldValue() const;

    // Writes, only while the dataset edits or inserts (else DbError); a
    // read-only field throws. The value is converted to the field's kind (a
    // value that does not convert is a DbError naming the field).
    void setValue(const QVariant& value);
    void setAsString(const QString& value);
    void setAsInteger(qlonglong value);
    void setAsFloat(double value);
    void setAsBoolean(bool value);
    void setAsDateTime(const QDateTime& value);
    // Sets NULL.
    void clear();
    // Called after a value was set.
    std::function<void(Field&)> onChange;

    // Checked at post: a NULL value is a DbError naming the field.
    bool isRequired() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Applied to a new record: a quoted or plain text, a number,
    // "GETDATE()"/"getdate" (now) or "NEWID()" (a new GUID); an expression
    // that is none of these leaves the field NULL.
    const QString& defaultExpression() const { return m_defaultExpression; }
    void setDefaultExpression(const QString& expression) { m_defaultExpression = expression; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // The caption a grid or an export shows; the field name when none was set.
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_info.name : m_displayLabel; }
    void setDisplayLabel(const QString& label) { m_displayLabel = label; }
    // Hidden fields stay in the dataset but are left out of grids and exports.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Display format: FormatFloat for numbers, FormatDateTime for dates and
    // times; empty gives the plain display text.
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    FieldAlignment alignment() const { return m_alignment; }
    void setAlignment(FieldAlignment alignment) { m_alignment = alignment; }
    // Default resolved by kind: numbers right, everything else left.
    FieldAlignment effectiveAlignment() const;

    // A calculated field takes its value from the calculation, never from the
    // stored column (a placeholder column of the command text, e.g. "NULL AS X").
    bool isCalculated() const { return bool(m_calculation); }
    void setCalculation(FieldCalculation calculation) { m_calculation = std::move(calculation); }
    // A lookup field shows the lookup dataset's result field (see LookupDefinition).
    bool isLookup() const { return m_lookup.has_value(); }
    void setLookup(const LookupDefinition& lookup) { m_lookup = lookup; }
    void clearLookup() { m_lookup.reset(); }
    const LookupDefinition* lookup() const { return m_lookup ? &*m_lookup : nullptr; }
    // Neither lookup nor calculated: the value comes from the command text.
    bool isDataField() const { return !isCalculated() && !isLookup(); }

    // The value a view shows for a visible row without moving the cursor: the
    // stored value, the lookup result (null when no lookup record matches or
    // the lookup dataset is closed) or the calculated value.
    QVariant valueAt(int row) const;
    // valueAt(row) as text, through the display format when one is set.
    QString displayTextAt(int row) const;
    // A value of this field's kind as the grid shows it.
    QString formatValue(const QVariant& value) const;
    // Memo and blob kinds.
    bool isBlob() const;

    // Conversions as Delphi's AsString and friends: null gives "", 0, false, an invalid date.
    QString asString() const;
    // asString of oldValue().
    QString oldAsString() const;
    int asInteger() const;
    qlonglong asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QDate asDate() const;
    // The text a grid shows: dates dd.mm.yyyy, decimals with ",", booleans True/False.
    QString displayText() const;

    // A value converted to the field's kind (DbError naming the field when it
    // does not convert); an empty text gives NULL for kinds other than texts.
    QVariant converted(const QVariant& value) const;
    // The value of the default expression; null when there is none or it is not known.
    QVariant defaultValue() const;

private:
    friend class Dataset;
    // A reopened dataset keeps the field object of a column with the same name.
    void rebind(const ColumnInfo& info, int index)
    {
        m_info = info;
        m_index = index;
    }

    Dataset* m_dataset;
    ColumnInfo m_info;
    int m_index;
    bool m_required = false;
    bool m_readOnly = false;
    QString m_defaultExpression;
    int m_tag = 0;
    QString m_displayLabel;
    bool m_visible = true;
    QString m_displayFormat;
    FieldAlignment m_alignment = FieldAlignment::Default;
    FieldCalculation m_calculation;
    std::optional<LookupDefinition> m_lookup;
};

} // namespace db
