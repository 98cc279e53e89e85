#pragma once

#include "platform/soap/SoapError.h"
#include "platform/soap/client/Remotable.h"
#include "platform/soap/values/XmlData.h"

#include <memory>

namespace soap {

// A SOAP fault of the service. Registered fault classes derive from it and
// carry the members read from the fault detail; an unregistered detail gives
// this class itself, with the raw detail.
class RemoteException : public SoapError, public Remotable
{
public:
    RemoteException() = default;

    static const TypeInfo& soapType();
    const TypeInfo& soapTypeInfo() const override { return soapType(); }

    const QString& faultCode() const { return m_faultCode; }
    const QString& faultString() const { return m_faultString; }
    const QString& faultActor() const { return m_faultActor; }
    const XmlData& detail() const { return *m_detail; }

    void setFault(const QString& code, const QString& text, const QString& actor,
                  std::vector<XmlNode> detail);

    // Throws the object as its dynamic class.
    [[noreturn]] virtual void raise() { throw std::move(*this); }

private:
    QString m_faultCode;
    QString m_faultString;
    QString m_faultActor;
    std::shared_ptr<XmlData> m_detail = std::make_shared<XmlData>();
};

} // namespace soap
