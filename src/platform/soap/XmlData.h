#pragma once

#include "platform/soap/XmlNode.h"

namespace soap {

// Raw XML held by a message: the child nodes of its element, deep-copied on
// read and written back unchanged (never as escaped text).
class XmlData
{
public:
    XmlData() = default;
    explicit XmlData(std::vector<XmlNode> nodes) : m_nodes(std::move(nodes)) {}
    virtual ~XmlData() = default;

    const std::vector<XmlNode>& nodes() const { return m_nodes; }
    std::vector<XmlNode>& nodes() { return m_nodes; }
    void setNodes(std::vector<XmlNode> nodes) { m_nodes = std::move(nodes); }
    bool isEmpty() const { return m_nodes.empty(); }
    // The first element node, or null.
    const XmlNode* rootElement() const;

private:
    std::vector<XmlNode> m_nodes;
};

} // namespace soap
