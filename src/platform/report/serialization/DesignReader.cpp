/*
 * Fills a Report from design XML, plain or gzip-compressed. readDesign unpacks the bytes, checks
 * the declared encoding and runs a Reader, which walks the tree from report to pages, bands and
 * objects in one forward pass. Attributes become Qt properties through the meta-object system, and
 * the factory functions turn element names into objects. Reading is strict: an unknown element or
 * attribute mostly ends in a DesignError that tells where it stands.
 */
#include "platform/report/serialization/DesignReader.h"

#include "platform/report/ReportError.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"
#include "platform/report/serialization/Gzip.h"
#include "platform/report/serialization/ObjectFactory.h"
#include "platform/report/serialization/PropertyText.h"

#include <QXmlStreamReader>

namespace report {

namespace {

// All read methods share the position of m_xml. Each is entered with the reader on its own start
// element and must leave it at the matching end element, or the caller's loop stops early or reads
// the wrong level.
class Reader
{
public:
    explicit Reader(const QByteArray& xml) : m_xml(xml) {}

    void read(Report& report)
    {
        if (!m_xml.readNextStartElement()) failXml(QStringLiteral("The design holds no elements"));
        if (m_xml.name() != QLatin1String("Report")) fail(QStringLiteral("root element <Report> expected"));
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            // A design without a version attribute is accepted; one that has it must say exactly
            // "1".
            if (a.name() == QLatin1String("version")) {
                if (a.value() != QLatin1String("1"))
                    fail(QStringLiteral("design format version %1 is not supported").arg(a.value()));
            } else if (a.name() == QLatin1String("name")) {
                // The name goes through setName, not through the property lookup of
                // applyAttribute.
                report.setName(a.value().toString());
            } else {
                applyAttribute(&report, a);
            }
        }
        // The fixed names are tested first; any other name goes to createPage, where a null result
        // means an unknown element.
        while (nextChild()) {
            if (m_xml.name() == QLatin1String("Variables"))
                readVariables(report);
            else if (m_xml.name() == QLatin1String("Styles"))
                readStyles(report);
            else if (ReportPage* page = createPage(m_xml.name().toString(), &report))
                readPage(*page);
            else
                unknownElement();
        }
        if (m_xml.hasError()) failXml(m_xml.errorString());
    }

private:
    // Moves to the next child element of the current one; false at its end.
    bool nextChild()
    {
        // readNextStartElement returns false both at the end of the parent and on broken XML, so
        // the error has to be checked to tell the two apart.
        bool found = m_xml.readNextStartElement();
        if (m_xml.hasError()) failXml(m_xml.errorString());
        return found;
    }

    QString where() const
    {
        QString name = m_xml.attributes().value(QLatin1String("name")).toString();
        QString element = QStringLiteral("<%1>").arg(m_xml.name());
        if (!name.isEmpty()) element += QStringLiteral(" \"%1\"").arg(name);
        return QStringLiteral("element %1 at line %2").arg(element).arg(m_xml.lineNumber());
    }

    [[noreturn]] void fail(const QString& what) const
    {
        throw DesignError(QStringLiteral("Report design error in %1: %2").arg(where(), what));
    }

    // For XML that cannot be parsed. The current element may then be incomplete, so the message
    // takes the enclosing element from m_open and adds the column.
    [[noreturn]] void failXml(const QString& what) const
    {
        QString inside = m_open.isEmpty() ? QString() : QStringLiteral(" inside <%1>").arg(m_open.last());
        throw DesignError(QStringLiteral("Report design error at line %1, column %2%3: %4")
                              .arg(m_xml.lineNumber())
                              .arg(m_xml.columnNumber())
                              .arg(inside, what));
    }

    [[noreturn]] void unknownElement() const { fail(QStringLiteral("unknown element")); }

    void applyAttribute(QObject* object, const QXmlStreamAttribute& a)
    {
        const QMetaObject* meta = object->metaObject();
        int index = meta->indexOfProperty(a.name().toLatin1().constData());
        // An unknown name gives -1, and the lowest indexes belong to QObject's own properties such
        // as objectName. Both lie below this count, so a design can set only properties declared
        // in derived classes.
        if (index < QObject::staticMetaObject.propertyCount())
            fail(QStringLiteral("unknown attribute '%1'").arg(a.name()));
        if (!setPropertyFromText(object, meta->property(index), a.value().toString()))
            fail(QStringLiteral("attribute '%1' has an invalid value '%2'").arg(a.name(), a.value()));
    }

    void applyAttributes(ReportComponent* component)
    {
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            if (a.name() == QLatin1String("name"))
                component->setName(a.value().toString());
            else
                applyAttribute(component, a);
        }
        // Checked after the loop because the name may stand anywhere among the attributes.
        if (component->name().isEmpty()) fail(QStringLiteral("the name is missing"));
    }

    // Keeps m_open in step with the nesting: the name is added on entry and removed on every way
    // out, exceptions included. It is copied to a QString because the view from m_xml.name() does
    // not outlast the next read.
    struct Scope
    {
        QStringList& open;
        Scope(QStringList& list, QStringView name) : open(list) { open.append(name.toString()); }
        ~Scope() { open.removeLast(); }
    };

    void readVariables(Report& report)
    {
        Scope scope(m_open, m_xml.name());
        while (nextChild()) {
            if (m_xml.name() != QLatin1String("Variable")) unknownElement();
            auto attributes = m_xml.attributes();
            QString name = attributes.value(QLatin1String("name")).toString();
            if (name.isEmpty()) fail(QStringLiteral("the name is missing"));
            // A missing expression attribute is stored as an empty text.
            report.setVariable(name, attributes.value(QLatin1String("expression")).toString());
            // Moves to the end of the Variable element, so that the next nextChild finds its
            // sibling. Anything nested in it is skipped without an error.
            m_xml.skipCurrentElement();
        }
    }

    void readStyles(Report& report)
    {
        Scope scope(m_open, m_xml.name());
        while (nextChild()) {
            if (m_xml.name() != QLatin1String("Style")) unknownElement();
            QString name = m_xml.attributes().value(QLatin1String("name")).toString();
            if (name.isEmpty()) fail(QStringLiteral("the name is missing"));
            ReportStyle* style = report.addStyle(name);
            for (const QXmlStreamAttribute& a : m_xml.attributes())
                if (a.name() != QLatin1String("name")) applyAttribute(style, a);
            // Does two jobs: refuses children and moves past the end of this Style. Without the
            // call, the loop's nextChild would meet that end, return false and drop the remaining
            // styles.
            if (nextChild()) unknownElement();
        }
    }

    void readPage(ReportPage& page)
    {
        Scope scope(m_open, m_xml.name());
        applyAttributes(&page);
        while (nextChild()) {
            auto type = bandTypeFromName(m_xml.name().toString());
            // The type is turned back into its name and compared, so only the exact spelling that
            // bandTypeName gives is accepted.
            if (!type || bandTypeName(*type) != m_xml.name()) unknownElement();
            readBand(*new Band(*type, &page));
        }
    }

    void readBand(Band& band)
    {
        Scope scope(m_open, m_xml.name());
        applyAttributes(&band);
        while (nextChild()) {
            ReportObject* object = createObject(m_xml.name().toString(), &band);
            // The factory returns null for a name it does not know.
            if (!object) unknownElement();
            readObject(*object);
        }
    }

    void readObject(ReportObject& object)
    {
        Scope scope(m_open, m_xml.name());
        applyAttributes(&object);
        // Null for objects that are not memos, for which any child element is then an error.
        auto* memo = qobject_cast<MemoView*>(&object);
        while (nextChild()) {
            if (memo && m_xml.name() == QLatin1String("DisplayFormat"))
                readPlain(memo->displayFormat());
            else if (memo && m_xml.name() == QLatin1String("Highlight"))
                readPlain(memo->addHighlight());
            else
                unknownElement();
        }
    }

    // An element of attributes only (display format, highlight).
    void readPlain(QObject* target)
    {
        Scope scope(m_open, m_xml.name());
        for (const QXmlStreamAttribute& a : m_xml.attributes())
            applyAttribute(target, a);
        // As in readStyles, this also brings the reader to the end of the element, which the loop
        // in readObject relies on.
        if (nextChild()) unknownElement();
    }

    QXmlStreamReader m_xml;
    // Names of the elements being read, outermost first; the root is not among them, so an error
    // directly under it names no enclosing element.
    QStringList m_open;
};

// Designs are read as UTF-8 or UTF-16 only: the encoding a declaration names
// must be one of them.
void checkDeclaredEncoding(const QByteArray& xml)
{
    static const QStringList readable = {QStringLiteral("UTF-8"), QStringLiteral("UTF-16"),
                                         QStringLiteral("UTF-16LE"), QStringLiteral("UTF-16BE")};
    // A separate reader is used so that the real one still starts at the first byte.
    QXmlStreamReader declaration(xml);
    // Input that does not begin as a document is let through here; Reader then reports the error
    // with its position.
    if (declaration.readNext() != QXmlStreamReader::StartDocument) return;
    const QString encoding = declaration.documentEncoding().toString();
    // Passes when no encoding is declared; the comparison ignores case, so "utf-8" is accepted.
    if (!encoding.isEmpty() && !readable.contains(encoding, Qt::CaseInsensitive))
        throw DesignError(
            QStringLiteral("Report design error: the encoding '%1' is not read; designs are UTF-8 or UTF-16")
                .arg(encoding));
}

} // namespace

// The target is filled while reading and nothing is rolled back, so after a DesignError it may
// hold part of the design.
void readDesign(const QByteArray& bytes, Report& target)
{
    if (bytes.trimmed().isEmpty()) throw DesignError(QStringLiteral("The report design is empty"));
    const QByteArray xml = isGzip(bytes) ? gzipDecompress(bytes) : bytes;
    checkDeclaredEncoding(xml);
    Reader reader(xml);
    reader.read(target);
}

} // namespace report
