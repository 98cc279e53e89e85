#pragma once

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>

#include <memory>
#include <vector>

namespace soap {

struct XmlAttribute
{
    QString ns;
    QString name;
    QString value;
    QString prefix;
};

struct XmlNamespaceDeclaration
{
    QString prefix; // empty for the default namespace
    QString uri;
};

// A small XML tree: elements with attributes and their own namespace
// declarations, and text nodes. Used for received envelopes and raw XML.
class XmlNode
{
public:
    enum class Kind
    {
        Element,
        Text
    };

    XmlNode() = default;
    XmlNode(const XmlNode& other) = default;
    XmlNode& operator=(const XmlNode& other) = default;
    XmlNode(XmlNode&&) noexcept = default;
    XmlNode& operator=(XmlNode&&) noexcept = default;
    ~XmlNode() = default;
    static XmlNode element(const QString& ns, const QString& name, const QString& prefix = {});
    static XmlNode text(const QString& text);

    Kind kind() const { return m_tag ? m_tag->kind : Kind::Element; }
    bool isElement() const { return kind() == Kind::Element; }
    const QString& ns() const { return m_tag ? m_tag->ns : noText(); }
    const QString& name() const { return m_tag ? m_tag->name : noText(); }
    const QString& prefix() const { return m_tag ? m_tag->prefix : noText(); }
    // Text of a text node, or the text of an element without child nodes.
    const QString& textValue() const { return m_text; }

    const std::vector<XmlAttribute>& attributes() const;
    const std::vector<XmlNamespaceDeclaration>& namespaceDeclarations() const;
    const std::vector<XmlNode>& children() const { return m_children; }
    std::vector<XmlNode>& children() { return m_children; }

    const XmlAttribute* attribute(const QString& ns, const QString& name) const;
    // Attribute by local name in any namespace (or none).
    const XmlAttribute* attributeByName(const QString& name) const;
    void setAttribute(const QString& ns, const QString& name, const QString& value,
                      const QString& prefix = {});
    void declareNamespace(const QString& prefix, const QString& uri);
    // Replaces the element's content by text.
    void setTextContent(const QString& text);
    XmlNode& append(XmlNode child);

    // Text of the direct text children, joined.
    QString textContent() const;
    bool hasElementChildren() const;
    const XmlNode* firstChildElement() const;
    const XmlNode* childElement(const QString& name) const; // by local name
    // Namespace bound to prefix by this element's own declarations; null when none.
    const QString* ownNamespaceFor(const QString& prefix) const;

    // Parses a document; throws ConversionError when it is not well-formed,
    // carries a DTD or nests elements more than 256 deep. Whitespace-only text beside child elements is
    // dropped.
    static XmlNode parse(const QByteArray& bytes);
    // Serialized form (UTF-8) with the node's own prefixes and declarations.
    QByteArray toXml() const;

private:
    // What the start tag carries. Shared by copies and by the parsed elements
    // of one name without attributes; copied before it changes. None for an
    // element without a name.
    struct Tag : QSharedData
    {
        Kind kind = Kind::Element;
        QString ns;
        QString name;
        QString prefix;
        std::vector<XmlAttribute> attributes;
        std::vector<XmlNamespaceDeclaration> namespaces;
    };
    Tag& ownTag();
    static const QString& noText();
    static Tag* textTag();

    QExplicitlySharedDataPointer<Tag> m_tag;
    QString m_text;
    std::vector<XmlNode> m_children;

    friend class XmlTreeBuilder;
};

} // namespace soap
