#pragma once

#include "platform/soap/client/Remotable.h"
#include "platform/soap/values/TypeTraits.h"
#include "platform/soap/values/XmlNode.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace soap {

class Binding;

// Standalone XML documents of a binding's message classes (an invoice file,
// not an envelope).

// Writes obj as the document element ns:name (UTF-8, with an XML declaration).
// The prefixes are declared on the document element, so no element below
// declares them again; an empty prefix declares the default namespace.
QByteArray writeDocument(const Binding& binding, const Remotable& obj, const QString& ns, const QString& name,
                         const std::vector<XmlNamespaceDeclaration>& prefixes = {});

// Reads a document whose element is ns:name into a new object of the declared
// class (or of a registered class derived from it that xsi:type names). Throws
// ConversionError when the text is not well-formed, has another document
// element, or holds a value its member refuses; nothing is returned half-read.
std::unique_ptr<Remotable> readDocument(const Binding& binding, const TypeInfo& declared,
                                        const QByteArray& bytes, const QString& ns, const QString& name);

template <class T>
std::unique_ptr<T> readDocument(const Binding& binding, const QByteArray& bytes, const QString& ns,
                                const QString& name)
{
    std::unique_ptr<Remotable> obj = readDocument(binding, typeOf<T>(), bytes, ns, name);
    return std::unique_ptr<T>(static_cast<T*>(obj.release()));
}

} // namespace soap
