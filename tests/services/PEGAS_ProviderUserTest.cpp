/*
 * Exercises a SOAP proxy against a local HTTP stub and checks both directions: the envelope a
 * request object is written to, and the object a prepared reply is read into. Tests that make
 * calls first hand the stub a reply with server.answer, then call through the proxy, then look at
 * server.lastRequest or the returned object. The type descriptions behind that mapping sit in a
 * registry shared through Bindings::instance(), which SetUp fills before it builds the proxy. The
 * first test sends nothing and inspects that registry directly.
 */
#include "services/PEGAS_ProviderUser.h"

#include "ServiceFixtures.h"
#include "platform/soap/client/Bindings.h"
#include "platform/soap/message/EnvelopeMasker.h"
#include "support/SoapMemberOrder.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::HttpStubServer;
using testsupport::xmlEquivalent;
namespace pu = PEGAS_ProviderUser;

namespace {

const QByteArray kApiNs = "http://tour-operator.invalid/pegasys/api";
const QByteArray kUserNs = "http://schemas.datacontract.org/2004/07/Pegas.Pegasys.API.Contracts.ProviderUser";

// A reply of operation whose result element holds resultContent.
QByteArray resultReply(const QByteArray& operation, const QByteArray& resultContent)
{
    // The result inherits the default namespace of the response element, so an unprefixed child in
    // resultContent lies in kApiNs and one written with a: lies in kUserNs. The content is pasted
    // in as raw XML and must already be well formed and escaped.
    return soapEnvelope("<" + operation + "Response xmlns=\"" + kApiNs + "\"><" + operation +
                        "Result xmlns:a=\"" + kUserNs + "\">" + resultContent + "</" + operation +
                        "Result></" + operation + "Response>");
}

// A template because the session and password-check requests are separate classes with the same
// setters. The values must agree with CreateProviderUserSession.request.xml, and the masking
// checks search for the key and the password literally.
template <class Parameters> void fillLogin(Parameters& p, bool withLanguage)
{
    p.setApiUserKey(QStringLiteral("api-key-of-the-hotel"));
    // Without the call the member stays unset, and the request is expected to leave the element
    // out, not to send it empty.
    if (withLanguage) p.setPreferredLanguageCode(QStringLiteral("tr"));
    p.setPassword(QStringLiteral("Gizli-Parola1"));
    p.setUsername(QStringLiteral("resepsiyon"));
}

} // namespace

class PEGAS_ProviderUserTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Empty settings select the built-in namespaces, which kApiNs and kUserNs have to match.
        pu::RegisterPEGAS_ProviderUser({});
        proxy = proxyOver<pu::IProviderUserService>(server);
    }

    static const soap::Binding& binding()
    {
        return soap::Bindings::instance().get(QStringLiteral("PEGAS_ProviderUser"));
    }

    // Declared before proxy, so it is destroyed after it and the proxy never outlives the server
    // it posts to.
    HttpStubServer server;
    std::unique_ptr<pu::IProviderUserService> proxy;
};

TEST_F(PEGAS_ProviderUserTest, ClassesKeepOrdinalOrderAndTravelUnderTheirWcfNames)
{
    // A WCF data contract reader expects members in a fixed order and can skip a misplaced one
    // without an error, so a wrongly ordered class would lose values silently.
    EXPECT_EQ(testsupport::soapMembersOutOfOrder(binding()), QStringList());
    struct Case
    {
        const soap::TypeInfo& type;
        const char* xmlName;
        QByteArray ns;
    };
    // The C++ name and the XML name may differ, as with Package_ and Package. Two classes may even
    // share one XML name and namespace, as ProviderUser2 and ProviderUser do, so the lookup below
    // goes by type descriptor and not by name.
    const Case cases[] = {
        {pu::ProviderUser2::soapType(), "ProviderUser", kApiNs},
        {pu::ProviderUser::soapType(), "ProviderUser", kApiNs},
        {pu::OperationResultBaseOfCheckProviderUserPasswordError31M9iNCP2::soapType(),
         "OperationResultBaseOfCheckProviderUserPasswordError31M9iNCP", kApiNs},
        {pu::CheckProviderUserPasswordResult::soapType(), "CheckProviderUserPasswordResult", kUserNs},
        {pu::IdNamePair2::soapType(), "IdNamePair", "http://tour-operator.invalid/shared"},
        {pu::Package_::soapType(), "Package", kApiNs},
        {pu::ArrayOfint::soapType(), "ArrayOfint",
         "http://schemas.microsoft.com/2003/10/Serialization/Arrays"},
        {pu::guid::soapType(), "guid", "http://schemas.microsoft.com/2003/10/Serialization/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xmlName);
        const soap::TypeRegistration* reg = binding().types().find(c.type);
        // ASSERT ends the test here because the next lines dereference reg.
        ASSERT_TRUE(reg);
        EXPECT_EQ(reg->xmlName, QString::fromLatin1(c.xmlName));
        EXPECT_EQ(reg->ns, QString::fromLatin1(c.ns));
    }
    // The user contract's variants: an int user id, no localized names, no location code.
    static_assert(
        std::is_same_v<soap::Storage<pu::int_>,
                       std::decay_t<decltype(pu::ChangeProviderUserPasswordParameters2{}.ProviderUserId())>>);
    const soap::ClassLayout& location = binding().types().layout(pu::Location2::soapType());
    // Checked with ASSERT because back() on an empty member list would be undefined.
    ASSERT_EQ(location.members.size(), 3u); // Id, Name, RegionId
    EXPECT_EQ(location.members.back().xmlName, QStringLiteral("RegionId"));
}

// One fixture serves both operations: the expected envelope is the session request with the
// operation renamed and, for the password check, the language element cut out.
TEST_F(PEGAS_ProviderUserTest, LoginRequestsWriteTheApiMembersBeforeTheirOwnAndOnlyWhatIsSet)
{
    struct Case
    {
        const char* operation;
        bool withLanguage;
        // Each case builds its own request inside the callable, since the two request classes
        // differ and could not share one field here.
        std::function<void(pu::IProviderUserService&)> call;
    };
    const Case cases[] = {
        {"CreateProviderUserSession", true,
         [](pu::IProviderUserService& p) {
             pu::CreateProviderUserSessionParameters2 request;
             fillLogin(request, true);
             p.CreateProviderUserSession(&request);
         }},
        {"CheckProviderUserPassword", false,
         [](pu::IProviderUserService& p) {
             pu::CheckProviderUserPasswordParameters2 request;
             fillLogin(request, false);
             p.CheckProviderUserPassword(&request);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        server.answer(resultReply(c.operation, "<IsSucceeded>true</IsSucceeded>"));
        c.call(*proxy);
        QByteArray expected = serviceFixture("CreateProviderUserSession.request.xml");
        // Replaces every occurrence, so opening and closing tags change together; for the session
        // case the name is replaced by itself.
        expected.replace("CreateProviderUserSession", c.operation);
        // The cut needs this exact text in the fixture. With other spacing or an attribute nothing
        // would be removed, and the password-check comparison would fail.
        if (!c.withLanguage) expected.replace("<PreferredLanguageCode>tr</PreferredLanguageCode>", "");
        const auto request = server.lastRequest();
        EXPECT_TRUE(xmlEquivalent(request.body, expected));
        // SOAP 1.1 sends the action as a quoted URI, so the quotes belong to the expected value.
        // It is built from the namespace, the interface name and the operation.
        EXPECT_EQ(request.header("SOAPAction"),
                  "\"" + kApiNs + "/IProviderUserService/" + QByteArray(c.operation) + "\"");
        // Masks the bytes really sent. The comparison above ties them to the fixture, so the
        // secrets are absent here because of the masking and not because they were never written.
        const QString masked = soap::EnvelopeMasker::mask(request.body, {});
        EXPECT_FALSE(masked.contains(QLatin1String("api-key-of-the-hotel")));
        EXPECT_FALSE(masked.contains(QLatin1String("Gizli-Parola1")));
    }
}

TEST_F(PEGAS_ProviderUserTest, ASessionReplyKeepsTheUserWithRightsFormatsAndTimeZoneAsReceived)
{
    server.answer(serviceFixture("CreateProviderUserSession.response.xml"));
    pu::CreateProviderUserSessionParameters2 request;
    fillLogin(request, true);
    const std::unique_ptr<pu::CreateProviderUserSessionResult2> result =
        proxy->CreateProviderUserSession(&request);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsSucceeded());
    // A nil element reads like a missing one: the pointer is null and the Specified flag stays
    // false.
    EXPECT_EQ(result->Error(), nullptr);
    EXPECT_FALSE(result->Error_Specified()); // nil
    EXPECT_EQ(result->SessionId(), QStringLiteral("5f0c1e2a-9b7d-4c3e-a1f2-0d9e8c7b6a51"));
    // Borrowed from result, which owns the user and must stay alive while this pointer is used.
    const pu::ProviderUser2* user = result->User().get();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Id(), 4711);
    EXPECT_EQ(user->FirstName(), QStringLiteral("Ayşe"));
    EXPECT_EQ(user->ProviderLegalName(), QStringLiteral("Deniz Turizm A.Ş."));
    EXPECT_FALSE(user->ProviderLegalAddress_Specified());
    ASSERT_TRUE(user->ProviderTimeZoneOffset());
    // The offset is kept as the XML duration text, three hours here, and is not converted to a
    // number.
    EXPECT_EQ(user->ProviderTimeZoneOffset()->text(), QStringLiteral("PT3H"));
    ASSERT_TRUE(user->AccessRights());
    EXPECT_TRUE(user->AccessRights()->AllowConfirmHotelServices());
    EXPECT_FALSE(user->AccessRights()->AllowRejectHotelServices());
    // A received false still counts as specified, which separates a right that was denied from one
    // the reply did not mention.
    EXPECT_TRUE(user->AccessRights()->AllowRejectHotelServices_Specified());
    ASSERT_TRUE(user->FormatOptions() && user->FormatOptions()->DateTimeFormat());
    EXPECT_EQ(user->FormatOptions()->DateTimeFormat()->ShortDateTimeFormat(),
              QStringLiteral("dd.MM.yyyy HH:mm"));
    EXPECT_FALSE(user->FormatOptions()->DateTimeFormat()->TimeFormat_Specified());
    EXPECT_EQ(user->FormatOptions()->NumberFormat()->DecimalSeparator(), QStringLiteral(","));
}

// A refused operation comes back as an ordinary reply and raises no exception, so a caller has to
// look at IsSucceeded and Error.
TEST_F(PEGAS_ProviderUserTest, FailuresArriveInTheResultWithTheirFlags)
{
    // The error mixes two namespaces: the general members are unprefixed and lie in kApiNs, while
    // SamePasswordRewriteAttempt carries a: for kUserNs.
    server.answer(resultReply("ChangeProviderUserPassword", R"(<IsSucceeded>false</IsSucceeded>
        <Error><ErrorDescription>Oturum bulunamadı</ErrorDescription><InvalidParameters>false</InvalidParameters>
        <RequestCouldNotBeProcessed>true</RequestCouldNotBeProcessed>
        <RequestCouldNotBeProcessedReason>OperationAccessDenied</RequestCouldNotBeProcessedReason>
        <ProviderAccessDenied>true</ProviderAccessDenied>
        <ProviderAccessDeniedReason>ProviderUserSessionNotFound</ProviderAccessDeniedReason>
        <a:SamePasswordRewriteAttempt>true</a:SamePasswordRewriteAttempt></Error>)"));
    pu::ChangeProviderUserPasswordParameters2 change;
    change.setProviderUserId(0); // set: written although 0
    // Setting a null string still marks the member as set, so the request carries an empty
    // Password element.
    change.setPassword(QString());
    const auto changed = proxy->ChangeProviderUserPassword(&change);
    // Password inherits kUserNs from parameters, whereas ProviderUserId has to redeclare kApiNs on
    // its own element.
    EXPECT_TRUE(
        xmlEquivalent(server.lastRequest().body, soapEnvelope("<ChangeProviderUserPassword xmlns=\"" +
                                                              kApiNs + "\"><parameters xmlns=\"" + kUserNs +
                                                              "\"><ProviderUserId xmlns=\"" + kApiNs +
                                                              "\">0</ProviderUserId><Password/></parameters>"
                                                              "</ChangeProviderUserPassword>")));
    ASSERT_TRUE(changed && changed->Error());
    // Refers into changed, so it is valid only while that result lives.
    const pu::ChangeProviderUserPasswordError2& error = *changed->Error();
    EXPECT_FALSE(changed->IsSucceeded());
    EXPECT_EQ(error.ErrorDescription(), QStringLiteral("Oturum bulunamadı"));
    // The reply carries the reason as a name, which is read into the matching enumerator.
    EXPECT_EQ(error.RequestCouldNotBeProcessedReason(),
              pu::RequestCouldNotBeProcessedReason::OperationAccessDenied);
    EXPECT_TRUE(error.ProviderAccessDenied());
    EXPECT_EQ(error.ProviderAccessDeniedReason(),
              pu::ProviderAccessDeniedReason::ProviderUserSessionNotFound);
    EXPECT_TRUE(error.SamePasswordRewriteAttempt());
    // InvalidPassword does not occur in the reply, so its flag is false, unlike a member that was
    // sent with the value false.
    EXPECT_FALSE(error.InvalidPassword_Specified());

    // The new reply must be set before the second call; from then on lastRequest means the close
    // request.
    server.answer(resultReply("CloseProviderUserSession",
                              "<IsSucceeded>false</IsSucceeded><Error>"
                              "<a:SessionNotFound>true</a:SessionNotFound></Error>"));
    pu::CloseProviderUserSessionParameters2 close;
    close.setSessionId(QStringLiteral("5f0c1e2a-9b7d-4c3e-a1f2-0d9e8c7b6a51"));
    const auto closed = proxy->CloseProviderUserSession(&close);
    ASSERT_TRUE(closed && closed->Error());
    EXPECT_TRUE(closed->Error()->SessionNotFound());
    EXPECT_TRUE(server.lastRequest().body.contains("5f0c1e2a-9b7d-4c3e-a1f2-0d9e8c7b6a51"));
}

TEST_F(PEGAS_ProviderUserTest, AResultLeftOutOrSentNilGivesNoObject)
{
    // The first reply has a response element with no result in it, the second a result marked nil.
    // The xsi prefix is declared by soapEnvelope.
    const QByteArray replies[] = {
        soapEnvelope("<CloseProviderUserSessionResponse xmlns=\"" + kApiNs + "\"/>"),
        soapEnvelope(
            "<CloseProviderUserSessionResponse xmlns=\"" + kApiNs +
            "\"><CloseProviderUserSessionResult xsi:nil=\"true\"/></CloseProviderUserSessionResponse>"),
    };
    for (const QByteArray& reply : replies) {
        server.answer(reply);
        pu::CloseProviderUserSessionParameters2 close;
        // Both forms give a null pointer without an exception, so callers must test the result
        // before using it.
        EXPECT_EQ(proxy->CloseProviderUserSession(&close), nullptr);
        // A request with no member set still writes its parameters element, only empty.
        EXPECT_TRUE(xmlEquivalent(server.lastRequest().body,
                                  soapEnvelope("<CloseProviderUserSession xmlns=\"" + kApiNs +
                                               "\"><parameters xmlns=\"" + kUserNs +
                                               "\"/></CloseProviderUserSession>")));
    }
}
