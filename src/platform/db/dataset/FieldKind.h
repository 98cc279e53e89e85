#pragma once

#include <QMetaType>
#include <QString>

namespace db {

// Delphi-like kinds of dataset fields.
enum class FieldKind
{
#define FIELD_KIND(Name, ValueType, Description) Name,
#include "platform/db/dataset/FieldKinds.def"
};

// The enumerator's name ("Integer", "DateTime").
QString fieldKindName(FieldKind kind);
// The type a value of the kind is held as in a QVariant.
QMetaType fieldKindMetaType(FieldKind kind);

bool isIntegerKind(FieldKind kind);
bool isFloatKind(FieldKind kind);
bool isTextKind(FieldKind kind);
// Currency and BCD: decimals held exactly, at the field's scale.
bool isExactDecimalKind(FieldKind kind);

// The values an integer kind holds (64 bits for the others).
struct IntegerRange
{
    qlonglong low;
    qlonglong high;
};
IntegerRange integerRange(FieldKind kind);

} // namespace db
