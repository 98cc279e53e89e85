#pragma once

// The SOAP header class of the CyberSoft services, WSSecHeaderMdlIsl, and
// RegisterEntCyberSoft.

#include "einvoice/WsNamespaces.h"
#include "platform/soap/message/SoapHeader.h"
#include "platform/soap/message/WriteContext.h"

#define SOAP_UNIT EntCyberSoft
#define SOAP_CONTRACT "einvoice/EntCyberSoft.def"
#include "platform/soap/contract/ContractDeclarations.inc"
#undef SOAP_CONTRACT
#undef SOAP_UNIT

namespace EntCyberSoft {

// A WS-Security header with a user-name token: wsse:Security >
// wsse:UsernameToken (wsu:Id "SecurityToken-" and a new braced GUID per write) >
// wsse:Username, wsse:Password of type PasswordText. No nonce, time or
// mustUnderstand. The prefixes wsse and wsu are declared on Security: the
// Header element is already written when a header writes itself.
class WSSecHeaderMdlIsl : public soap::SoapHeader
{
    SOAP_HAND_WRITTEN_CLASS

public:
    QString UserName;
    QString PassWord;

    bool writeElement(soap::WriteContext& context, const QString& ns, const QString& name) const override;
};

} // namespace EntCyberSoft
