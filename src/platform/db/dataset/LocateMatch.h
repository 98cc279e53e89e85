#pragma once

#include "platform/db/dataset/FieldKind.h"

#include <QFlags>
#include <QVariant>

namespace db {

enum class LocateOption
{
    CaseInsensitive = 0x1, // texts compare with Turkish case folding
    PartialKey = 0x2,      // a text matches when it starts with the wanted text
};
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

// Whether a field value of the given kind is the one a search asks for.
// Numbers compare numerically, dates and times as points in time, booleans as
// truth values, everything else as text. A null wanted value matches a null
// value only; a wanted value that cannot be read as the field's kind matches
// nothing.
bool locateMatches(const QVariant& value, const QVariant& wanted, FieldKind kind, LocateOptions options);

} // namespace db
