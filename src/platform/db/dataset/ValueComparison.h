#pragma once

#include "platform/db/dataset/FieldKind.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// Reading field values and search values for comparing them: the one
// comparison of the local filter, Locate and the grid's filters.
namespace db::comparison {

enum class Domain
{
    Number, // integers, decimals and booleans (true is 1)
    Moment, // dates, times and date-times
    Text,
};

Domain domainOf(FieldKind kind);

// The type id of a stored value, UnknownType for a null one: what typeId()
// and isNull() tell of the values datasets hold (never pointers), read in
// place (both are calls into Qt, a cost on every row a filter or a group reads).
inline int storedTypeId(const QVariant& value)
{
    const QVariant::DataPtr& d = value.data_ptr();
    return d.is_null ? int(QMetaType::UnknownType) : d.typeId();
}

// A stored integer or double read in place; nothing for any other value,
// nulls included.
inline std::optional<double> storedNumber(const QVariant& value)
{
    switch (storedTypeId(value)) {
    case QMetaType::Double:
        return *static_cast<const double*>(value.constData());
    case QMetaType::Int:
        return *static_cast<const int*>(value.constData());
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong*>(value.constData()));
    default:
        return std::nullopt;
    }
}

// The same stored value: nulls equal nulls only.
inline bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.isNull() == b.isNull() && (a.isNull() || a == b);
}

// The value read in the domain: a qlonglong or double for numbers, a QDateTime
// (UTC spec, wall-clock time; a bare time lies on 1899-12-30) for moments, a
// QString for texts. A null QVariant when the value is null or cannot be read.
QVariant convert(const QVariant& value, Domain domain);

// Three-way comparison of two values converted to the same domain.
int compare(const QVariant& a, const QVariant& b, Domain domain, bool caseInsensitive);

// Texts: case-sensitive ordering puts 'a' before 'B' and breaks ties by code.
int compareTexts(const QString& a, const QString& b, bool caseInsensitive);
bool startsWith(const QString& text, const QString& prefix, bool caseInsensitive);
// SQL LIKE: % any run of characters, _ one character.
bool likeMatches(const QString& text, const QString& pattern, bool caseInsensitive);

} // namespace db::comparison
