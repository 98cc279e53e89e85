/*
 * Drives document-style calls of the test contract through a real HTTP round trip. In each test
 * that expects traffic, the stub server is given its canned answer first, then a proxy method is
 * called, and then the recorded request body and the returned object are checked. Queuing the
 * answer has to come before the call, because the call waits for the response. Requests are mostly
 * compared as XML, so prefixes and layout may differ, while a few checks search the raw bytes
 * where the exact text matters.
 */
#include "SoapTestSupport.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/TransportError.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

namespace {

// Seven fractional digits and an offset are more than a QDateTime holds, since it stops at
// milliseconds: .1234567 would come back as .123. The value therefore shows whether the original
// text is kept.
const QString kSevenDigits = QStringLiteral("2024-01-05T09:07:03.1234567+03:00");

// Builds the contract's array type in the order of the list, so that a test can pass its items
// inline to a setter.
soaptest::ArrayOfString strings(std::initializer_list<QString> items)
{
    soaptest::ArrayOfString a;
    for (const QString& s : items)
        a.append(s);
    return a;
}

} // namespace

// GoogleTest builds a new fixture for each test, so recorded requests, headers, monitor and URL of
// one proxy do not reach the next test. The contract's binding is shared by the whole process and
// does outlive the fixture.
class DocumentStyle : public testing::Test
{
protected:
    // Has to stay declared before proxy: members are initialised in this order and the proxy's
    // initialiser asks the server for its URL. On destruction the proxy goes first.
    HttpStubServer server;
    std::unique_ptr<soaptest::DocService> proxy = testProxy<soaptest::DocService>(server);
};

// Required members go out even when untouched, with zero, false or an empty element, while
// optional members whose specified flag was not set leave no element at all.
TEST_F(DocumentStyle, NewObjectWritesOnlyItsRequiredMembers)
{
    // The response element is there but has no EchoResult child, which the proxy turns into a null
    // pointer and not into an error.
    server.answer(envelope("<EchoResponse xmlns=\"urn:test:svc\"/>"));
    soaptest::Item item;
    EXPECT_EQ(proxy->Echo(&item), nullptr); // optional result left out
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, envelope(R"(<Echo xmlns="urn:test:svc"><item>
        <Id>0</Id><Rate>0</Rate><Active>false</Active><Remark></Remark><Small>0</Small><Tiny>0</Tiny><Big>0</Big>
        </item></Echo>)")));
    // The quotes are part of the header value, as SOAP 1.1 sends the action as a quoted string.
    EXPECT_EQ(server.lastRequest().header("SOAPAction"), "\"urn:test:svc#Echo\"");
}

// Sets the members one by one to values that would expose a wrong conversion, then compares the
// whole request, which also shows the elements in the contract's order and not in an order chosen
// by the caller.
TEST_F(DocumentStyle, EveryMemberFlagOnTheWire)
{
    server.answer(envelope("<EchoResponse xmlns=\"urn:test:svc\"/>"));
    soaptest::Item item;
    item.Id = 7;
    item.setName_(QString()); // the specified flag decides, not the value
    // Amount is text with attributes: Value becomes the content of Price and the other two become
    // attributes. The expected XML has currencyID without a namespace and unitCode in
    // urn:test:svc, hence the t prefix there.
    auto price = std::make_unique<soaptest::Amount>();
    price->Value = std::make_unique<soap::XsDecimal>(QStringLiteral("12.50"));
    price->setcurrencyID(QStringLiteral("TRY"));
    price->setunitCode(QStringLiteral("C62"));
    item.setPrice(std::move(price));
    // 0.1 has no exact binary form, so a writer with a fixed high precision would give a long tail
    // of digits. The short text 0.1 is expected.
    item.Rate = 0.1;
    item.Active = true;
    item.setWhen(std::make_unique<soap::XsDateTime>(kSevenDigits));
    // The decimal is built from text and keeps its trailing zero: 0.10 must not shrink to 0.1.
    item.setTotal(std::make_unique<soap::XsDecimal>(QStringLiteral("0.10")));
    // A C++ name cannot start with a digit, so the enumerator has an underscore that the wire
    // value 301 does not.
    item.setKind(soaptest::ItemKind::_301);
    // Two array shapes side by side: Tags repeats its own element per item with no wrapper, while
    // Notes is one element that holds a Note per item.
    item.setTags(strings({QStringLiteral("a"), QStringLiteral("b")}));
    item.setNotes(strings({QStringLiteral("x")}));
    // Plain is unqualified, so the expected XML resets the default namespace with xmlns="" on that
    // element.
    item.setPlain_(QStringLiteral("p"));
    // These three characters are markup in XML and have to be escaped on writing; as sent they
    // read &lt;&amp;&gt;.
    item.Remark = QStringLiteral("<&>");
    // Binary content travels as base64: the two bytes 01 02 become AQI=.
    item.setBlob(QByteArray("\x01\x02", 2));
    auto extra = std::make_unique<soaptest::Ext>();
    extra->setValue(QStringLiteral("e"));
    item.setExtra(std::move(extra));
    // Calling the setter marks the member as specified even with a null value, so the element is
    // written with xsi:nil="true" where an untouched member would be left out.
    item.setLater(nullptr);
    item.Small = -3;
    // 200 does not fit a signed 8-bit number and must come out as digits, not as a character or as
    // -56.
    item.Tiny = 200;
    // Larger than 4294967295, the top of the unsigned 32-bit range, so a narrowing step on the way
    // would change the digits.
    item.Big = 9000000000LL;
    proxy->Echo(&item);

    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, envelope(R"(<Echo xmlns="urn:test:svc"><item>
        <Id>7</Id><Name/>
        <Price xmlns:t="urn:test:svc" currencyID="TRY" t:unitCode="C62">12.50</Price>
        <Rate>0.1</Rate><Active>true</Active><When>2024-01-05T09:07:03.1234567+03:00</When><Total>0.10</Total>
        <Kind>301</Kind><Tags>a</Tags><Tags>b</Tags><Notes><Note>x</Note></Notes><Plain xmlns="">p</Plain>
        <Remark>&lt;&amp;&gt;</Remark><Blob>AQI=</Blob>
        <o:Extra xmlns:o="urn:test:other"><o:Value>e</o:Value></o:Extra>
        <Later xsi:nil="true"/><Small>-3</Small><Tiny>200</Tiny><Big>9000000000</Big>
        </item></Echo>)")));
}

// Reads an answer that uses less common but valid spellings, then sends the same object back to
// show that neither its class nor its date-time text was lost in between.
TEST_F(DocumentStyle, ReadsADerivedClassByXsiTypeAndKeepsLexicalValues)
{
    // The answer mixes several cases: a prefixed type name in xsi:type, a number with an exponent,
    // a boolean written as 1, a nil string, an element the contract does not know, and a child
    // from another namespace.
    server.answer(envelope(
        R"(<EchoResponse xmlns="urn:test:svc" xmlns:t="urn:test:svc"><EchoResult xsi:type="t:SpecialItem">
        <Id>5</Id><Price currencyID="EUR">7.000</Price><Rate>2.5E-1</Rate><Active>1</Active>
        <When>2024-01-05T09:07:03.1234567+03:00</When><Kind>KEBIR DEFTERI</Kind><Tags>a</Tags><Tags>b</Tags>
        <Notes><Note>n1</Note><Note>n2</Note></Notes><Remark xsi:nil="true"/><Unknown>skipped</Unknown>
        <Extra xmlns="urn:test:other"><Value>v</Value></Extra><Small>1</Small><Tiny>2</Tiny><Big>3</Big><Flag>true</Flag>
        </EchoResult></EchoResponse>)"));
    soaptest::Item request;
    const std::unique_ptr<soaptest::Item> result = proxy->Echo(&request);
    ASSERT_TRUE(result);
    // Echo returns a pointer to Item, so the cast succeeds just when xsi:type made the reader
    // create the derived class.
    auto* special = dynamic_cast<soaptest::SpecialItem*>(result.get());
    ASSERT_TRUE(special);
    EXPECT_TRUE(special->Flag);
    // 2.5E-1 is 0.25, which a double holds exactly, so plain equality is sound here.
    EXPECT_EQ(result->Rate, 0.25);
    EXPECT_TRUE(result->Active);
    // The wire value contains a space, which the enumerator replaces with an underscore; reading
    // has to match the wire spelling.
    EXPECT_EQ(result->Kind(), soaptest::ItemKind::KEBIR_DEFTERI);
    EXPECT_EQ(QStringList(result->Tags()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(result->Notes().size(), 2);
    // A decimal keeps its text, so 7.000 is not reduced to 7.
    EXPECT_EQ(result->Price()->Value->text(), QStringLiteral("7.000"));
    EXPECT_TRUE(result->Price()->currencyID_Specified());
    EXPECT_FALSE(result->Price()->unitCode_Specified());
    EXPECT_EQ(result->Extra()->Value(), QStringLiteral("v"));
    // Remark is a plain string with no null state, so a nil element reads as an empty string and
    // raises no error.
    EXPECT_TRUE(result->Remark.isEmpty());
    // Name and Total do not occur in the answer, and the flags tell this apart from elements that
    // came with an empty value.
    EXPECT_FALSE(result->Name__Specified());
    EXPECT_FALSE(result->Total_Specified());

    // The date-time goes out again exactly as it came in.
    server.answer(envelope("<EchoResponse xmlns=\"urn:test:svc\"/>"));
    proxy->Echo(result.get());
    const QByteArray sent = server.lastRequest().body;
    // Searches raw bytes because the point is the exact text, down to the seventh digit. It
    // therefore also depends on the writer choosing the prefix ns1.
    EXPECT_TRUE(sent.contains("<ns1:When>2024-01-05T09:07:03.1234567+03:00</ns1:When>"))
        << sent.toStdString();
    EXPECT_TRUE(sent.contains("SpecialItem")) << "derived class written with its xsi:type";
}

// An XML Schema boolean may be spelled true or 1, and false or 0, so xsi:nil has to be judged by
// its value and not by one spelling or by its mere presence.
TEST_F(DocumentStyle, NilMarkedEitherWayReadsAsNil)
{
    for (const char* nil : {"true", "1"}) {
        server.answer(envelope(QStringLiteral("<EchoResponse xmlns=\"urn:test:svc\"><EchoResult><Id>5</Id>"
                                              "<Later xsi:nil=\"%1\"/></EchoResult></EchoResponse>")
                                   .arg(QLatin1String(nil))
                                   .toUtf8()));
        soaptest::Item request;
        const std::unique_ptr<soaptest::Item> result = proxy->Echo(&request);
        ASSERT_TRUE(result) << nil;
        // Reading nil leaves the flag unset, unlike setLater(nullptr) on the writing side, which
        // sets it.
        EXPECT_FALSE(result->Later_Specified()) << nil;
    }
    // With 0 the element counts as present, so its empty content goes to the date-time conversion
    // and fails there.
    server.answer(envelope("<EchoResponse xmlns=\"urn:test:svc\"><EchoResult><Later xsi:nil=\"0\"/>"
                           "</EchoResult></EchoResponse>"));
    soaptest::Item request;
    EXPECT_THROW(proxy->Echo(&request), soap::ConversionError) << "not nil: an empty date-time is read";
}

// The dates have the right form but name no real day: 30 February, 29 February in 2023, which is
// no leap year, and 31 April. A check of the pattern alone would let them through.
TEST_F(DocumentStyle, ADayThatDoesNotExistIsAConversionErrorNamingTheElement)
{
    for (const char* when : {"2024-02-30T10:00:00", "2023-02-29T10:00:00", "2024-04-31T10:00:00"}) {
        server.answer(envelope(QStringLiteral("<EchoResponse xmlns=\"urn:test:svc\"><EchoResult><Id>5</Id>"
                                              "<When>%1</When></EchoResult></EchoResponse>")
                                   .arg(QLatin1String(when))
                                   .toUtf8()));
        soaptest::Item request;
        try {
            proxy->Echo(&request);
            // Records the failure without leaving the test, so the remaining dates still run.
            ADD_FAILURE() << when << " read";
        } catch (const soap::ConversionError& e) {
            // The message has to name the element, since the caller otherwise could not tell which
            // value of a large answer was refused.
            EXPECT_TRUE(e.message().contains(QLatin1String("When"))) << e.what();
        }
    }
}

// The Wrapper object has no element of its own in the request: its member Left stands directly
// under Holder, next to the ordinary parameter n.
TEST_F(DocumentStyle, HolderClassParameterContributesItsMembers)
{
    server.answer(
        envelope("<HolderResponse xmlns=\"urn:test:svc\"><HolderResult>ok</HolderResult></HolderResponse>"));
    soaptest::Wrapper w;
    w.setLeft(QStringLiteral("l"));
    EXPECT_EQ(proxy->Holder(&w, 3), QStringLiteral("ok"));
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body,
                              envelope("<Holder xmlns=\"urn:test:svc\"><Left>l</Left><n>3</n></Holder>")));
}

// Covers how lists are written and read back in three shapes: inline items, a wrapped list that is
// empty, and an unbounded element that is empty.
TEST_F(DocumentStyle, ArraysInlineByOptionOrWrappedAndEmptyUnboundedWritesNothing)
{
    // The default namespace on FillResult moves that element and its children to urn:test:other,
    // the namespace that Bag has in the request as well.
    server.answer(envelope(R"(<FillResponse xmlns="urn:test:svc"><FillResult xmlns="urn:test:other">
        <Line>1</Line><Line>2</Line><Items><string>z</string></Items></FillResult></FillResponse>)"));
    soaptest::Bag bag;
    soaptest::InlineList lines;
    lines.append(QStringLiteral("1"));
    lines.append(QStringLiteral("2"));
    // Lines gets no wrapper: its two items become two Line elements directly under Bag.
    bag.setLines(lines);
    // A wrapped list that is set but empty still writes its wrapper, here as an empty Items
    // element, so the receiver can tell empty from absent.
    bag.setItems({});
    const auto result = proxy->Fill(&bag);
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, envelope(R"(<Fill xmlns="urn:test:svc">
        <o:Bag xmlns:o="urn:test:other"><o:Line>1</o:Line><o:Line>2</o:Line><o:Items/></o:Bag></Fill>)")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Lines().size(), 2);
    EXPECT_EQ(result->Items().value(0), QStringLiteral("z"));

    server.answer(envelope("<EchoResponse xmlns=\"urn:test:svc\"/>"));
    soaptest::Item item;
    // Tags has no wrapper, so with no items there is nothing to write, even though the setter was
    // called.
    item.setTags({});
    proxy->Echo(&item);
    EXPECT_FALSE(server.lastRequest().body.contains("Tags"));
}

// The first child of the fault's detail decides the exception: an element registered as a fault
// gives its own class, another one gives RemoteException with the detail attached.
TEST_F(DocumentStyle, FaultsRaiseTheRegisteredClassOrTheGenericException)
{
    const QByteArray typed =
        envelope(R"(<soap:Fault><faultcode>soap:Client</faultcode><faultstring>refused</faultstring>
        <detail><Failure xmlns="urn:test:svc"><Code>7</Code><Reason>quota</Reason></Failure></detail></soap:Fault>)");
    server.answer(typed, 500);
    try {
        // A null holder object is accepted and adds no members to the request, so the call gets as
        // far as the fault.
        proxy->Holder(nullptr, 0);
        FAIL() << "no fault";
    } catch (const soaptest::Failure& f) {
        // Code and Reason are read from the detail element, while the fault string and code come
        // from the surrounding Fault.
        EXPECT_EQ(f.Code, 7);
        EXPECT_EQ(f.Reason(), QStringLiteral("quota"));
        EXPECT_EQ(f.faultString(), QStringLiteral("refused"));
        EXPECT_EQ(f.faultCode(), QStringLiteral("soap:Client"));
    }
    server.answer(typed, 200); // a fault with HTTP 200 counts the same
    EXPECT_THROW(proxy->Holder(nullptr, 0), soaptest::Failure);

    // The detail element Other in urn:x belongs to no registered fault, so just the generic
    // exception can carry it.
    server.answer(envelope(R"(<soap:Fault><faultcode>soap:Server</faultcode><faultstring>boom</faultstring>
        <detail><Other xmlns="urn:x">1</Other></detail></soap:Fault>)"),
                  500);
    try {
        proxy->Holder(nullptr, 0);
        FAIL() << "no fault";
    } catch (const soaptest::Failure&) {
        FAIL() << "unregistered detail mapped to the fault class";
    } catch (const soap::RemoteException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("boom"));
        EXPECT_EQ(e.detail().rootElement()->name(), QStringLiteral("Other"));
    }

    // An answer with a document type declaration and an entity, and with no envelope, ends as a
    // ConversionError and not as a remote fault.
    server.answer("<!DOCTYPE x [<!ENTITY e \"e\">]><x>&e;</x>");
    EXPECT_THROW(proxy->Holder(nullptr, 0), soap::ConversionError);
}

// Sends one header and receives two, while a monitor records the text of both messages.
TEST_F(DocumentStyle, HeadersTravelBothWaysAndTheMonitorSeesNoPassword)
{
    QStringList monitored;
    // The lambda holds a reference to the list, so the list has to live as long as calls are made
    // through this proxy.
    proxy->rio().setMonitor([&](soap::HttpRio::Direction, const QString& text) { monitored << text; });
    soaptest::AuthHeader header;
    header.setusername(QStringLiteral("u"));
    header.setpassword(QStringLiteral("pw-secret"));
    header.MustUnderstand = true;
    header.Actor = QStringLiteral("urn:actor");
    proxy->rio().addOutgoingHeader(&header);
    // The second header is unknown and marked mustUnderstand. The call still succeeds, and the
    // count of one below shows that the unknown header is not handed to the caller.
    server.answer(envelope("<StampResponse xmlns=\"urn:test:svc\"/>",
                           "<AuthHeader xmlns=\"urn:test:svc\"><username>srv</username></AuthHeader>"
                           "<Unknown xmlns=\"urn:x\" soap:mustUnderstand=\"1\"/>"));
    const soap::XsDateTime when(kSevenDigits);
    const soap::XsDecimal amount(QStringLiteral("1.50"));
    proxy->Stamp(&when, &amount);

    // The password does have to reach the server; masking concerns the monitor's text and not the
    // message itself.
    EXPECT_TRUE(xmlEquivalent(
        server.lastRequest().body,
        envelope("<Stamp xmlns=\"urn:test:svc\"><when>2024-01-05T09:07:03.1234567+03:00</when>"
                 "<amount>1.50</amount></Stamp>",
                 "<AuthHeader xmlns=\"urn:test:svc\" soap:mustUnderstand=\"1\" soap:actor=\"urn:actor\">"
                 "<username>u</username><password>pw-secret</password></AuthHeader>")));
    ASSERT_EQ(proxy->rio().incomingHeaders().size(), 1u);
    auto* answer = dynamic_cast<soaptest::AuthHeader*>(proxy->rio().incomingHeaders().front().get());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->username(), QStringLiteral("srv"));
    // One entry for the request and one for the answer, in that order.
    ASSERT_EQ(monitored.size(), 2);
    EXPECT_FALSE(monitored.join(QString()).contains(QLatin1String("pw-secret")));
    // The actor is still visible in the request's entry, which shows that the header was recorded
    // with its secret masked and not dropped as a whole.
    EXPECT_TRUE(monitored.front().contains(QLatin1String("urn:actor")));
}

// A carriage return and line feed in the URL would end the request line early and turn the rest
// into a header line of its own.
TEST_F(DocumentStyle, LineBreaksInTheEndpointAreRefused)
{
    proxy->rio().setUrl(server.url(QStringLiteral("/svc\r\nX-Evil: 1")));
    EXPECT_THROW(proxy->Holder(nullptr, 0), soap::TransportError);
    // An empty request list shows that the refusal comes before anything is sent.
    EXPECT_TRUE(server.requests().empty());
}

// Uses TracedItem, whose overrides add an attribute on writing and keep the element's XML on
// reading. Both directions must still handle the inherited members in the default way.
TEST_F(DocumentStyle, HandWrittenConversionsRunAroundTheDefaultOnes)
{
    server.answer(envelope(R"(<TraceResponse xmlns="urn:test:svc"><TraceResult><Inner><Id>5</Id><Rate>1</Rate>
        <Active>true</Active><Remark>r</Remark><Small>0</Small><Tiny>0</Tiny><Big>0</Big></Inner></TraceResult></TraceResponse>)"));
    soaptest::Box box;
    auto inner = std::make_unique<soaptest::TracedItem>();
    inner->Id = 9;
    box.setInner(std::move(inner));
    const auto result = proxy->Trace(&box);

    // traced="1" comes from the override; the child elements are those the default writer produces
    // for an Item with Id 9.
    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body,
                              envelope(R"(<Trace xmlns="urn:test:svc"><box><Inner traced="1">
        <Id>9</Id><Rate>0</Rate><Active>false</Active><Remark/><Small>0</Small><Tiny>0</Tiny><Big>0</Big>
        </Inner></box></Trace>)")));
    ASSERT_TRUE(result && result->Inner());
    EXPECT_EQ(result->Inner()->Id, 5); // the default reading ran first
    // Looks for the Id's text between its tags, so the check does not depend on how the stored XML
    // spells prefixes.
    EXPECT_TRUE(result->Inner()->OriginalXml.contains(QLatin1String(">5<")))
        << result->Inner()->OriginalXml.toStdString();
}

// The C++ class may change over a round trip although the XML name does not: a Memo object goes
// out as the type's plain form, and an answer typed t:Memo comes back as a Memo2.
TEST_F(DocumentStyle, ALeafOfASuffixPairTravelsUnderItsBaseNameAndReadsAsTheBase)
{
    server.answer(envelope(R"(<LabelResponse xmlns="urn:test:svc" xmlns:t="urn:test:svc"><LabelResult>
        <Memo xsi:type="t:Memo"><Text>back</Text></Memo></LabelResult></LabelResponse>)"));
    soaptest::Tagged tagged;
    auto memo = std::make_unique<soaptest::Memo>();
    memo->setText_(QStringLiteral("out"));
    tagged.setMemo(std::move(memo));
    // The null string passed for code is a required parameter and is written as an empty element.
    const auto result = proxy->Label(&tagged, QString());

    EXPECT_TRUE(xmlEquivalent(server.lastRequest().body, envelope(R"(<Label xmlns="urn:test:svc"><tagged>
        <Memo><Text>out</Text></Memo></tagged><code></code></Label>)")));
    ASSERT_TRUE(result && result->Memo());
    // Through a reference, typeid gives the class of the object itself and not the declared type,
    // provided the class is polymorphic.
    const auto& returned = *result->Memo();
    EXPECT_EQ(typeid(returned), typeid(soaptest::Memo2));
    EXPECT_EQ(result->Memo()->Text_(), QStringLiteral("back"));
}

// The proxy takes the first child of the response as the result, so the three answers differ in
// that child: filled, empty and missing.
TEST_F(DocumentStyle, WithoutAReturnNameTheResultIsTheFirstChildOfTheResponse)
{
    server.answer(envelope(R"(<BareResponse xmlns="urn:test:svc"><BareResult>
        <Code.Kind>a</Code.Kind><Code.Kind>b</Code.Kind></BareResult></BareResponse>)"));
    EXPECT_EQ(QStringList(proxy->Bare(QStringLiteral("s"))),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    // A result element with no items is a valid empty list.
    server.answer(envelope(R"(<BareResponse xmlns="urn:test:svc"><BareResult/></BareResponse>)"));
    EXPECT_TRUE(proxy->Bare(QStringLiteral("s")).isEmpty());

    // With no child at all there is no result to read, which is an error and not an empty list.
    server.answer(envelope(R"(<BareResponse xmlns="urn:test:svc"/>)"));
    EXPECT_THROW(proxy->Bare(QStringLiteral("s")), soap::ConversionError);
}
