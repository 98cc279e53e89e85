#pragma once

#include "core/state/ProgramGlobals.h"

#include <QString>

// The outside login web service: every login can also be required to pass it.
// Requests are XML texts built from templates in CONFIG section "Login" and
// posted over https; the answers' result element holds a JSON object whose
// "Success" decides. The endpoint defaults to the installation setting
// [Login] "Login Server" + "/VelloraService/loginService.asmx"; [Login]
// "CA File" names further trusted certificate authorities. Nothing here logs
// a request or an answer.

// WebSessionOpen, WebLoginTimeoutMs: rows of core/state/ProgramGlobals.def.

// True on success; a refusal or a transport failure raises std::exception.
bool WebServiceLogin(const QString& UserCode, const QString& Password);
bool WebServiceLogout(const QString& UserCode);

// Posts XmlText as "text/xml" (no SOAPAction) with WebLoginTimeoutMs as
// connect and read time-outs; the answer's body. A status other than 200 raises
// "İşlem gerçekleştirilemedi. URL:" + URL.
QString HttpPostXml(const QString& URL, const QString& XmlText);

// The template with "[NAME]" placeholders replaced in one pass by the
// XML-escaped values (Values: name, value, name, value ...).
QString FillXmlTemplate(const QString& Template, const QStringList& NamesAndValues);
// The text of the first element named ResultElement (local name) of the
// answer; empty when there is none or the answer is no well-formed XML.
QString WebResultText(const QString& Answer, const QString& ResultElement);
