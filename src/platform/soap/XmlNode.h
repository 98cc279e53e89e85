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
    XmlNode(const XmlNode& other);
    XmlNode& operator=(const XmlNode& other);
    XmlNode(XmlNode&&) noexcept = default;
    XmlNode& operator=(XmlNode&&) noexcept = default;
    ~XmlNode();
    static XmlNode element(const QString& ns, const QString& name, const QString& prefix = {});
    static XmlNode text(const QString& text);

    Kind kind() const { return m_name ? m_name->kind : Kind::Element; }
    bool isElement() const { return kind() == Kind::Element; }
    const QString& ns() const { return m_name ? m_name->ns : noText(); }
    const QString& name() const { return m_name ? m_name->name : noText(); }
    const QString& prefix() const { return m_name ? m_name->prefix : noText(); }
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

    // Parses a document; throws ConversionError when it is not well-formed or
    // carries a DTD. Whitespace-only text beside child elements is dropped.
    static XmlNode parse(const QByteArray& bytes);
    // Serialized form (UTF-8) with the node's own prefixes and declarations.
    QByteArray toXml() const;

private:
    // Kind, namespace, local name and prefix; never changed once made, so the
    // nodes of one name share it. None for an element without a name.
    struct Name : QSharedData
    {
        Kind kind = Kind::Element;
        QString ns;
        QString name;
        QString prefix;
    };
    // Attributes and declarations, held only by the elements that have any.
    struct Extras
    {
        std::vector<XmlAttribute> attributes;
        std::vector<XmlNamespaceDeclaration> namespaces;
    };
    Extras& extras();
    static const QString& noText();
    static Name* textName();

    QExplicitlySharedDataPointer<Name> m_name;
    QString m_text;
    std::vector<XmlNode> m_children;
    std::unique_ptr<Extras> m_extras;

    friend class XmlTreeBuilder;
};

} // namespace soap
