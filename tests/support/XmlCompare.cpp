/*
 * Parses both documents into trees of Node and walks the trees in parallel, stopping at the first
 * difference. Namespace prefixes are resolved while parsing, since the declarations in scope are
 * known only then; the comparison sees just expanded names. The order of child elements counts,
 * that of attributes does not.
 */
#include "support/XmlCompare.h"

#include <QMap>
#include <QString>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace testsupport {

namespace {

struct Node
{
    QString name; // "{ns}local"
    QMap<QString, QString> attributes;
    QString text;
    std::vector<std::unique_ptr<Node>> children;
};

QString expanded(QStringView ns, QStringView local)
{
    return QStringLiteral("{%1}%2").arg(ns, local);
}

// Only these attributes have values read as prefixed names; a prefix in any other value or in text
// is compared literally.
bool isQNameAttribute(const QString& name)
{
    return name == QLatin1String("{http://www.w3.org/2001/XMLSchema-instance}type") ||
           name == QLatin1String("{http://schemas.xmlsoap.org/soap/encoding/}arrayType");
}

// Searches from the innermost scope outwards, so a redeclared prefix hides the outer one. With xsd
// bound to "urn:x", "xsd:string[2]" becomes "{urn:x}string[2]". A value without a colon looks up
// the default namespace, and one whose prefix is not found stays as it is.
QString resolveQName(const QString& value, const std::vector<QMap<QString, QString>>& scopes)
{
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    const QString prefix = colon < 0 ? QString() : value.left(colon);
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
        if (it->contains(prefix)) return expanded(it->value(prefix), value.mid(colon + 1));
    return value;
}

std::unique_ptr<Node> parse(const QByteArray& xml, QString* error)
{
    QXmlStreamReader reader(xml);
    std::vector<Node*> stack;
    std::vector<QMap<QString, QString>> scopes;
    std::unique_ptr<Node> root;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            QMap<QString, QString> scope;
            for (const auto& d : reader.namespaceDeclarations())
                scope.insert(d.prefix().toString(), d.namespaceUri().toString());
            // Pushed before the attributes are read, because an element's own declarations also
            // apply to its attribute values. Elements without declarations push an empty map,
            // which keeps scopes and stack the same depth for the pops at the end tag.
            scopes.push_back(scope);
            auto node = std::make_unique<Node>();
            node->name = expanded(reader.namespaceUri(), reader.name());
            for (const auto& a : reader.attributes()) {
                const QString name = expanded(a.namespaceUri(), a.name());
                node->attributes.insert(name, isQNameAttribute(name)
                                                  ? resolveQName(a.value().toString(), scopes)
                                                  : a.value().toString());
            }
            // The stack only borrows nodes; the parent or root owns them. The pointer stays valid
            // after the move and when a children vector grows, as the node itself does not move.
            Node* raw = node.get();
            if (stack.empty())
                root = std::move(node);
            else
                stack.back()->children.push_back(std::move(node));
            stack.push_back(raw);
        } else if (reader.isEndElement()) {
            Node* n = stack.back();
            // Drops indentation between child elements. An element without children keeps its
            // whitespace, so a single space there differs from no text.
            if (!n->children.empty() && n->text.trimmed().isEmpty()) n->text.clear();
            stack.pop_back();
            scopes.pop_back();
        } else if (reader.isCharacters() && !stack.empty()) {
            // Appends, since one element's text can arrive in several pieces, split by children or
            // comments.
            stack.back()->text += reader.text();
        }
    }
    // An error can come after part of the tree is built; that part is discarded.
    if (reader.hasError()) {
        *error = reader.errorString();
        return nullptr;
    }
    return root;
}

QString describe(const Node& n)
{
    QString s = n.name;
    for (auto it = n.attributes.cbegin(); it != n.attributes.cend(); ++it)
        s += QStringLiteral(" %1=\"%2\"").arg(it.key(), it.value());
    return s;
}

bool compare(const Node& a, const Node& e, const QString& path, QString* difference)
{
    const QString here = path + QLatin1Char('/') + e.name;
    if (a.name != e.name) {
        *difference = QStringLiteral("%1: element %2 instead").arg(here, a.name);
        return false;
    }
    // QMap keeps its keys sorted, so the order in the source does not matter.
    if (a.attributes != e.attributes) {
        *difference = QStringLiteral("%1: attributes differ\n  actual:   %2\n  expected: %3")
                          .arg(here, describe(a), describe(e));
        return false;
    }
    if (a.text != e.text) {
        *difference = QStringLiteral("%1: text \"%2\", expected \"%3\"").arg(here, a.text, e.text);
        return false;
    }
    const std::size_t n = std::min(a.children.size(), e.children.size());
    // Shared positions come before the count check, so a child inserted early is usually reported
    // as a different element at its position.
    for (std::size_t i = 0; i < n; ++i)
        if (!compare(*a.children[i], *e.children[i], here, difference)) return false;
    if (a.children.size() != e.children.size()) {
        const bool extra = a.children.size() > e.children.size();
        // The first child past the shared ones: with 3 actual and 2 expected children, n is 2 and
        // actual child 2 is unexpected.
        const Node& first = extra ? *a.children[n] : *e.children[n];
        *difference =
            QStringLiteral("%1: %2 child %3")
                .arg(here, extra ? QStringLiteral("unexpected") : QStringLiteral("missing"), first.name);
        return false;
    }
    return true;
}

} // namespace

testing::AssertionResult xmlEquivalent(const QByteArray& actual, const QByteArray& expected)
{
    QString error;
    const auto a = parse(actual, &error);
    if (!a)
        return testing::AssertionFailure() << "actual XML is not well-formed: " << error.toStdString() << "\n"
                                           << actual.toStdString();
    const auto e = parse(expected, &error);
    if (!e) return testing::AssertionFailure() << "expected XML is not well-formed: " << error.toStdString();
    QString difference;
    if (!compare(*a, *e, QString(), &difference))
        return testing::AssertionFailure() << difference.toStdString() << "\nactual XML:\n"
                                           << actual.toStdString();
    return testing::AssertionSuccess();
}

} // namespace testsupport
