/*
 * Writes elements, attributes and text through a QXmlStreamWriter while tracking which prefixes
 * are bound. Each open element has one entry in m_scopes and one in m_elements; both are pushed
 * when it starts and popped by endElement(), so starts and ends must pair up. Bindings given to
 * predeclare() wait in m_pending until the next element takes them. startElement() picks a prefix
 * itself, whereas node() keeps the received one.
 */
#include "platform/soap/values/XmlOut.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/values/XmlNode.h"
#include "platform/text/XmlText.h"

namespace soap {

XmlOut::XmlOut(QByteArray* buffer) : m_writer(buffer) {}

void XmlOut::startDocument()
{
    m_writer.writeStartDocument();
}

void XmlOut::endDocument()
{
    m_writer.writeEndDocument();
}

void XmlOut::predeclare(const QString& prefix, const QString& uri)
{
    m_pending.push_back({prefix, uri});
}

// Searches from the innermost element outward, so a nearer binding hides an outer one. An undone
// default namespace gives a pointer to an empty string, not null.
const QString* XmlOut::boundUri(const QString& prefix) const
{
    for (auto s = m_scopes.rbegin(); s != m_scopes.rend(); ++s)
        for (const Binding& b : *s)
            if (b.prefix == prefix) return &b.uri;
    return nullptr;
}

// The address comparison drops a hidden prefix: if a means U1 outside and U2 inside, asking for U1
// must not give a. The default binding is left out because attributes cannot use it.
const QString* XmlOut::prefixInScope(const QString& uri) const
{
    for (auto s = m_scopes.rbegin(); s != m_scopes.rend(); ++s)
        for (const Binding& b : *s)
            if (b.uri == uri && !b.prefix.isEmpty() && boundUri(b.prefix) == &b.uri) return &b.prefix;
    return nullptr;
}

void XmlOut::writeStart(const QString& qualifiedName)
{
    m_writer.writeStartElement(qualifiedName);
    m_elements.push_back(qualifiedName);
}

// The check runs before the writer is touched and is given the place as element@attribute.
// Namespace declarations pass through it too.
void XmlOut::writeAttribute(const QString& qualifiedName, const QString& value)
{
    const QString element = m_elements.empty() ? QString() : m_elements.back();
    text::requireXmlText<ConversionError>(value, element + QLatin1Char('@') + qualifiedName);
    m_writer.writeAttribute(qualifiedName, value);
}

void XmlOut::writeDeclaration(const Binding& b)
{
    if (b.prefix.isEmpty())
        writeAttribute(QStringLiteral("xmlns"), b.uri);
    else
        writeAttribute(QStringLiteral("xmlns:") + b.prefix, b.uri);
}

// Needs an element whose start tag is still open, as the declaration is written at once. With ns1
// already bound, the first generated prefix is ns2.
QString XmlOut::declare(const QString& uri, const QString& preferred)
{
    QString prefix = preferred;
    if (prefix.isEmpty() || boundUri(prefix)) {
        do {
            prefix = QStringLiteral("ns%1").arg(++m_generated);
        } while (boundUri(prefix));
    }
    Binding b{prefix, uri};
    m_scopes.back().push_back(b);
    writeDeclaration(b);
    return prefix;
}

// Prefers a prefix predeclared for this element, then a predeclared default, a prefix in scope,
// the default in scope, and last a generated one.
void XmlOut::startElement(const QString& ns, const QString& name)
{
    std::vector<Binding> own = std::move(m_pending);
    m_pending.clear();
    QString prefix;
    bool found = false;
    for (const Binding& b : own)
        if (b.uri == ns && !b.prefix.isEmpty()) {
            prefix = b.prefix;
            found = true;
            break;
        }
    for (const Binding& b : own)
        if (!found && b.uri == ns && b.prefix.isEmpty()) found = true; // declared here as the default
    const QString* bound = nullptr;
    if (!found && !ns.isEmpty() && (bound = prefixInScope(ns))) {
        prefix = *bound;
        found = true;
    }
    if (!found && !ns.isEmpty() && (bound = boundUri(QString())) && *bound == ns) found = true;
    const bool declareOwn = !found && !ns.isEmpty();
    if (declareOwn) {
        int n = m_generated;
        do {
            prefix = QStringLiteral("ns%1").arg(++n);
        } while (boundUri(prefix));
        m_generated = n;
        own.push_back({prefix, ns});
    }
    // An element without a namespace would fall into an inherited default one, so that is undone
    // here with an empty xmlns.
    const QString* defaultUri = boundUri(QString());
    if (ns.isEmpty() && defaultUri && !defaultUri->isEmpty()) own.push_back({QString(), QString()});

    writeStart(prefix.isEmpty() ? name : prefix + QLatin1Char(':') + name);
    for (const Binding& b : own)
        writeDeclaration(b);
    // Pushed so that attribute() finds these prefixes and declare() adds to this element.
    m_scopes.push_back(std::move(own));
}

void XmlOut::attribute(const QString& ns, const QString& name, const QString& value)
{
    if (ns.isEmpty()) {
        writeAttribute(name, value);
        return;
    }
    const QString* prefix = prefixInScope(ns);
    const QString p = prefix ? *prefix : declare(ns, QString());
    writeAttribute(p + QLatin1Char(':') + name, value);
}

QString XmlOut::qualifiedName(const QString& ns, const QString& local)
{
    if (ns.isEmpty()) return local;
    const QString* prefix = prefixInScope(ns);
    const QString p = prefix ? *prefix : declare(ns, QString());
    return p + QLatin1Char(':') + local;
}

void XmlOut::characters(const QString& text)
{
    text::requireXmlText<ConversionError>(text, m_elements.empty() ? QString() : m_elements.back());
    text::writeXmlCharacters(m_writer, text);
}

void XmlOut::endElement()
{
    m_writer.writeEndElement();
    m_scopes.pop_back();
    m_elements.pop_back();
}

void XmlOut::node(const XmlNode& node)
{
    if (!node.isElement()) {
        characters(node.textValue());
        return;
    }
    for (const XmlNamespaceDeclaration& d : node.namespaceDeclarations())
        predeclare(d.prefix, d.uri);
    // Keep the received prefix when the declarations put it in scope.
    if (!node.prefix().isEmpty()) {
        bool own = false;
        for (const Binding& b : m_pending)
            own = own || (b.prefix == node.prefix() && b.uri == node.ns());
        // A node taken from a larger tree may use a prefix that only its former parent declared;
        // it is then declared here, so a:Item written alone gains an xmlns:a.
        const QString* bound = boundUri(node.prefix());
        if (!own && !(bound && *bound == node.ns())) predeclare(node.prefix(), node.ns());
    } else if (!node.ns().isEmpty()) {
        bool own = false;
        for (const Binding& b : m_pending)
            own = own || (b.prefix.isEmpty() && b.uri == node.ns());
        const QString* bound = boundUri(QString());
        if (!own && !(bound && *bound == node.ns())) predeclare(QString(), node.ns());
    }
    std::vector<Binding> own = std::move(m_pending);
    m_pending.clear();
    writeStart(node.prefix().isEmpty() ? node.name() : node.prefix() + QLatin1Char(':') + node.name());
    for (const Binding& b : own)
        writeDeclaration(b);
    // Must precede the attributes, which look up their prefixes in this scope; the prefix stored
    // with an attribute is not used.
    m_scopes.push_back(std::move(own));
    for (const XmlAttribute& a : node.attributes())
        attribute(a.ns, a.name, a.value);
    if (node.children().empty() && !node.textValue().isEmpty()) characters(node.textValue());
    for (const XmlNode& child : node.children())
        this->node(child);
    endElement();
}

} // namespace soap
