/*
 * Turns a report into XML text, walking from the root through variables, styles and pages down to
 * bands and their objects. At each level a fresh object of the same kind supplies the defaults,
 * and a property becomes an attribute only when its text differs from the fresh one's. Child
 * elements follow their parent's attributes, because QXmlStreamWriter takes attributes only
 * straight after a start tag. The finished text is made pure ASCII in a last pass and compressed
 * on request.
 */
#include "platform/report/serialization/DesignWriter.h"

#include "platform/report/ReportError.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"
#include "platform/report/serialization/Gzip.h"
#include "platform/report/serialization/ObjectFactory.h"
#include "platform/report/serialization/PropertyText.h"
#include "platform/text/XmlText.h"

#include <QXmlStreamWriter>
#include <memory>

namespace report {

namespace {

constexpr auto kFormatVersion = "1";

// Writes one attribute; a value XML 1.0 cannot hold is refused naming its owner and attribute.
void writeAttribute(QXmlStreamWriter& xml, const QString& owner, const QString& name, const QString& value)
{
    // The second argument tells the error where the text belongs: the attribute text of Memo1 is
    // labelled Memo1.text.
    text::requireXmlText<ReportError>(value, QStringLiteral("%1.%2").arg(owner, name));
    xml.writeAttribute(name, value);
}

// Walks up the parents to the nearest object with a name, so a nameless part is reported under its
// owner. With no name on the way, or a null object, the answer is Report.
QString ownerName(const QObject* object)
{
    for (const QObject* o = object; o; o = o->parent())
        if (!o->objectName().isEmpty()) return o->objectName();
    return QStringLiteral("Report");
}

// Writes the properties of object whose text differs from that of pristine.
void writeChangedProperties(QXmlStreamWriter& xml, const QObject* object, const QObject* pristine)
{
    // The list comes from object alone, so pristine must be of the same class for both reads to
    // mean the same property.
    for (const QMetaProperty& property : designProperties(object)) {
        QString value = propertyText(object, property);
        // Texts are compared, not values: whatever propertyText renders alike counts as unchanged
        // and is left out.
        if (value == propertyText(pristine, property)) continue;
        writeAttribute(xml, ownerName(object), QString::fromLatin1(property.name()), value);
    }
}

// Lets a caller leave out an element that would carry no attributes.
bool differs(const QObject* object, const QObject* pristine)
{
    for (const QMetaProperty& property : designProperties(object))
        if (propertyText(object, property) != propertyText(pristine, property)) return true;
    return false;
}

void writeMemoParts(QXmlStreamWriter& xml, const MemoView& memo)
{
    DisplayFormat pristineFormat;
    if (differs(memo.displayFormat(), &pristineFormat)) {
        xml.writeStartElement(QStringLiteral("DisplayFormat"));
        writeChangedProperties(xml, memo.displayFormat(), &pristineFormat);
        xml.writeEndElement();
    }
    // Each highlight gets an element even when nothing in it was changed, since dropping one would
    // shorten the list and shift those after it.
    Highlight pristineHighlight;
    for (const Highlight* highlight : memo.highlights()) {
        xml.writeStartElement(QStringLiteral("Highlight"));
        writeChangedProperties(xml, highlight, &pristineHighlight);
        xml.writeEndElement();
    }
}

void writeObject(QXmlStreamWriter& xml, const ReportObject& object)
{
    // Created without a parent, so the unique_ptr is its sole owner. The tag must be one the
    // factory knows, as createObject returns null for any other.
    std::unique_ptr<ReportObject> pristine(createObject(object.tagName(), nullptr));
    xml.writeStartElement(object.tagName());
    writeAttribute(xml, ownerName(&object), QStringLiteral("name"), object.name());
    writeChangedProperties(xml, &object, pristine.get());
    // The memo's parts are child elements, so they must wait until the last attribute is out.
    if (auto* memo = qobject_cast<const MemoView*>(&object)) writeMemoParts(xml, *memo);
    xml.writeEndElement();
}

void writeBand(QXmlStreamWriter& xml, const Band& band)
{
    // Built with the band's own type, so that a default depending on the type is not taken for a
    // change.
    Band pristine(band.type());
    xml.writeStartElement(band.tagName());
    writeAttribute(xml, ownerName(&band), QStringLiteral("name"), band.name());
    writeChangedProperties(xml, &band, &pristine);
    for (const ReportObject* object : band.objects())
        writeObject(xml, *object);
    xml.writeEndElement();
}

void writePage(QXmlStreamWriter& xml, const ReportPage& page)
{
    // Looked up by tag rather than built as a plain ReportPage, so that a page of a derived class
    // is compared with the defaults of that class.
    std::unique_ptr<ReportPage> pristine(createPage(page.tagName(), nullptr));
    xml.writeStartElement(page.tagName());
    writeAttribute(xml, ownerName(&page), QStringLiteral("name"), page.name());
    writeChangedProperties(xml, &page, pristine.get());
    for (const Band* band : page.bands())
        writeBand(xml, *band);
    xml.writeEndElement();
}

void writeVariables(QXmlStreamWriter& xml, const Report& report)
{
    if (report.variables().isEmpty()) return;
    xml.writeStartElement(QStringLiteral("Variables"));
    for (const auto& [name, expression] : report.variables()) {
        xml.writeStartElement(QStringLiteral("Variable"));
        // A bad name is reported under Variables, since the name itself is what cannot be written.
        // A bad expression is reported under its variable, as Total.expression for one called
        // Total.
        writeAttribute(xml, QStringLiteral("Variables"), QStringLiteral("name"), name);
        writeAttribute(xml, name, QStringLiteral("expression"), expression);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeStyles(QXmlStreamWriter& xml, const Report& report)
{
    if (report.styles().isEmpty()) return;
    // One default style serves the whole list, as it is only read.
    ReportStyle pristine;
    xml.writeStartElement(QStringLiteral("Styles"));
    for (const ReportStyle* style : report.styles()) {
        xml.writeStartElement(QStringLiteral("Style"));
        writeAttribute(xml, QStringLiteral("Styles"), QStringLiteral("name"), style->name());
        writeChangedProperties(xml, style, &pristine);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// Every character outside printable ASCII as a character reference. Element
// and attribute names are ASCII, so only values and text change. Values with
// a lone surrogate were refused on writing; should one come, it becomes U+FFFD.
QByteArray asciiSafe(const QString& xml)
{
    QByteArray out;
    // The spare eighth leaves room for some references; a text with many of them just makes the
    // array grow.
    out.reserve(xml.size() + xml.size() / 8);
    for (qsizetype i = 0; i < xml.size(); ++i) {
        char32_t code = xml.at(i).unicode();
        // Two UTF-16 units can form one character: D83D and DE00 combine to U+1F600, written as
        // reference number 128512. The extra step of i passes over the low half, which would
        // otherwise be taken for a lone surrogate on the next round.
        if (QChar::isHighSurrogate(code) && i + 1 < xml.size() && xml.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(xml.at(i), xml.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(code)) {
            code = QChar::ReplacementCharacter;
        }
        if (code < 0x80)
            out.append(static_cast<char>(code));
        else
            out.append("&#").append(QByteArray::number(static_cast<uint>(code))).append(';');
    }
    return out;
}

} // namespace

QByteArray writeDesign(const Report& report, bool compressed)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Report"));
    xml.writeAttribute(QStringLiteral("version"), QString::fromLatin1(kFormatVersion));
    if (!report.name().isEmpty())
        writeAttribute(xml, QStringLiteral("Report"), QStringLiteral("name"), report.name());
    if (!report.description().isEmpty())
        writeAttribute(xml, QStringLiteral("Report"), QStringLiteral("description"), report.description());
    writeVariables(xml, report);
    writeStyles(xml, report);
    for (const ReportPage* page : report.pages())
        writePage(xml, *page);
    xml.writeEndElement();
    xml.writeEndDocument();
    // Checked before the text is used, so a partly written design is not returned.
    if (xml.hasError()) throw ReportError(QStringLiteral("The report design cannot be written"));
    // References are put in after the writer is done, because it would escape the ampersand of one
    // placed in a value beforehand.
    QByteArray bytes = asciiSafe(text);
    return compressed ? gzipCompress(bytes) : bytes;
}

} // namespace report
