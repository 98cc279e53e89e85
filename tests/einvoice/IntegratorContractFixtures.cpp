/*
 * Loads fixture envelopes from disk, wraps body text in a SOAP 1.1 envelope and lists the
 * operation names of an interface for the contract tests.
 */
#include "IntegratorContractFixtures.h"

#include <QFile>

#include <stdexcept>

QByteArray contractFixture(const QString& unit, const QString& name)
{
    QFile f(QStringLiteral(EINVOICE_FIXTURES "/") + unit + QLatin1Char('/') + name);
    // Throwing names the unit and file that could not be opened, where an empty array could be
    // mistaken for an empty fixture.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + (unit + QLatin1Char('/') + name).toStdString());
    return f.readAll();
}

QByteArray soapEnvelope(const QByteArray& body)
{
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\"><soap:Body>" +
           body + "</soap:Body></soap:Envelope>";
}

QStringList operationNames(const soap::InterfaceInfo& info)
{
    QStringList names;
    for (std::size_t i = 0; i < info.operationCount; ++i)
        names << QString::fromUtf8(info.operations[i].name);
    return names;
}
