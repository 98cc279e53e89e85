#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace soap {

// Text of an envelope safe for logs and monitors: the content of password,
// secret and credential-token elements is replaced by "***". Something that is
// not well-formed XML is never shown, only its size.
class EnvelopeMasker
{
public:
    // moreSecretNames: further local element names to mask (case-insensitive).
    static QString mask(const QByteArray& envelope, const QStringList& moreSecretNames = {});
    static bool isSecretName(const QString& localName);
};

} // namespace soap
