#pragma once

#include <QByteArray>
#include <QString>

namespace soap::detail {

// Lexical forms of the XML Schema simple types; parsers throw ConversionError.
QString doubleToText(double value);
double textToDouble(const QString& text);
QString boolToText(bool value);
bool textToBool(const QString& text);
qint64 textToInteger(const QString& text, qint64 min, qint64 max, const char* typeName);
QByteArray textToBytes(const QString& text);

} // namespace soap::detail
