#pragma once

#include "platform/soap/RemoteException.h"
#include "platform/soap/contract/DescriptorBuilding.h"
#include "platform/soap/message/SoapHeader.h"
#include "platform/soap/values/TypeTraits.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace soap::contract {

// The type words of the contract tables, as the service contracts name them.
// Words that are C++ keywords or clash with the C library carry a trailing underscore.
using string = QString;
using ansiString = QString; // 8-bit text of the header classes
using int_ = qint32;
using long_ = qint64;
using short_ = qint16;
using unsignedByte = quint8;
using double_ = double;
using boolean = bool;
using dateTime = XsDateTime;
using date_ = XsDate;
using time_ = XsTime;
using duration = XsDuration;
using decimal = XsDecimal;
using bytes = QByteArray;
using variant = QVariant;
using rawXml = XmlData;
using none = void; // result of a procedure

// Bases of the message, header and fault classes.
using TRemotable = Remotable;
using TSOAPHeader = SoapHeader;
using ERemotableException = RemoteException;

using soap::InOut;

} // namespace soap::contract

namespace soap {

// Traits of a generated class, from its runtime base.
template <class T> constexpr unsigned classTraits()
{
    return (std::is_base_of_v<RemoteException, T> ? FaultClass : PlainClass) |
           (std::is_base_of_v<SoapHeader, T> ? HeaderClass : PlainClass);
}

// Member of every generated class: gives each new instance the option words of
// its class's row, after its bases' (a class without words keeps its base's).
struct InstanceOptions
{
    InstanceOptions(Remotable* self, const char* options)
    {
        if (*options) self->setSerializeOptions(parseSerializeOptions(options));
    }
};

// Descriptor getter of an operation's result; null for a procedure.
template <class R> constexpr TypeGetter resultTypeGetter()
{
    if constexpr (std::is_void_v<R>)
        return nullptr;
    else
        return &typeOf<R>;
}

// Descriptor of a generated class; fill adds its member rows.
template <class Self, class Base, class Fill>
const TypeInfo& classType(const char* name, const char* options, Fill fill)
{
    MemberRows members;
    fill(members);
    return keptClassType(
        name, baseTypeGetter<Base>(), []() -> Remotable* { return new Self; }, options, classTraits<Self>(),
        objectOps<Self>(), members);
}

// Descriptor of a generated enumeration; fill adds its values.
template <class E, class Fill> const TypeInfo& enumType(const char* name, Fill fill)
{
    EnumRows values;
    fill(values);
    return keptEnumType(name, enumOps<E>(nullptr, 0), values);
}

// Descriptor of a message class written by hand in its unit (derived from a
// class of the table, with no members of its own), for the virtual conversions
// of Remotable: writeElement and afterRead. The class body holds
// SOAP_HAND_WRITTEN_CLASS and the unit defines
//   const soap::TypeInfo& Class::soapType() { return soap::handWrittenType<Class, Base>("Class"); }
template <class Self, class Base> const TypeInfo& handWrittenType(const char* name)
{
    static const TypeInfo& info = classType<Self, Base>(name, "", [](MemberRows&) {});
    return info;
}

} // namespace soap

#define SOAP_HAND_WRITTEN_CLASS                                                                              \
public:                                                                                                      \
    static const ::soap::TypeInfo& soapType();                                                               \
    const ::soap::TypeInfo& soapTypeInfo() const override                                                    \
    {                                                                                                        \
        return soapType();                                                                                   \
    }
