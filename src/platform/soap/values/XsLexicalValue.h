#pragma once

#include <QString>

namespace soap {

// An XML Schema value kept exactly as its lexical text, so that fraction
// digits, offsets and trailing zeros survive a read and a write.
class XsLexicalValue
{
public:
    virtual ~XsLexicalValue() = default;

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // Stores text after checking it against the type; throws ConversionError.
    void setText(const QString& text);

    // The XML Schema type name ("dateTime", "decimal", ...).
    virtual const char* xsdName() const = 0;

protected:
    virtual bool isValid(const QString& text) const = 0;

private:
    QString m_text;
};

} // namespace soap
