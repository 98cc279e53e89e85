#pragma once

#include <QVariant>

namespace db {

// What QVariant::isNull() answers, without a call into Qt: for the paths every
// value of a posted or fetched row passes. Null is a variant that holds
// nothing, one without a type, or a null pointer.
inline bool isNullValue(const QVariant& value)
{
    const QVariant::Private& d = value.data_ptr();
    if (d.is_null) return true;
    const QtPrivate::QMetaTypeInterface* type = d.typeInterface();
    if (!type) return true;
    return (QMetaType(type).flags() & QMetaType::IsPointer) && !*static_cast<void* const*>(d.storage());
}

} // namespace db
