#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <vector>

namespace soap {

class XmlNode;

// Namespace-aware XML output over QXmlStreamWriter. Prefixes are managed here:
// a namespace not yet in scope is declared on the element that first needs it.
// Attributes and qualifiedName() are valid only before an element's content.
// A text XML 1.0 cannot hold is refused with a ConversionError naming its
// element or attribute; nothing ill-formed is written.
class XmlOut
{
public:
    explicit XmlOut(QByteArray* buffer);

    void startDocument();
    void endDocument();

    // Declares prefix for uri on the next element that starts.
    void predeclare(const QString& prefix, const QString& uri);
    void startElement(const QString& ns, const QString& name);
    void attribute(const QString& ns, const QString& name, const QString& value);
    // "prefix:local" for a QName attribute value, declaring the prefix when needed.
    QString qualifiedName(const QString& ns, const QString& local);
    void characters(const QString& text);
    void endElement();
    // Writes a received node (and its subtree) with its own prefixes.
    void node(const XmlNode& node);

    int depth() const { return int(m_scopes.size()); }

private:
    struct Binding
    {
        QString prefix;
        QString uri;
    };
    const QString* boundUri(const QString& prefix) const;
    const QString* prefixInScope(const QString& uri) const;
    QString declare(const QString& uri, const QString& preferred);
    void writeDeclaration(const Binding& b);
    void writeStart(const QString& qualifiedName);
    void writeAttribute(const QString& qualifiedName, const QString& value);

    QXmlStreamWriter m_writer;
    std::vector<std::vector<Binding>> m_scopes;
    std::vector<QString> m_elements; // qualified names of the open elements
    std::vector<Binding> m_pending;
    int m_generated = 0;
};

} // namespace soap
