/*
 * Converts one message object to a standalone XML document and back, with the value writer and
 * reader that the envelopes also use. Writing streams through an XmlOut into a local byte array;
 * reading parses the whole text into a tree, checks the root and builds a new object from it.
 */
#include "platform/soap/message/Document.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/client/Binding.h"
#include "platform/soap/values/ValueReader_p.h"
#include "platform/soap/values/ValueWriter_p.h"
#include "platform/soap/values/XmlOut.h"

namespace soap {

QByteArray writeDocument(const Binding& binding, const Remotable& obj, const QString& ns, const QString& name,
                         const std::vector<XmlNamespaceDeclaration>& prefixes)
{
    QByteArray bytes;
    XmlOut out(&bytes);
    detail::ValueWriter writer(out, binding, false);
    out.startDocument();
    // Prefixes must be announced before writeObject opens the root, because they are declared on
    // that element.
    for (const XmlNamespaceDeclaration& d : prefixes)
        out.predeclare(d.prefix, d.uri);
    writer.writeObject(obj, obj.soapTypeInfo(), ns, name);
    out.endDocument();
    return bytes;
}

std::unique_ptr<Remotable> readDocument(const Binding& binding, const TypeInfo& declared,
                                        const QByteArray& bytes, const QString& ns, const QString& name)
{
    if (declared.kind != TypeKind::Class)
        throw ConversionError(
            QStringLiteral("%1 is not a message class").arg(QString::fromUtf8(declared.name)));
    const XmlNode root = XmlNode::parse(bytes);
    // Both local name and namespace must match exactly; prefixes play no part.
    if (root.name() != name || root.ns() != ns)
        throw ConversionError(QStringLiteral("the document element is {%1}%2, not {%3}%4")
                                  .arg(root.ns(), root.name(), ns, name));
    // With no envelope here, the root fills both the envelope and the body argument.
    detail::ValueReader reader(binding, root, root);
    return reader.readObject(declared, root);
}

} // namespace soap
