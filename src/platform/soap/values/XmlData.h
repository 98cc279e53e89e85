#pragma once

#include "platform/soap/values/XmlNode.h"

namespace soap {

// Raw XML held by a message: the child nodes and the attributes of its
// element, deep-copied on read and written back unchanged (never as escaped text).
class XmlData
{
public:
    XmlData() = default;
    explicit XmlData(std::vector<XmlNode> nodes) : m_nodes(std::move(nodes)) {}
    virtual ~XmlData() = default;

    const std::vector<XmlNode>& nodes() const { return m_nodes; }
    std::vector<XmlNode>& nodes() { return m_nodes; }
    void setNodes(std::vector<XmlNode> nodes) { m_nodes = std::move(nodes); }
    bool isEmpty() const { return m_nodes.empty() && m_attributes.empty(); }
    // Attributes of the element that holds the fragment (<ds:DigestMethod Algorithm="...">).
    const std::vector<XmlAttribute>& attributes() const { return m_attributes; }
    void setAttributes(std::vector<XmlAttribute> attributes) { m_attributes = std::move(attributes); }
    // The first element node, or null.
    const XmlNode* rootElement() const;

private:
    std::vector<XmlNode> m_nodes;
    std::vector<XmlAttribute> m_attributes;
};

} // namespace soap
