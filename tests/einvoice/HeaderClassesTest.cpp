/*
 * Tests the SOAP header classes by sending them through a real proxy to a local stub server and
 * examining the XML that arrived. The fixture's send puts one header on a Ping call and returns
 * the header elements the server received; incoming headers are tested by placing them in the
 * stub's answer. The cases cover the mustUnderstand and actor attributes, names and namespaces a
 * caller may override, security tokens and their masking in the monitor, date-times, and the types
 * a unit registers.
 */
#include "HeaderTestContract.h"

#include "platform/soap/client/Bindings.h"
#include "platform/soap/message/SoapNamespaces.h"
#include "support/HttpStubServer.h"
#include "support/XmlCompare.h"
#include "support/ZoneScope.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;

namespace {

const QString kAddressing = QString::fromUtf8(wsns::Addressing);
const QString kSecext = QString::fromUtf8(wsns::Secext);
const QString kUtility = QString::fromUtf8(wsns::Utility);

// Leaves out the Header element altogether when header is empty.
QByteArray envelope11(const QByteArray& body, const QByteArray& header = {})
{
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">" +
           (header.isEmpty() ? QByteArray() : "<soap:Header>" + header + "</soap:Header>") + "<soap:Body>" +
           body + "</soap:Body></soap:Envelope>";
}

const QByteArray kPingAnswer = envelope11("<PingResponse xmlns=\"urn:test:headers\"/>");

// The elements of the request's SOAP header.
std::vector<soap::XmlNode> sentHeaders(const HttpStubServer& server)
{
    const soap::XmlNode envelope = soap::XmlNode::parse(server.lastRequest().body);
    const soap::XmlNode* header = envelope.firstChildElement();
    // A SOAP header comes before the body, so any other first element means that no header was
    // sent.
    if (!header || header->name() != QLatin1String("Header")) return {};
    // Filled with copies, because the parsed envelope ends with this function.
    std::vector<soap::XmlNode> elements;
    for (const soap::XmlNode& c : header->children())
        if (c.isElement()) elements.push_back(c);
    return elements;
}

QString attributeText(const soap::XmlNode& element, const QString& ns, const QString& name)
{
    const soap::XmlAttribute* a = element.attribute(ns, name);
    // The replacement text keeps a missing attribute apart from an empty one.
    return a ? a->value : QStringLiteral("(none)");
}

} // namespace

// Gives each test its own stub server and a proxy pointed at it. The server is declared before the
// proxy, so the proxy is destroyed first, while the server still exists.
class HeaderClasses : public testing::Test
{
protected:
    void SetUp() override
    {
        headertest::Registerheadertest({});
        proxy = std::make_unique<headertest::HeaderService>();
        proxy->rio().setUrl(server.url(QStringLiteral("/headers")));
        // Keeps a request that gets no answer from holding up the test run for long.
        proxy->rio().transport().options().receiveTimeoutMs = 2000;
    }

    // Sends one call carrying header and returns the header elements sent.
    std::vector<soap::XmlNode> send(const soap::SoapHeader& header)
    {
        // Several tests call send repeatedly; clearing first keeps the headers of the earlier call
        // out of this request.
        proxy->rio().clearOutgoingHeaders();
        // Passed by address: the caller's object has to stay alive until Ping has written the
        // request.
        proxy->rio().addOutgoingHeader(&header);
        server.answer(kPingAnswer);
        proxy->Ping();
        return sentHeaders(server);
    }

    HttpStubServer server;
    std::unique_ptr<headertest::HeaderService> proxy;
};

TEST_F(HeaderClasses, MustUnderstandAndActorInTheEnvelopeNamespace)
{
    struct Case
    {
        bool mustUnderstand;
        bool always;
        const char* expected;
    };
    // A false MustUnderstand is written as 0 only when AlwaysMustUnderstand is set; otherwise the
    // attribute is left out. A true one gives 1 in both cases.
    const Case cases[] = {
        {false, true, "0"}, {true, true, "1"}, {true, false, "1"}, {false, false, "(none)"}};
    for (const Case& c : cases) {
        EntUyumSoft::Action action;
        action.Value = QStringLiteral("urn:op");
        action.MustUnderstand = c.mustUnderstand;
        action.AlwaysMustUnderstand = c.always;
        const auto headers = send(action);
        ASSERT_EQ(headers.size(), 1u);
        EXPECT_EQ(attributeText(headers[0], soap::soapEnvelopeNs(), QStringLiteral("mustUnderstand")),
                  QLatin1String(c.expected))
            << c.mustUnderstand << c.always;
        EXPECT_EQ(headers[0].ns(), kAddressing);
        EXPECT_EQ(headers[0].name(), QStringLiteral("Action"));
        EXPECT_EQ(headers[0].textContent(), QStringLiteral("urn:op"));
    }
}

TEST_F(HeaderClasses, UnderSoap12BothAttributesTakeThe12Namespace)
{
    proxy->rio().setSoap12(true);
    EntUyumSoft::Action action;
    action.MustUnderstand = true;
    action.Actor = QStringLiteral("urn:next");
    // The header is added by hand because send would answer with a SOAP 1.1 envelope, and this
    // call needs a 1.2 one.
    proxy->rio().addOutgoingHeader(&action);
    server.answer("<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
                  "<PingResponse xmlns=\"urn:test:headers\"/></e:Body></e:Envelope>");
    proxy->Ping();
    // SOAP 1.2 carries the action as a parameter of the content type, not in a SOAPAction header.
    EXPECT_TRUE(server.lastRequest()
                    .header("Content-Type")
                    .startsWith("application/soap+xml; charset=utf-8; action="));
    const auto headers = sentHeaders(server);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(attributeText(headers[0], soap::soap12EnvelopeNs(), QStringLiteral("mustUnderstand")),
              QStringLiteral("1"));
    // The attribute is still called actor; only its namespace changes with the SOAP version.
    EXPECT_EQ(attributeText(headers[0], soap::soap12EnvelopeNs(), QStringLiteral("actor")),
              QStringLiteral("urn:next"));
}

TEST_F(HeaderClasses, IncomingMustUnderstandIsTrueOnlyForOneOrTrue)
{
    // TRUE shows that upper and lower case are treated alike, and yes counts as false without
    // raising an error.
    const std::pair<const char*, bool> cases[] = {
        {"TRUE", true}, {"1", true}, {"0", false}, {"false", false}, {"yes", false}};
    for (const auto& [text, expected] : cases) {
        server.answer(
            envelope11("<PingResponse xmlns=\"urn:test:headers\"/>",
                       "<a:Action xmlns:a=\"http://www.w3.org/2005/08/addressing\" soap:mustUnderstand=\"" +
                           QByteArray(text) + "\" soap:actor=\"urn:me\">urn:back</a:Action>"));
        proxy->Ping();
        // Still one header in each round, so an answer's headers replace those of the call before.
        ASSERT_EQ(proxy->rio().incomingHeaders().size(), 1u) << text;
        // The header arrives as a pointer to a base class; the cast succeeds only if the runtime
        // recognised the element and created an Action.
        const auto* action =
            dynamic_cast<const EntUyumSoft::Action*>(proxy->rio().incomingHeaders()[0].get());
        ASSERT_TRUE(action) << text;
        EXPECT_EQ(action->MustUnderstand, expected) << text;
        EXPECT_EQ(action->Actor, QStringLiteral("urn:me"));
        EXPECT_EQ(action->Value, QStringLiteral("urn:back"));
    }
}

TEST_F(HeaderClasses, ElementNamesAndNamespacesACallerMayOverride)
{
    EntUyumSoft::ToHeader to;
    to.Value = QStringLiteral("https://service.example/x");
    auto headers = send(to);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].name(), QStringLiteral("ToHeader")); // the class name, as the servers received it
    EXPECT_EQ(headers[0].ns(), kAddressing);

    // SNodeName replaces the class name, and SHeaderNamespace takes precedence over
    // SNodeNamespace, which the first send had already filled in.
    to.SNodeName = QStringLiteral("To");
    to.SHeaderNamespace = QStringLiteral("urn:other");
    headers = send(to);
    EXPECT_EQ(headers[0].name(), QStringLiteral("To"));
    EXPECT_EQ(headers[0].ns(), QStringLiteral("urn:other"));
    EXPECT_EQ(to.SNodeNamespace, kAddressing); // what the runtime gave on the first write

    EntUyumSoft::ReplyTo reply;
    reply.Address = QStringLiteral("urn:reply");
    // Applies only to the elements inside: ReplyTo itself stays in the addressing namespace, while
    // Address moves to urn:child.
    reply.SChildNamespace = QStringLiteral("urn:child");
    headers = send(reply);
    EXPECT_TRUE(xmlEquivalent(headers[0].toXml(),
                              "<ReplyTo xmlns=\"http://www.w3.org/2005/08/addressing\">"
                              "<Address xmlns=\"urn:child\">urn:reply</Address></ReplyTo>"));
}

TEST_F(HeaderClasses, SecurityHeadersWithTheirTokens)
{
    EntUyumSoft::eFatura_Security short_;
    // This class presets its element name, unlike ToHeader, which goes out under its class name.
    EXPECT_EQ(short_.SNodeName, QStringLiteral("Security"));
    auto token = std::make_unique<EntUyumSoft::eFatura_UsernameToken>();
    token->Username = QStringLiteral("kullanıcı");
    token->Password = std::make_unique<EntUyumSoft::Password>();
    token->Password->Text = QStringLiteral("gizli-parola");
    token->Password->setType_(QString::fromUtf8(wsns::PasswordText));
    // The header takes over the token, so token is null from here on.
    short_.UsernameToken = std::move(token);
    auto headers = send(short_);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_TRUE(
        xmlEquivalent(headers[0].toXml(), "<s:Security xmlns:s=\"" + QByteArray(wsns::Secext) +
                                              "\"><s:UsernameToken><s:Username>kullanıcı</s:Username>"
                                              "<s:Password Type=\"" +
                                              QByteArray(wsns::PasswordText) +
                                              "\">gizli-parola</s:Password></s:UsernameToken></s:Security>"));

    // The preset name is only a default and can be replaced between two sends.
    short_.SNodeName = QStringLiteral("Guvenlik");
    EXPECT_EQ(send(short_)[0].name(), QStringLiteral("Guvenlik"));

    EntUyumSoft::Security full;
    full.Timestamp = std::make_unique<EntUyumSoft::Timestamp>();
    auto created = std::make_unique<EntUyumSoft::Created>();
    // QTimeZone(0) names a zone, so the clock time is kept: 09:07:03.456 goes out as 09:07:03Z,
    // with the milliseconds cut off. With Qt::UTC the value would count as a local reading and be
    // shifted by the computer's offset.
    created->SetAsDateTime(QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3, 456), QTimeZone(0)));
    full.Timestamp->setCreated(std::move(created));
    full.Timestamp->Id = QStringLiteral("TS-1");
    full.UsernameToken = std::make_unique<EntUyumSoft::UsernameToken>();
    full.UsernameToken->Username = QStringLiteral("u");
    full.UsernameToken->Nonce = QStringLiteral("bm9uY2U=");
    headers = send(full);
    // The token's unset Id is still written, as an empty attribute, while the unset password gives
    // no element at all.
    EXPECT_TRUE(xmlEquivalent(headers[0].toXml(),
                              "<s:Security xmlns:s=\"" + QByteArray(wsns::Secext) + "\" xmlns:u=\"" +
                                  QByteArray(wsns::Utility) +
                                  "\"><u:Timestamp Id=\"TS-1\"><u:Created>2024-01-05T09:07:03Z</u:Created>"
                                  "</u:Timestamp><s:UsernameToken Id=\"\"><s:Username>u</s:Username>"
                                  "<s:Nonce>bm9uY2U=</s:Nonce></s:UsernameToken></s:Security>"));
}

// The program's date-times are wall-clock readings of this computer's zone:
// "Z" marks the UTC instant of the reading, whole seconds.
TEST(TXSDateTimeWSE, WholeSecondsInUtcMarkedZ)
{
    // A Qt::UTC value stands for a clock reading in the named zone: 10:00 in New York in January
    // is five hours behind UTC, hence 15:00Z. On 10 March 2024 the clocks skip 02:30, and it is
    // converted with the winter offset to 07:30Z. On 3 November 01:30 occurs twice, and the
    // earlier one, in summer time, is taken: 05:30Z. Istanbul's repeated 03:30 on 8 November 2015
    // is treated alike and gives 00:30Z.
    const struct
    {
        const char* zone;
        QDateTime value;
        const char* expected;
    } cases[] = {
        {"America/New_York", QDateTime(QDate(2024, 1, 15), QTime(10, 0), Qt::UTC), "2024-01-15T15:00:00Z"},
        {"America/New_York", QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3, 456), Qt::UTC),
         "2024-01-05T14:07:03Z"},
        {"America/New_York", QDateTime(QDate(2024, 3, 10), QTime(2, 30), Qt::UTC), "2024-03-10T07:30:00Z"},
        {"America/New_York", QDateTime(QDate(2024, 11, 3), QTime(1, 30), Qt::UTC), "2024-11-03T05:30:00Z"},
        {"Europe/Istanbul", QDateTime(QDate(2024, 1, 15), QTime(10, 0), Qt::UTC), "2024-01-15T07:00:00Z"},
        {"Europe/Istanbul", QDateTime(QDate(2015, 11, 8), QTime(3, 30), Qt::UTC), "2015-11-08T00:30:00Z"},
        // A value that names its zone is only converted.
        {"Europe/Istanbul", QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3, 456), Qt::LocalTime),
         "2024-01-05T06:07:03Z"},
        {"America/New_York", QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3), QTimeZone("Europe/Istanbul")),
         "2024-01-05T06:07:03Z"},
    };
    for (const auto& c : cases) {
        // A named variable, so that the zone holds until the end of the round and covers both the
        // conversion and the reading.
        const testsupport::ZoneScope zone(c.zone);
        EntUyumSoft::TXSDateTimeWSE time;
        time.SetAsDateTime(c.value);
        EXPECT_EQ(time.AsXmlDateTime(), QString::fromLatin1(c.expected)) << c.zone << " " << c.expected;
    }
}

TEST_F(HeaderClasses, UserNameTokenHeaderWrittenByHand)
{
    QStringList monitored;
    // Collects the envelopes as the monitor shows them, to check further down that the password is
    // not among them.
    proxy->rio().setMonitor([&](soap::HttpRio::Direction, const QString& text) { monitored << text; });
    EntCyberSoft::WSSecHeaderMdlIsl header;
    header.UserName = QStringLiteral("entegre");
    header.PassWord = QStringLiteral("p4ss-w0rd");
    const auto first = send(header);
    ASSERT_EQ(first.size(), 1u);
    const soap::XmlNode& security = first[0];
    // The prefixes are checked literally, since this header writes wsse and wsu itself.
    EXPECT_EQ(security.prefix(), QStringLiteral("wsse"));
    EXPECT_EQ(*security.ownNamespaceFor(QStringLiteral("wsse")), kSecext);
    EXPECT_EQ(*security.ownNamespaceFor(QStringLiteral("wsu")), kUtility);
    EXPECT_TRUE(security.attributes().empty()); // no mustUnderstand
    const soap::XmlNode* token = security.firstChildElement();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->prefix(), QStringLiteral("wsse"));
    // The token's Id differs from one send to the next, so the expected text borrows it from the
    // request; its form is checked separately below.
    EXPECT_TRUE(xmlEquivalent(security.toXml(),
                              "<wsse:Security xmlns:wsse=\"" + QByteArray(wsns::Secext) + "\" xmlns:wsu=\"" +
                                  QByteArray(wsns::Utility) + "\"><wsse:UsernameToken wsu:Id=\"" +
                                  token->attribute(kUtility, QStringLiteral("Id"))->value.toUtf8() +
                                  "\"><wsse:Username>entegre</wsse:Username><wsse:Password Type=\"" +
                                  QByteArray(wsns::PasswordText) +
                                  "\">p4ss-w0rd</wsse:Password></wsse:UsernameToken></wsse:Security>"));

    // The Id is SecurityToken- and a GUID in braces with upper-case hex digits. The anchors \A and
    // \z make the pattern cover the whole text; a dollar sign would also accept a final line feed.
    static const QRegularExpression id(QStringLiteral(
        "\\ASecurityToken-\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}\\z"));
    const QString firstId = token->attribute(kUtility, QStringLiteral("Id"))->value;
    // The same header object gets a new Id with each send. The list returned by send lives only
    // until the end of this statement, so the text is copied out within it.
    const QString secondId =
        send(header)[0].firstChildElement()->attribute(kUtility, QStringLiteral("Id"))->value;
    EXPECT_TRUE(id.match(firstId).hasMatch()) << firstId.toStdString();
    EXPECT_TRUE(id.match(secondId).hasMatch()) << secondId.toStdString();
    EXPECT_NE(firstId, secondId);
    // Covers both sends, since the monitor stayed in place. The server did receive the password,
    // as the comparison above shows, so only the monitored text is masked.
    EXPECT_FALSE(monitored.join(QString()).contains(QLatin1String("p4ss-w0rd")));

    EntCyberSoft::WSSecHeaderMdlIsl empty;
    // Copied, because the node belongs to a temporary list that is gone after this statement.
    const soap::XmlNode emptyToken = *send(empty)[0].firstChildElement();
    // Empty credentials still give both elements, each with empty text, so a receiver finds the
    // full structure.
    ASSERT_TRUE(emptyToken.childElement(QStringLiteral("Username")));
    EXPECT_TRUE(emptyToken.childElement(QStringLiteral("Username"))->textContent().isEmpty());
    ASSERT_TRUE(emptyToken.childElement(QStringLiteral("Password")));
    EXPECT_TRUE(emptyToken.childElement(QStringLiteral("Password"))->textContent().isEmpty());
}

TEST(EInvoiceHeaderUnits, RegisterTheirTypesInThePartsOrder)
{
    EntUyumSoft::RegisterEntUyumSoft({});
    const soap::TypeRegistry& types = soap::Bindings::instance().get(QStringLiteral("EntUyumSoft")).types();
    // The lookup gives null for a type that is not registered, so a missing entry has to be caught
    // before its fields are read.
    const auto reg = [&](const soap::TypeInfo& t) { return types.find(t); };
    ASSERT_TRUE(reg(EntUyumSoft::ToHeader::soapType()));
    // The registered name is To, although an object of this class is sent as ToHeader unless
    // SNodeName is set.
    EXPECT_EQ(reg(EntUyumSoft::ToHeader::soapType())->xmlName, QStringLiteral("To"));
    EXPECT_EQ(reg(soap::typeOf<EntUyumSoft::Created>())->ns, kUtility);
    EXPECT_EQ(reg(EntUyumSoft::Nonce::soapType())->xmlName, QStringLiteral("Nonce"));
    EXPECT_EQ(reg(EntUyumSoft::IdText::soapType())->xmlName, QStringLiteral("Id"));
    EXPECT_EQ(reg(EntUyumSoft::IdText::soapType())->ns, kUtility);
    EXPECT_EQ(reg(EntUyumSoft::AttributedString::soapType())->ns, kSecext);
    // This class has type information but no entry in the unit's registry.
    EXPECT_FALSE(reg(EntUyumSoft::TSOAPHeaderChild::soapType()));
    const soap::TypeInfo& fault = soap::typeOf<EntUyumSoft::tTimestampFault>();
    EXPECT_EQ(reg(fault)->ns, kUtility);
    // The prefix wsu: is part of the value's text here, not a namespace that gets resolved.
    EXPECT_STREQ(fault.enumeration.values[0].xmlName, "wsu:MessageExpired");
}
