/*
 * Reads and writes single XML documents with the contract's types, without a proxy or a server. A
 * text goes through readDocument to an object and through writeDocument back to bytes, both
 * steered by a binding that supplies the registered types. The tests check what has to survive
 * that path, which documents are refused, and how the same types are put into a second binding.
 */
#include "TestContract.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/client/Bindings.h"
#include "platform/soap/message/Document.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::xmlEquivalent;

namespace {

const QString kOther = QStringLiteral("urn:test:other");

// Runs the registration on each call, so it has to tolerate being repeated; the returned reference
// is to the binding held by the process-wide registry.
const soap::Binding& testBinding()
{
    soaptest::Registersoaptest({});
    return soap::Bindings::instance().get(QStringLiteral("soaptest"));
}

// The table declares the default namespace and the prefix t on the root up front, so elements
// further down can use them without declarations of their own.
QByteArray writeNote(const soap::Binding& binding, const soaptest::Note& note)
{
    return soap::writeDocument(binding, note, kOther, QStringLiteral("Note"),
                               {{QString(), kOther}, {QStringLiteral("t"), QStringLiteral("urn:test:svc")}});
}

} // namespace

TEST(StandaloneDocument, RawXmlKeepsItsAttributesAndCarriageReturnsSurvive)
{
    // The carriage return is given as &#13; because an XML parser turns a literal CR LF into a
    // single LF. The element Method is kept as raw XML, with one plain and one prefixed attribute.
    const QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<Note xmlns="urn:test:other" xmlns:ds="urn:ds"><Text>line 1&#13;
line 2</Text><Method Algorithm="urn:sha256" ds:Kind="x"><ds:Param>1</ds:Param></Method><Count>3</Count></Note>)";
    const auto note = soap::readDocument<soaptest::Note>(testBinding(), text, kOther, QStringLiteral("Note"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->Text_(), QStringLiteral("line 1\r\nline 2"));
    ASSERT_TRUE(note->Method());
    EXPECT_EQ(note->Method()->attributes().size(), 2u);
    EXPECT_EQ(note->Count(), 3);

    const QByteArray written = writeNote(testBinding(), *note);
    // On writing, the carriage return must become a character reference again, or the next reader
    // would lose it.
    EXPECT_TRUE(written.contains("line 1&#13;\nline 2")) << written.toStdString();
    EXPECT_TRUE(
        written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Note xmlns=\"urn:test:other\""))
        << written.toStdString();
    EXPECT_TRUE(xmlEquivalent(written, text));
}

TEST(StandaloneDocument, PrefixesAreDeclaredOnceOnTheDocumentElement)
{
    soaptest::Note note;
    auto extra = std::make_unique<soaptest::Ext>();
    extra->setValue(QStringLiteral("v"));
    note.setExtra(std::move(extra));
    note.setCount(1);
    const QByteArray written = writeNote(testBinding(), note);
    // Two declarations are expected in total, the default namespace and t, both from the table in
    // writeNote; Extra and Value add none.
    EXPECT_EQ(written.count("xmlns"), 2) << written.toStdString();
    EXPECT_TRUE(written.contains("<Extra><Value>v</Value></Extra>")) << written.toStdString();
}

// Each case pairs a text with a word its message must contain, such as the wrong root's name, the
// wrong namespace or the element with the bad number x1.
TEST(StandaloneDocument, RefusedDocumentsGiveConversionErrorsThatNameThePlace)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        const char* messagePart;
    };
    const Case cases[] = {
        {"not well-formed", "<Note xmlns=\"urn:test:other\"><Count>1</Note>", "not well-formed"},
        {"other root", "<Invoice xmlns=\"urn:test:other\"/>", "Invoice"},
        {"other namespace", "<Note xmlns=\"urn:x\"/>", "urn:x"},
        {"bad number", "<Note xmlns=\"urn:test:other\"><Count>x1</Count></Note>", "Count"},
    };
    for (const Case& c : cases) {
        try {
            soap::readDocument<soaptest::Note>(testBinding(), c.text, kOther, QStringLiteral("Note"));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const soap::ConversionError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.messagePart))) << c.name << ": " << e.what();
        }
    }
}

// Registers just the types in a binding made by hand; the service interface stays out of it, as
// the failed lookup below shows.
TEST(StandaloneDocument, ATablesTypesServeAnotherBinding)
{
    soap::Binding other(QStringLiteral("other"), {});
    soaptest::RegistersoaptestTypes(other);
    soaptest::Note note;
    note.setText_(QStringLiteral("t"));
    EXPECT_TRUE(
        xmlEquivalent(writeNote(other, note), "<Note xmlns=\"urn:test:other\"><Text>t</Text></Note>"));
    EXPECT_TRUE(other.interfaces().find(soaptest::DocService::soapInterface()) == nullptr);

    // A label the other binding already gives another URI is refused.
    soap::Binding labelled(QStringLiteral("labelled"), {});
    labelled.defineNamespace("Other", QStringLiteral("urn:elsewhere"));
    EXPECT_THROW(soaptest::RegistersoaptestTypes(labelled), soap::SoapError);
}
