/*
 * Answers questions about a field kind: its name, the type of its values, its integer range and
 * the groups it belongs to. The switches for name and type are generated by including
 * FieldKinds.def under a local FIELD_KIND macro, so a kind added there gets its cases without an
 * edit here. The range and the exact decimals list their kinds by hand.
 */
#include "platform/db/dataset/FieldKind.h"
#include "platform/db/dataset/FieldKindSet.h"

#include <QDateTime>
#include <limits>

namespace db {

QString fieldKindName(FieldKind kind)
{
    switch (kind) {
#define FIELD_KIND(Name, ValueType, Description)                                                             \
    case FieldKind::Name:                                                                                    \
        return QStringLiteral(#Name);
#include "platform/db/dataset/FieldKinds.def"
    }
    return {};
}

QMetaType fieldKindMetaType(FieldKind kind)
{
    switch (kind) {
#define FIELD_KIND(Name, ValueType, Description)                                                             \
    case FieldKind::Name:                                                                                    \
        return QMetaType::fromType<ValueType>();
#include "platform/db/dataset/FieldKinds.def"
    }
    return {};
}

IntegerRange integerRange(FieldKind kind)
{
    switch (kind) {
    case FieldKind::SmallInt:
        return {-32768, 32767};
    case FieldKind::Word:
        return {0, 255};
    case FieldKind::Integer:
        return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // AutoInc and LargeInt end here, and so do kinds that hold no integers, so a 64-bit range does
    // not tell that the kind is an integer one.
    default:
        return {std::numeric_limits<qlonglong>::min(), std::numeric_limits<qlonglong>::max()};
    }
}

bool isIntegerKind(FieldKind kind)
{
    return IntegerKinds.contains(kind);
}

bool isFloatKind(FieldKind kind)
{
    return FloatKinds.contains(kind);
}

bool isExactDecimalKind(FieldKind kind)
{
    return kind == FieldKind::Currency || kind == FieldKind::BCD;
}

bool isTextKind(FieldKind kind)
{
    return TextKinds.contains(kind);
}

} // namespace db
