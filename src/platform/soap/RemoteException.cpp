/*
 * Describes the general SOAP fault to the type system and fills a fault object from its code,
 * text, actor and detail.
 */
#include "platform/soap/RemoteException.h"

#include "platform/soap/values/TypeTraits.h"

namespace soap {

const TypeInfo& RemoteException::soapType()
{
    // C++ has no zero-length arrays, so one unused entry stands beside a count of 0.
    static const MemberInfo none[1] = {};
    static const ClassInfo cls{
        "RemoteException", nullptr, []() -> Remotable* { return new RemoteException; }, none, 0, "",
        FaultClass};
    static const TypeInfo info{TypeKind::Class, "RemoteException", {}, objectOps<RemoteException>(), &cls};
    return info;
}

void RemoteException::setFault(const QString& code, const QString& text, const QString& actor,
                               std::vector<XmlNode> detail)
{
    m_faultCode = code;
    m_faultString = text;
    m_faultActor = actor;
    // A new object is made because copies of the exception share the old detail.
    m_detail = std::make_shared<XmlData>(std::move(detail));
    setMessage(text.isEmpty() ? code : text);
}

} // namespace soap
