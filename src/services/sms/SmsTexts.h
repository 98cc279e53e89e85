#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// Texts the SMS window builds: template rendering, gateway addresses, reply
// codes and log names.
namespace SendSMS {

// Installation.Ini section of the gateway hosts and the default account codes.
inline const QString InstallationSection = QStringLiteral("SendSMS");

// Ampersand, less-than, greater-than, quotation mark and apostrophe as
// entities. A value XML 1.0 cannot hold throws std::runtime_error naming
// Where (the element or placeholder it goes into).
QString XmlEscaped(const QString& Value, const QString& Where);
// Replaces the placeholders "[NAME]" of Values in one pass over Template;
// each value goes in XML-escaped and is never scanned again. Other brackets stay.
QString RenderTemplate(const QString& Template, const QHash<QString, QString>& Values);
// The password as it stands in logs.
inline const QString MaskedPassword = QStringLiteral("********");

// "https://host" + Path of the installation setting Key; empty when the host is not set.
QString GatewayAddress(const QString& Key, const QString& Path);
QString DefaultGatewayAddress();
QString FormProviderAddress();

// The text of a reply code of the default gateway; empty for any other reply.
QString ReplyCodeText(const QString& Reply);

// "SMS" + the integer part of 1000 × At in days since 30 December 1899 + ".Txt".
QString BulkLogNameAt(const QDateTime& At);
// "Sms_" + dd.mm.yy + ".log".
QString ExchangeLogNameAt(const QDate& Day);

} // namespace SendSMS
