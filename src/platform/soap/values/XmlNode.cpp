/*
 * Builds, edits and searches XML trees, and parses bytes into them with a QXmlStreamReader. The
 * parser keeps a stack of open elements, takes tags and names from pools and packs short texts
 * into shared blocks; all of these are reference-counted, so the tree outlives the parser. Nodes
 * share a tag until one of them changes it, and such a change must go through ownTag(), which
 * copies a shared tag first. Writing back is left to XmlOut.
 */
#include "platform/soap/values/XmlNode.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/values/XmlData.h"
#include "platform/soap/values/XmlOut.h"

#include <QHash>
#include <QXmlStreamReader>

#include <cstring>

namespace soap {

// Gives the node a tag that it alone holds: a new one if it had none, a copy if others share it.
// Without the copy, setAttribute() on one parsed element would also change its siblings of the
// same name.
XmlNode::Tag& XmlNode::ownTag()
{
    if (!m_tag)
        m_tag = new Tag;
    else
        m_tag.detach();
    return *m_tag;
}

const QString& XmlNode::noText()
{
    static const QString none;
    return none;
}

// One shared tag for all text nodes, kept for the whole run.
XmlNode::Tag* XmlNode::textTag()
{
    static Tag* const shared = [] {
        auto* tag = new Tag;
        tag->kind = Kind::Text;
        // QSharedData starts counting at zero, so this reference keeps the tag from being deleted
        // when the last text node goes. It also holds the count above one while a node uses the
        // tag, so ownTag() copies it.
        tag->ref.ref();
        return tag;
    }();
    return shared;
}

const std::vector<XmlAttribute>& XmlNode::attributes() const
{
    static const std::vector<XmlAttribute> none;
    return m_tag ? m_tag->attributes : none;
}

const std::vector<XmlNamespaceDeclaration>& XmlNode::namespaceDeclarations() const
{
    static const std::vector<XmlNamespaceDeclaration> none;
    return m_tag ? m_tag->namespaces : none;
}

XmlNode XmlNode::element(const QString& ns, const QString& name, const QString& prefix)
{
    XmlNode n;
    // A null tag already reads as an element with empty names, so none is allocated.
    if (ns.isEmpty() && name.isEmpty() && prefix.isEmpty()) return n;
    Tag& tag = n.ownTag();
    tag.ns = ns;
    tag.name = name;
    tag.prefix = prefix;
    return n;
}

XmlNode XmlNode::text(const QString& text)
{
    XmlNode n;
    n.m_tag = textTag();
    n.m_text = text;
    return n;
}

const XmlAttribute* XmlNode::attribute(const QString& ns, const QString& name) const
{
    for (const XmlAttribute& a : attributes())
        if (a.name == name && a.ns == ns) return &a;
    return nullptr;
}

const XmlAttribute* XmlNode::attributeByName(const QString& name) const
{
    for (const XmlAttribute& a : attributes())
        if (a.name == name) return &a;
    return nullptr;
}

void XmlNode::setAttribute(const QString& ns, const QString& name, const QString& value,
                           const QString& prefix)
{
    // An existing attribute gets only the new value; its place and prefix stay, and the prefix
    // argument counts only for a new one.
    for (XmlAttribute& a : ownTag().attributes)
        if (a.name == name && a.ns == ns) {
            a.value = value;
            return;
        }
    ownTag().attributes.push_back({ns, name, value, prefix});
}

void XmlNode::declareNamespace(const QString& prefix, const QString& uri)
{
    ownTag().namespaces.push_back({prefix, uri});
}

void XmlNode::setTextContent(const QString& text)
{
    // The children must go, because textContent() and XmlOut::node() read an element's own text
    // only when it has no children.
    m_children.clear();
    m_text = text;
}

// The element's own text first moves into a text child, which keeps the order: text "a" with an
// appended element b becomes the children "a", b. The returned reference holds only until the
// child vector next grows.
XmlNode& XmlNode::append(XmlNode child)
{
    if (isElement() && !m_text.isEmpty()) {
        m_children.push_back(XmlNode::text(m_text));
        m_text.clear();
    }
    m_children.push_back(std::move(child));
    return m_children.back();
}

// Goes one level deep: the children "a", element b, "c" give "ac", whatever b holds. A lone text
// child is returned as it is, without building a new string.
QString XmlNode::textContent() const
{
    if (!isElement() || m_children.empty()) return m_text;
    if (m_children.size() == 1 && !m_children.front().isElement()) return m_children.front().m_text;
    QString s;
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

const XmlNode* XmlNode::childElement(const QString& name) const
{
    for (const XmlNode& c : m_children)
        if (c.isElement() && c.name() == name) return &c;
    return nullptr;
}

const QString* XmlNode::ownNamespaceFor(const QString& prefix) const
{
    for (const XmlNamespaceDeclaration& d : namespaceDeclarations())
        if (d.prefix == prefix) return &d.uri;
    return nullptr;
}

namespace {

// Short texts of one document packed into shared blocks: each string refers to
// its own part of a block, and the block is freed with the last of them. A
// received tree then costs a few large allocations instead of one per value;
// a value kept from it keeps its block (a few KiB) alive.
class TextBlocks
{
public:
    TextBlocks() = default;
    ~TextBlocks() { release(); }
    // A copy would share the one reference this object holds on its block, and both would release
    // it.
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;

    QString copy(QStringView text)
    {
        if (text.isEmpty()) return {};
        const qsizetype needed = text.size() + 1; // with its terminating null
        // Texts of up to 255 characters are packed, as 2048 / 8 leaves 256 with the null. Giving
        // up a block for the next one therefore wastes at most 255 characters.
        if (needed > blockChars / 8) return text.toString();
        if (needed > m_left) renew();
        std::memcpy(m_next, text.data(), std::size_t(text.size()) * sizeof(char16_t));
        m_next[text.size()] = u'\0';
        // The QString built below takes over a reference without adding one, so it is added here.
        // The count is thus the live strings plus one for this object, and a string changed during
        // the parse copies itself out instead of writing over its neighbour.
        m_block->ref();
        QString shared(QString::DataPointer(m_block, m_next, text.size()));
        m_next += needed;
        m_left -= needed;
        return shared;
    }

private:
    using Block = QTypedArrayData<char16_t>;
    static constexpr qsizetype blockChars = 2048;

    void renew()
    {
        release();
        const auto [block, data] = Block::allocate(blockChars);
        Q_CHECK_PTR(block);
        m_block = block;
        m_next = data;
        m_left = blockChars;
    }

    void release()
    {
        // deref() is false only when no string uses the block any more; otherwise the last string
        // frees it.
        if (m_block && !m_block->deref()) Block::deallocate(m_block);
        m_block = nullptr;
        m_left = 0;
    }

    Block* m_block = nullptr;
    char16_t* m_next = nullptr;
    qsizetype m_left = 0;
};

} // namespace

// Builds the tree from QXmlStreamReader tokens. The text of an element without
// child elements stays on the element; tags, names and namespace URIs are
// interned so that a large document holds one copy of each.
class XmlTreeBuilder
{
public:
    XmlNode build(const QByteArray& bytes)
    {
        QXmlStreamReader reader(bytes);
        // The pointers stay valid because a child vector grows only while its owner is on top of
        // the stack, when none of its elements is open.
        std::vector<XmlNode*> stack;
        XmlNode root;
        bool haveRoot = false;
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
                throw ConversionError(QStringLiteral("XML with a document type declaration is refused"));
            // Character references and the predefined entities arrive as plain characters, not
            // here.
            case QXmlStreamReader::EntityReference:
                throw ConversionError(QStringLiteral("XML entity references are refused"));
            case QXmlStreamReader::StartElement: {
                // The stack holds the open ancestors, so 256 levels pass and the 257th is refused.
                if (stack.size() >= maxDepth)
                    throw ConversionError(QStringLiteral("XML is nested deeper than %1 elements (line %2)")
                                              .arg(maxDepth)
                                              .arg(reader.lineNumber()));
                XmlNode n;
                // Namespace declarations are reported here and not among the attributes, so both
                // lists must be empty before a tag can be shared.
                const auto decls = reader.namespaceDeclarations();
                const auto attrs = reader.attributes();
                if (decls.isEmpty() && attrs.isEmpty()) {
                    n.m_tag = sharedTag(reader.namespaceUri(), reader.name(), reader.prefix());
                } else {
                    XmlNode::Tag& tag = n.ownTag();
                    tag.ns = intern(m_uris, reader.namespaceUri());
                    tag.name = intern(m_names, reader.name());
                    tag.prefix = intern(m_names, reader.prefix());
                    for (const auto& d : decls)
                        tag.namespaces.push_back(
                            {intern(m_names, d.prefix()), intern(m_uris, d.namespaceUri())});
                    tag.attributes.reserve(std::size_t(attrs.size()));
                    for (const auto& a : attrs)
                        tag.attributes.push_back({intern(m_uris, a.namespaceUri()), intern(m_names, a.name()),
                                                  m_texts.copy(a.value()), intern(m_names, a.prefix())});
                }
                if (stack.empty()) {
                    if (haveRoot) throw ConversionError(QStringLiteral("XML has more than one root element"));
                    root = std::move(n);
                    haveRoot = true;
                    stack.push_back(&root);
                } else {
                    XmlNode& parent = *stack.back();
                    // Must come before the child is added, or the text would end up after it.
                    movePendingText(parent);
                    if (parent.m_children.empty()) parent.m_children.reserve(4);
                    parent.m_children.push_back(std::move(n));
                    stack.push_back(&parent.m_children.back());
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                stack.pop_back();
                break;
            case QXmlStreamReader::Characters:
                if (!stack.empty()) addText(*stack.back(), reader.text());
                break;
            // Comments and processing instructions are skipped. After a parse error atEnd() is
            // true, so the loop ends and the check below throws.
            default:
                break;
            }
        }
        if (reader.hasError())
            throw ConversionError(QStringLiteral("XML is not well-formed: %1 (line %2)")
                                      .arg(reader.errorString())
                                      .arg(reader.lineNumber()));
        if (!haveRoot) throw ConversionError(QStringLiteral("XML has no root element"));
        return root;
    }

private:
    static bool isBlank(QStringView text)
    {
        for (QChar c : text)
            if (!c.isSpace()) return false;
        return true;
    }

    // Text before the first child element becomes a text child (dropped when blank).
    static void movePendingText(XmlNode& parent)
    {
        if (parent.m_text.isEmpty()) return;
        if (!isBlank(parent.m_text)) parent.m_children.push_back(XmlNode::text(parent.m_text));
        parent.m_text.clear();
    }

    void addText(XmlNode& element, QStringView text)
    {
        if (element.m_children.empty()) {
            // Text can come in several pieces, for example around a comment, and they are joined
            // on the element.
            if (element.m_text.isEmpty())
                element.m_text = m_texts.copy(text);
            else
                element.m_text += text;
            return;
        }
        if (isBlank(text)) return;
        if (!element.m_children.back().isElement())
            element.m_children.back().m_text += text;
        else
            element.m_children.push_back(XmlNode::text(m_texts.copy(text)));
    }

    // One shared copy per distinct name; a hash collision just gives a fresh copy.
    using Pool = QHash<size_t, QString>;
    static QString intern(Pool& pool, QStringView s)
    {
        if (s.isEmpty()) return {};
        const size_t key = qHash(s);
        const auto it = pool.constFind(key);
        if (it != pool.cend()) return *it == s ? *it : s.toString();
        // A full pool still serves the names it has; new ones just get their own copy.
        if (pool.size() >= maxPoolSize) return s.toString();
        return *pool.insert(key, s.toString());
    }

    // The tag shared by the elements of one name without attributes; a hash
    // collision just gives a fresh one.
    QExplicitlySharedDataPointer<XmlNode::Tag> sharedTag(QStringView ns, QStringView name, QStringView prefix)
    {
        // The key is only a hash, so the three parts are compared before a tag is reused. The
        // prefix is one of them because XmlOut::node() writes it back.
        const size_t key = qHashMulti(0, ns, name, prefix);
        const auto it = m_tags.constFind(key);
        if (it != m_tags.cend() && (*it)->ns == ns && (*it)->name == name && (*it)->prefix == prefix)
            return *it;
        QExplicitlySharedDataPointer<XmlNode::Tag> made(new XmlNode::Tag);
        made->ns = intern(m_uris, ns);
        made->name = intern(m_names, name);
        made->prefix = intern(m_names, prefix);
        if (it == m_tags.cend() && m_tags.size() < maxPoolSize) m_tags.insert(key, made);
        return made;
    }

    static constexpr qsizetype maxPoolSize = 4096;
    // Writing, masking and freeing a tree recurse along its depth.
    static constexpr std::size_t maxDepth = 256;
    QHash<size_t, QExplicitlySharedDataPointer<XmlNode::Tag>> m_tags;
    Pool m_uris;
    Pool m_names;
    TextBlocks m_texts;
};

XmlNode XmlNode::parse(const QByteArray& bytes)
{
    return XmlTreeBuilder().build(bytes);
}

// Writes no XML declaration, and throws ConversionError for text XML cannot hold.
QByteArray XmlNode::toXml() const
{
    QByteArray out;
    XmlOut writer(&out);
    writer.node(*this);
    return out;
}

// Skips text nodes in front; the pointer lasts only until the node list changes.
const XmlNode* XmlData::rootElement() const
{
    for (const XmlNode& n : m_nodes)
        if (n.isElement()) return &n;
    return nullptr;
}

} // namespace soap
