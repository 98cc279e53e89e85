/*
 * Covers simple types that have a name of their own in the contract but are held in C++ as their
 * base, such as a Code stored in a QString. The name matters on the wire, as an array item's
 * element name in document style and as xsi:type in RPC style. The tests check the registration
 * first and then both styles through a proxy and a stub server, always beside a plain string that
 * must keep its own name.
 */
#include "SoapTestSupport.h"

#include "platform/soap/client/Bindings.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

namespace {

soaptest::ArrayOfCode codes(std::initializer_list<QString> items)
{
    soaptest::ArrayOfCode a;
    for (const QString& s : items)
        a.append(s);
    return a;
}

} // namespace

TEST(NamedSimpleType, IsHeldAsItsBaseAndItsRegistrationNamesNoOtherString)
{
    // Checked at compile time: the named types add no wrapper class around the value, and a
    // duration is held through a pointer.
    static_assert(std::is_same_v<soap::Storage<soaptest::Code>, QString>);
    static_assert(std::is_same_v<soap::Storage<soaptest::boolean_>, bool>);
    static_assert(std::is_same_v<soap::Storage<soaptest::Span>, std::unique_ptr<soap::XsDuration>>);
    soaptest::Registersoaptest({});
    const soap::TypeRegistry& types = soap::Bindings::instance().get(QStringLiteral("soaptest")).types();
    const soap::TypeRegistration* code = types.find(soaptest::Code::soapType());
    ASSERT_TRUE(code);
    EXPECT_EQ(code->xmlName, QStringLiteral("Code.Kind"));
    EXPECT_EQ(code->ns, QStringLiteral("urn:test:svc"));
    // The base types must stay out of the registry. If QString itself were registered as
    // Code.Kind, an ordinary string would be written under that name too.
    EXPECT_EQ(types.find(soap::builtinType<QString>()), nullptr);
    EXPECT_EQ(types.find(soap::builtinType<bool>()), nullptr);
}

TEST(NamedSimpleType, DocumentArrayItemsTakeTheTypesNameAndPlainStringsStayString)
{
    HttpStubServer server;
    auto proxy = testProxy<soaptest::DocService>(server);
    server.answer(envelope(R"(<LabelResponse xmlns="urn:test:svc"><LabelResult><Kind>K1</Kind>
        <Codes><Code.Kind>x</Code.Kind><Code.Kind>y</Code.Kind></Codes><Length>PT5M</Length></LabelResult></LabelResponse>)"));
    soaptest::Tagged tagged;
    tagged.setKind(QStringLiteral("K"));
    tagged.setCodes(codes({QStringLiteral("a"), QStringLiteral("b")}));
    // Same item values in C++ as in Codes, but a different array type, so these items are named
    // string and those of Codes are named Code.Kind.
    soaptest::ArrayOfString words;
    words.append(QStringLiteral("w"));
    tagged.setWords(words);
    tagged.setLength(std::make_unique<soap::XsDuration>(QStringLiteral("P1DT2H")));
    const auto result = proxy->Label(&tagged, QStringLiteral("c"));

    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, envelope(R"(<Label xmlns="urn:test:svc"><tagged>
        <Kind>K</Kind><Codes><Code.Kind>a</Code.Kind><Code.Kind>b</Code.Kind></Codes>
        <Words><string>w</string></Words><Length>P1DT2H</Length></tagged><code>c</code></Label>)")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Kind(), QStringLiteral("K1"));
    EXPECT_EQ(QStringList(result->Codes()), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    // The answer has no Words element, so the list is not merely empty but unspecified.
    EXPECT_FALSE(result->Words_Specified());
    ASSERT_TRUE(result->Length());
    EXPECT_EQ(result->Length()->text(), QStringLiteral("PT5M"));
}

TEST(NamedSimpleType, RpcValuesCarryTheRegisteredNameAsTheirType)
{
    HttpStubServer server;
    auto proxy = testProxy<soaptest::RpcService>(server);
    // The result is typed with the contract's own boolean and not with xsd:boolean, and must still
    // be read as a bool.
    server.answer(envelope(R"(<r:CheckResponse xmlns:r="urn:test:rpc" xmlns:t="urn:test:svc">
        <CheckReturn xsi:type="t:boolean">true</CheckReturn></r:CheckResponse>)"));
    EXPECT_TRUE(proxy->Check(codes({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("o"),
                             QStringLiteral("p")));
    // All three arguments are built from QStrings, yet the array, its items and the single code
    // carry t:Code.Kind while the last one carries xsd:string. The type comes from the parameter's
    // declaration, not from the stored value.
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, envelope(R"(<r:Check xmlns:r="urn:test:rpc"
        xmlns:t="urn:test:svc" soap:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">
        <codes xsi:type="enc:Array" enc:arrayType="t:Code.Kind[2]"><item xsi:type="t:Code.Kind">a</item>
        <item xsi:type="t:Code.Kind">b</item></codes><one xsi:type="t:Code.Kind">o</one>
        <plain xsi:type="xsd:string">p</plain></r:Check>)")));
}
