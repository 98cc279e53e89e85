/*
 * Covers the two message styles besides wrapped document calls: RPC with encoded values, and a
 * literal parameter that is itself the body's element. Each test queues an answer at a stub
 * server, calls a proxy and checks the result together with the request that was sent. In RPC
 * style the values carry xsi:type, arrays state their item type and length, and answers may point
 * to values stored elsewhere in the body.
 */
#include "SoapTestSupport.h"

#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

TEST(RpcStyle, WritesEncodedValuesAndReadsInOutArraysBack)
{
    HttpStubServer server;
    auto proxy = testProxy<soaptest::RpcService>(server);
    server.answer(
        envelope(R"(<r:SwapResponse xmlns:r="urn:test:rpc"><SwapReturn xsi:type="xsd:int">2</SwapReturn>
        <NAMES xsi:type="enc:Array" enc:arrayType="xsd:string[2]"><item>b</item><item>a</item></NAMES></r:SwapResponse>)"));
    // Passed by reference and used both ways: the request carries a, b, and after the call the
    // same object holds the server's b, a. The old items are replaced, not added to.
    soaptest::ArrayOfString names;
    names.append(QStringLiteral("a"));
    names.append(QStringLiteral("b"));
    EXPECT_EQ(proxy->Swap(QStringLiteral("S"), names), 2);
    EXPECT_EQ(QStringList(names), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, envelope(R"(<r:Swap xmlns:r="urn:test:rpc"
        soap:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><SITE xsi:type="xsd:string">S</SITE>
        <NAMES xsi:type="enc:Array" enc:arrayType="xsd:string[2]"><item xsi:type="xsd:string">a</item>
        <item xsi:type="xsd:string">b</item></NAMES></r:Swap>)")));
    // This service has no action, which is sent as an empty quoted string and not by leaving the
    // header out.
    EXPECT_EQ(server.lastRequest().header("SOAPAction"), "\"\"");
    EXPECT_EQ(server.lastRequest().header("Content-Type"), "text/xml; charset=UTF-8");
}

TEST(RpcStyle, FollowsHrefToMultiRefElements)
{
    HttpStubServer server;
    auto proxy = testProxy<soaptest::RpcService>(server);
    // The values are reached in two steps: the return element points to id0, the pair, and a
    // member of the pair points to id1, the number 4. The targets stand beside the response
    // element, so they have to be looked up in the whole body.
    server.answer(
        envelope(R"(<r:GetPairResponse xmlns:r="urn:test:rpc"><GetPairReturn href="#id0"/></r:GetPairResponse>
        <multiRef id="id0" xmlns:r="urn:test:rpc" xsi:type="r:Pair"><A xsi:type="xsd:string">x</A><B href="#id1"/></multiRef>
        <multiRef id="id1" xsi:type="xsd:int">4</multiRef>)"));
    const auto pair = proxy->GetPair(QStringLiteral("k"));
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->A, QStringLiteral("x"));
    EXPECT_EQ(pair->B, 4);
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, envelope(R"(<r:GetPair xmlns:r="urn:test:rpc"
        soap:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><Key xsi:type="xsd:string">k</Key></r:GetPair>)")));
}

// A variant has no type fixed by the contract, so the value decides on writing and xsi:type
// decides on reading.
TEST(RpcStyle, VariantsTravelWithTheXsiTypeOfTheirValue)
{
    HttpStubServer server;
    auto proxy = testProxy<soaptest::RpcService>(server);
    server.answer(envelope(
        R"(<r:AnyResponse xmlns:r="urn:test:rpc"><AnyReturn xsi:type="xsd:boolean">1</AnyReturn></r:AnyResponse>)"));
    // The qint64 goes out as xsd:long, and the answer, typed xsd:boolean with the text 1, comes
    // back as a bool and not as a number or string.
    const QVariant result = proxy->Any(QVariant(qint64(5)));
    EXPECT_EQ(result.typeId(), QMetaType::Bool);
    EXPECT_TRUE(result.toBool());
    EXPECT_TRUE(server.lastRequest().body.contains("<value xsi:type=\"xsd:long\">5</value>"))
        << server.lastRequest().body.toStdString();
}

// No element named after the operation appears: the request object is the direct child of the
// body, and the response element itself is the result.
TEST(LiteralParameter, BodyHoldsTheParameterElementAndTheResultElement)
{
    HttpStubServer server;
    auto proxy = testProxy<soaptest::LitService>(server);
    server.answer(envelope(R"(<SubmitResponse xmlns="urn:test:svc"><Ok>true</Ok></SubmitResponse>)"));
    soaptest::SubmitRequest request;
    request.setNo(QStringLiteral("1"));
    const auto response = proxy->Submit(&request);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->Ok);
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body,
                              envelope(R"(<SubmitRequest xmlns="urn:test:svc"><No>1</No></SubmitRequest>)")));
}
