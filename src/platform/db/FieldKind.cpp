/*
 * Answers questions about field kinds: their name, their value type and the group they belong to.
 * The name and the type come from switches generated out of FieldKinds.def, while the groups are
 * listed by hand.
 */
#include "platform/db/FieldKind.h"

#include <QDateTime>

namespace db {

QString fieldKindName(FieldKind kind)
{
    switch (kind) {
// The macro gets another body in fieldKindMetaType(), so FieldKinds.def has to undefine it at its
// end.
#define FIELD_KIND(Name, ValueType, Description)                                                             \
    case FieldKind::Name:                                                                                    \
        return QStringLiteral(#Name);
#include "platform/db/FieldKinds.def"
    }
    return {};
}

QMetaType fieldKindMetaType(FieldKind kind)
{
    switch (kind) {
#define FIELD_KIND(Name, ValueType, Description)                                                             \
    case FieldKind::Name:                                                                                    \
        return QMetaType::fromType<ValueType>();
#include "platform/db/FieldKinds.def"
    }
    // Reached only by a value outside the list; the result is an invalid QMetaType.
    return {};
}

bool isIntegerKind(FieldKind kind)
{
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt:
        return true;
    // A kind not listed above counts as no integer, so a new integer kind must be added by hand.
    default:
        return false;
    }
}

bool isFloatKind(FieldKind kind)
{
    return kind == FieldKind::Float || kind == FieldKind::Currency || kind == FieldKind::BCD;
}

bool isTextKind(FieldKind kind)
{
    return kind == FieldKind::String || kind == FieldKind::Memo || kind == FieldKind::Unknown;
}

} // namespace db
