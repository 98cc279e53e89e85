#pragma once

#include <QByteArray>
#include <QString>

namespace soap::detail {

// The soap:address location of a port of a service in a WSDL document;
// throws ConversionError when the document has none.
QString wsdlAddress(const QByteArray& wsdl, const QString& service, const QString& port);

} // namespace soap::detail
