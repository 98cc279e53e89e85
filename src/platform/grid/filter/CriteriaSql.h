#pragma once

#include "platform/db/dataset/FieldKind.h"
#include "platform/grid/filter/FilterCriteria.h"

#include <QHash>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace db {
class Dataset;
class Field;
class SqlDialect;
} // namespace db

namespace grid {

// A filter value that cannot be written as SQL; the message names the column.
struct CriteriaSqlError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// What the list form and the report preview write differently.
struct CriteriaSqlProfile
{
    // Text between an operator and a quoted value: "" gives " (ADI <>'ABC')",
    // " " gives " (ADI <> 'ABC')".
    QString valueSeparator;
    // A text compared by prefix is a national literal (N'ABC%').
    bool nationalLike = false;
    // LIKE items are written " ([F] LIKE N'V%')" instead of the prefix form.
    bool likeAsExpression = false;
    // A single float or currency value is quoted ('12.5'); else it stays bare.
    bool quoteSingleFloat = false;
    // Booleans are bare 0 and 1: " (F <> 0)", " (F = 0)"; else " (F <> 0 )"
    // and " (F ='0')" with the other literals quoted.
    bool bareBooleans = false;
    // Fields whose prefix search becomes a contains search ('%ali%').
    QStringList containsFields;

    // The standard list form; containsSearch puts MADI1 and VNO in containsFields.
    static CriteriaSqlProfile list(bool containsSearch);
    // The report preview in grid mode.
    static CriteriaSqlProfile preview();
};

// What the translator knows of one field.
struct CriteriaSqlField
{
    // A lookup field: rows whose key is among the lookup table's keys whose
    // result field meets the condition.
    struct Lookup
    {
        QStringList keyFields;
        QString table;
        QStringList lookupKeyFields;
        QString resultField;
        db::FieldKind resultKind = db::FieldKind::Unknown;
    };

    db::FieldKind kind = db::FieldKind::Unknown;
    // "HH:MM" on a date field compares the time of day.
    QString displayFormat;
    std::optional<Lookup> lookup;

    static CriteriaSqlField of(const db::Field& field);
};

// Turns a filter-criteria tree into a SQL condition. Every pair of non-empty
// conditions is joined with its list's operator, nested lists stay in
// parentheses, an item that renders nothing adds nothing. Values reach the
// text only as literals of the dialect; field names not known are refused.
class CriteriaSql
{
public:
    CriteriaSql(const db::SqlDialect& dialect, CriteriaSqlProfile profile);

    void setField(const QString& name, const CriteriaSqlField& field);
    // Every field of the dataset.
    void setFields(const db::Dataset& dataset);

    // The condition; empty for inactive or empty criteria. "NOT (...)" for a
    // NOT root. Throws CriteriaSqlError.
    QString condition(const FilterCriteria& criteria) const;
    QString listCondition(const FilterList& list) const;

private:
    QString nodeCondition(const FilterNode& node) const;
    QString itemCondition(const FilterItem& item) const;
    QString lookupCondition(const FilterItem& item, const CriteriaSqlField::Lookup& lookup,
                            const CriteriaSqlField& field) const;
    QString fieldCondition(const FilterItem& item, const QString& column, db::FieldKind kind,
                           const QString& displayFormat) const;
    QString nullCondition(const FilterItem& item, const QString& column) const;
    QString valueListCondition(const FilterItem& item, const QString& column, db::FieldKind kind) const;
    QString listLiteral(const QVariant& value, const FilterItem& item, db::FieldKind kind) const;
    QString booleanCondition(const FilterItem& item, const QString& column) const;
    QString booleanLiteral(bool value) const;
    QString dateCondition(const FilterItem& item, const QString& column, db::FieldKind kind,
                          const QString& displayFormat) const;
    QString floatCondition(const FilterItem& item, const QString& column) const;
    QString textCondition(const FilterItem& item, const QString& column) const;

    QString columnName(const QString& name) const;
    QString dayLiteral(const QVariant& value, const FilterItem& item, db::FieldKind kind) const;
    const CriteriaSqlField& fieldOf(const QString& name) const;

    const db::SqlDialect& m_dialect;
    CriteriaSqlProfile m_profile;
    QHash<QString, CriteriaSqlField> m_fields; // by upper-case name
};

} // namespace grid
