#pragma once

#include "platform/soap/client/Remotable.h"
#include "platform/soap/contract/Descriptors.h"
#include "platform/soap/values/XmlData.h"
#include "platform/soap/values/XsDate.h"
#include "platform/soap/values/XsDateTime.h"
#include "platform/soap/values/XsDecimal.h"
#include "platform/soap/values/XsDuration.h"
#include "platform/soap/values/XsTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <type_traits>
#include <vector>

namespace soap {

// How a member of a declared type is held. Classes of a contract and the
// value objects (date-times, decimals, raw XML) are owned through unique_ptr;
// everything else is held by value. A contract declares its classes' tag next
// to their forward declarations, so members may name classes defined later.
struct ObjectTag
{
};
ObjectTag soapStorageTag(XsLexicalValue*);
ObjectTag soapStorageTag(XmlData*);

// A named simple type of a contract (a type registered under its own XML name,
// held as its base type) declares this tag next to its declaration.
template <class Base> struct SimpleOf
{
    using base = Base;
};

// The C++ type that holds a value: the base of a named simple type, else the type.
template <class T> struct HeldOf
{
    using type = T;
};
template <class T>
requires requires
{
    typename decltype(soapStorageTag(static_cast<T*>(nullptr)))::base;
}
struct HeldOf<T>
{
    using type = typename decltype(soapStorageTag(static_cast<T*>(nullptr)))::base;
};
template <class T> using Held = typename HeldOf<T>::type;

template <class T, class = void> struct StorageOf
{
    using type = T;
};
template <class T>
struct StorageOf<
    T, std::enable_if_t<std::is_same_v<decltype(soapStorageTag(static_cast<T*>(nullptr))), ObjectTag>>>
{
    using type = std::unique_ptr<T>;
};
template <class T> using Storage = typename StorageOf<Held<T>>::type;

template <class T> constexpr bool isOwnedObject = !std::is_same_v<Storage<T>, Held<T>>;

// Array types of a contract derive from one of these.
template <class Item> struct ObjectArray : std::vector<std::unique_ptr<Item>>
{
};
template <class Item> struct ValueArray : QList<Item>
{
};
template <class Item>
using ArrayBase = std::conditional_t<isOwnedObject<Item>, ObjectArray<Held<Item>>, ValueArray<Held<Item>>>;

// Descriptor of a built-in value type (declared here, defined with the runtime).
template <class T> const TypeInfo& builtinType();
template <> const TypeInfo& builtinType<QString>();
template <> const TypeInfo& builtinType<qint32>();
template <> const TypeInfo& builtinType<qint64>();
template <> const TypeInfo& builtinType<qint16>();
template <> const TypeInfo& builtinType<quint8>();
template <> const TypeInfo& builtinType<double>();
template <> const TypeInfo& builtinType<bool>();
template <> const TypeInfo& builtinType<XsDateTime>();
template <> const TypeInfo& builtinType<XsDate>();
template <> const TypeInfo& builtinType<XsTime>();
template <> const TypeInfo& builtinType<XsDuration>();
template <> const TypeInfo& builtinType<XsDecimal>();
template <> const TypeInfo& builtinType<QByteArray>();
template <> const TypeInfo& builtinType<QVariant>();
template <> const TypeInfo& builtinType<XmlData>();

template <class T>
concept ContractType = requires
{
    T::soapType();
};

// Descriptor of a binding class derived from one of the lexical value classes
// (a date-time class with its own conversions): it travels as its base type.
template <class T> const TypeInfo& derivedLexicalType()
{
    static_assert(std::is_base_of_v<XsLexicalValue, T>);
    constexpr TypeKind kind = std::is_base_of_v<XsDateTime, T>   ? TypeKind::DateTime
                              : std::is_base_of_v<XsDate, T>     ? TypeKind::Date
                              : std::is_base_of_v<XsTime, T>     ? TypeKind::Time
                              : std::is_base_of_v<XsDuration, T> ? TypeKind::Duration
                                                                 : TypeKind::Decimal;
    static const TypeInfo info{
        kind,
        T().xsdName(),
        {[](const void* p) { return !*static_cast<const std::unique_ptr<T>*>(p); },
         [](const void* p) { return (*static_cast<const std::unique_ptr<T>*>(p))->text(); },
         [](void* p, const QString& s) {
             auto v = std::make_unique<T>();
             v->setText(s);
             *static_cast<std::unique_ptr<T>*>(p) = std::move(v);
         }}};
    return info;
}

template <class T>
constexpr bool isBuiltinLexical =
    std::is_same_v<T, XsDateTime> || std::is_same_v<T, XsDate> || std::is_same_v<T, XsTime> ||
    std::is_same_v<T, XsDuration> || std::is_same_v<T, XsDecimal>;

// Descriptor of any type a contract can name.
template <class T> const TypeInfo& typeOf()
{
    if constexpr (ContractType<T>)
        return T::soapType();
    else if constexpr (std::is_enum_v<T>)
        return soapEnumType(static_cast<T*>(nullptr));
    else if constexpr (std::is_base_of_v<XsLexicalValue, T> && !isBuiltinLexical<T>)
        return derivedLexicalType<T>();
    else
        return builtinType<T>();
}

// Descriptor of a named simple type: the kind and conversions of its base,
// its own name, and the base it stands for. Its registration names only it.
template <class Self, class Base> const TypeInfo& namedSimpleType(const char* name)
{
    static_assert(!ContractType<Base> && !std::is_enum_v<Base> && !std::is_same_v<Base, XmlData>,
                  "a named simple type stands on a simple type");
    static const TypeInfo info{typeOf<Base>().kind, name, typeOf<Base>().scalar, {}, nullptr, {}, {}, {},
                               &typeOf<Base>};
    return info;
}

// Parameter passing: objects by pointer (the caller keeps them), in-out values by
// reference, other values by const reference.
template <class T> struct InOut
{
};
template <class T> struct ParamOf
{
    using type = std::conditional_t<isOwnedObject<T>, const Held<T>*, const Held<T>&>;
    using value = T;
    static constexpr bool inOut = false;
};
template <class T> struct ParamOf<InOut<T>>
{
    using type = Storage<T>&;
    using value = T;
    static constexpr bool inOut = true;
};

// Result of an operation: owned objects by unique_ptr, others by value.
template <class T> using ResultOf = Storage<T>;

// Descriptor of a contract class's base: null for the runtime's own bases.
template <class Base> constexpr TypeGetter baseTypeGetter()
{
    if constexpr (ContractType<Base>)
        return &Base::soapType;
    else
        return nullptr;
}

// Typed operations on owned objects and arrays, used by generated descriptors.
template <class T> ObjectOps objectOps()
{
    return {[](const void* p) -> Remotable* { return static_cast<const std::unique_ptr<T>*>(p)->get(); },
            [](void* p, std::unique_ptr<Remotable> o) {
                static_cast<std::unique_ptr<T>*>(p)->reset(static_cast<T*>(o.release()));
            }};
}

template <class A> ArrayOps arrayOps(TypeGetter item)
{
    using Slot = typename A::value_type;
    return {item, [](const void* p) -> std::size_t { return std::size_t(static_cast<const A*>(p)->size()); },
            [](const void* p, std::size_t i) -> const void* { return &(*static_cast<const A*>(p))[i]; },
            [](void* p) -> void* {
                auto* a = static_cast<A*>(p);
                a->push_back(Slot{});
                return &a->back();
            },
            [](void* p) { static_cast<A*>(p)->clear(); }};
}

template <class E> EnumOps enumOps(const EnumValueInfo* values, std::size_t count)
{
    return {[](const void* p) { return int(*static_cast<const E*>(p)); },
            [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); }, values, count};
}

} // namespace soap
