/*
 * Turns an envelope into loggable text by parsing it, blanking the elements whose names look
 * secret and serialising the changed tree. Input that fails to parse yields a note with its byte
 * count.
 */
#include "platform/soap/message/EnvelopeMasker.h"

#include "platform/soap/SoapError.h"
#include "platform/soap/values/XmlNode.h"

#include <QRegularExpression>

namespace soap {

namespace {

void maskNode(XmlNode& node, const QStringList& moreSecretNames)
{
    if (!node.isElement()) return;
    if (EnvelopeMasker::isSecretName(node.name()) ||
        moreSecretNames.contains(node.name(), Qt::CaseInsensitive)) {
        // Replacing the content covers the whole subtree, so the walk need not go deeper.
        node.setTextContent(QStringLiteral("***"));
        return;
    }
    for (XmlNode& c : node.children())
        maskNode(c, moreSecretNames);
}

} // namespace

bool EnvelopeMasker::isSecretName(const QString& localName)
{
    // The pattern is unanchored, so any name containing a fragment matches: "UserPassword" does,
    // and so does "Compass".
    static const QRegularExpression secret(
        QStringLiteral("pass|sifre|şifre|secret|token|nonce|apikey|apiuserkey"),
        QRegularExpression::CaseInsensitiveOption);
    return secret.match(localName).hasMatch();
}

QString EnvelopeMasker::mask(const QByteArray& envelope, const QStringList& moreSecretNames)
{
    try {
        XmlNode root = XmlNode::parse(envelope);
        maskNode(root, moreSecretNames);
        return QString::fromUtf8(root.toXml());
    } catch (const SoapError&) {
        return QStringLiteral("[%1 bytes, not well-formed XML]").arg(envelope.size());
    }
}

} // namespace soap
