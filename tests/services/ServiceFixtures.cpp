/*
 * Supplies the services tests with XML, either read from a fixture folder fixed at compile time or
 * assembled as envelope text.
 */
#include "ServiceFixtures.h"

#include <QFile>

#include <stdexcept>

QByteArray serviceFixture(const QString& name)
{
    QFile f(QStringLiteral(SERVICE_FIXTURES "/") + name);
    // Throws instead of returning empty bytes, so a mistyped name stops the test at its cause.
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture " + name.toStdString());
    return f.readAll();
}

QByteArray soapEnvelope(const QByteArray& body, const QByteArray& header)
{
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\">" +
           (header.isEmpty() ? QByteArray() : "<soap:Header>" + header + "</soap:Header>") + "<soap:Body>" +
           body + "</soap:Body></soap:Envelope>";
}
