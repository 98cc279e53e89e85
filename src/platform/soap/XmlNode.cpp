/*
 * Builds, searches and serializes small XML trees. XmlNode::parse runs a temporary XmlTreeBuilder,
 * which turns reader tokens into nested nodes, using a stack of the elements still open. The
 * lookup methods scan direct children or attributes in document order and return pointers into the
 * node's own vectors, so changing those vectors can invalidate the results. Writing goes the other
 * way, through XmlOut into a byte array.
 */
#include "platform/soap/XmlNode.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/XmlData.h"
#include "platform/soap/XmlOut.h"

#include <QXmlStreamReader>

namespace soap {

XmlNode XmlNode::element(const QString& ns, const QString& name, const QString& prefix)
{
    XmlNode n;
    n.m_ns = ns;
    n.m_name = name;
    n.m_prefix = prefix;
    return n;
}

XmlNode XmlNode::text(const QString& text)
{
    XmlNode n;
    n.m_kind = Kind::Text;
    n.m_text = text;
    return n;
}

// Both the namespace and the local name must match; the prefix plays no part. Null means the
// attribute is absent, which differs from one with an empty value.
const XmlAttribute* XmlNode::attribute(const QString& ns, const QString& name) const
{
    for (const XmlAttribute& a : m_attributes)
        if (a.name == name && a.ns == ns) return &a;
    return nullptr;
}

const XmlAttribute* XmlNode::attributeByName(const QString& name) const
{
    for (const XmlAttribute& a : m_attributes)
        if (a.name == name) return &a;
    return nullptr;
}

void XmlNode::setAttribute(const QString& ns, const QString& name, const QString& value, const QString& prefix)
{
    for (XmlAttribute& a : m_attributes)
        if (a.name == name && a.ns == ns) {
            // An existing attribute keeps its position and its old prefix; the prefix argument
            // counts just for a new one.
            a.value = value;
            return;
        }
    m_attributes.push_back({ns, name, value, prefix});
}

void XmlNode::declareNamespace(const QString& prefix, const QString& uri) { m_namespaces.push_back({prefix, uri}); }

// The returned reference is valid until the child list next changes, since another append may
// reallocate the vector.
XmlNode& XmlNode::append(XmlNode child)
{
    m_children.push_back(std::move(child));
    return m_children.back();
}

QString XmlNode::textContent() const
{
    if (m_kind == Kind::Text) return m_text;
    // The common case of a single text child returns its string directly, without building a
    // joined one.
    if (m_children.size() == 1 && !m_children.front().isElement()) return m_children.front().m_text;
    QString s;
    // Text inside child elements is left out: a<b>x</b>c as content gives "ac".
    for (const XmlNode& c : m_children)
        if (!c.isElement()) s += c.m_text;
    return s;
}

bool XmlNode::hasElementChildren() const
{
    for (const XmlNode& c : m_children)
        if (c.isElement()) return true;
    return false;
}

const XmlNode* XmlNode::firstChildElement() const
{
    for (const XmlNode& c : m_children)
        if (c.isElement()) return &c;
    return nullptr;
}

// The namespace is ignored and deeper levels are not searched; the first match wins.
const XmlNode* XmlNode::childElement(const QString& name) const
{
    for (const XmlNode& c : m_children)
        if (c.isElement() && c.m_name == name) return &c;
    return nullptr;
}

// Ancestors are not consulted, so null means that this element does not declare the prefix, while
// a pointer to an empty string means it declares it with an empty URI.
const QString* XmlNode::ownNamespaceFor(const QString& prefix) const
{
    for (const XmlNamespaceDeclaration& d : m_namespaces)
        if (d.prefix == prefix) return &d.uri;
    return nullptr;
}

// Builds the tree from QXmlStreamReader tokens; interns namespace URIs so
// that a large document holds one copy of each.
class XmlTreeBuilder
{
public:
    XmlNode build(const QByteArray& bytes)
    {
        QXmlStreamReader reader(bytes);
        // Holds the path from the root to the innermost open element. The pointers stay valid
        // because children are added just to the top element, so a vector that holds an open
        // element does not grow until that element is closed and popped.
        std::vector<XmlNode*> stack;
        XmlNode root;
        bool haveRoot = false;
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
                // Refused at the token itself, so no document with a type declaration yields a
                // tree.
                throw ConversionError(QStringLiteral("XML with a document type declaration is refused"));
            case QXmlStreamReader::EntityReference:
                throw ConversionError(QStringLiteral("XML entity references are refused"));
            case QXmlStreamReader::StartElement: {
                XmlNode n;
                n.m_ns = intern(reader.namespaceUri());
                n.m_name = reader.name().toString();
                n.m_prefix = reader.prefix().toString();
                const auto decls = reader.namespaceDeclarations();
                for (const auto& d : decls)
                    n.m_namespaces.push_back({d.prefix().toString(), intern(d.namespaceUri())});
                const auto attrs = reader.attributes();
                n.m_attributes.reserve(attrs.size());
                for (const auto& a : attrs)
                    n.m_attributes.push_back({intern(a.namespaceUri()), a.name().toString(), a.value().toString(),
                                              a.prefix().toString()});
                if (stack.empty()) {
                    if (haveRoot) throw ConversionError(QStringLiteral("XML has more than one root element"));
                    root = std::move(n);
                    haveRoot = true;
                    stack.push_back(&root);
                } else {
                    stack.back()->m_children.push_back(std::move(n));
                    // The pointer is taken after the push, because the node has been moved into
                    // the parent's vector.
                    stack.push_back(&stack.back()->m_children.back());
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                // Pruning waits for the end tag, when all children are known.
                pruneWhitespace(*stack.back());
                stack.pop_back();
                break;
            case QXmlStreamReader::Characters:
                if (!stack.empty()) {
                    auto& children = stack.back()->m_children;
                    // The reader may deliver one run of text in several pieces, for instance
                    // around a CDATA section or a comment. Joining them keeps adjacent text in one
                    // node: a<!-- -->b becomes "ab".
                    if (!children.empty() && !children.back().isElement())
                        children.back().m_text += reader.text();
                    else
                        children.push_back(XmlNode::text(reader.text().toString()));
                }
                break;
            default:
                break;
            }
        }
        // The loop also ends on a reader error, so this is tested before the missing root;
        // malformed input is then reported with its line number.
        if (reader.hasError())
            throw ConversionError(QStringLiteral("XML is not well-formed: %1 (line %2)")
                                      .arg(reader.errorString())
                                      .arg(reader.lineNumber()));
        if (!haveRoot) throw ConversionError(QStringLiteral("XML has no root element"));
        return root;
    }

private:
    static void pruneWhitespace(XmlNode& n)
    {
        // Blank text is dropped just when it stands beside elements. The content of <a> <b/> </a>
        // shrinks from three nodes to one, while <a> </a> keeps its blank, which may be a real
        // value.
        if (n.m_children.size() < 2 || !n.hasElementChildren()) return;
        std::erase_if(n.m_children, [](const XmlNode& c) { return !c.isElement() && c.m_text.trimmed().isEmpty(); });
    }

    // Returns a string that shares its buffer with the one in m_uris, so repeated URIs cost no
    // further copy. A linear search suits the few distinct namespaces of a usual document. The
    // strings outlive the builder through QString's reference counting.
    QString intern(QStringView uri)
    {
        if (uri.isEmpty()) return {};
        for (const QString& s : m_uris)
            if (s == uri) return s;
        m_uris.push_back(uri.toString());
        return m_uris.back();
    }

    std::vector<QString> m_uris;
};

XmlNode XmlNode::parse(const QByteArray& bytes) { return XmlTreeBuilder().build(bytes); }

QByteArray XmlNode::toXml() const
{
    QByteArray out;
    XmlOut writer(&out);
    writer.node(*this);
    return out;
}

// Text nodes before the first element, such as indentation, are skipped; the pointer refers into
// m_nodes.
const XmlNode* XmlData::rootElement() const
{
    for (const XmlNode& n : m_nodes)
        if (n.isElement()) return &n;
    return nullptr;
}

} // namespace soap
