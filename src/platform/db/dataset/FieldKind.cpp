#include "platform/db/dataset/FieldKind.h"
#include "platform/db/dataset/FieldKindSet.h"

#include <QDateTime>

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

bool isIntegerKind(FieldKind kind)
{
    return IntegerKinds.contains(kind);
}

bool isFloatKind(FieldKind kind)
{
    return FloatKinds.contains(kind);
}

bool isTextKind(FieldKind kind)
{
    return TextKinds.contains(kind);
}

} // namespace db
