/*
 * Supplies the namespace URIs that the writer emits and the reader compares with. They are
 * identifiers matched character by character, so even a changed trailing slash breaks the match.
 */
#pragma once

#include <QString>

namespace soap {

// Standard namespaces of SOAP 1.1 messages.
inline QString soapEnvelopeNs()
{
    return QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
}
inline QString soap12EnvelopeNs()
{
    return QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
}
inline QString soapEncodingNs()
{
    return QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
}
inline QString xsiNs()
{
    return QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
}
inline QString xsdNs()
{
    return QStringLiteral("http://www.w3.org/2001/XMLSchema");
}

} // namespace soap
