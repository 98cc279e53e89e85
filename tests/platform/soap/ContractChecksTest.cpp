/*
 * Checks what the soaptest registration records about ports, types and member order, and how the
 * words for flags and options are parsed. The registration tests look entries up in the shared
 * Bindings instance; the port test also makes a call against a stub server to show that it is
 * refused before a request goes out.
 */
#include "SoapTestSupport.h"

#include "platform/soap/client/Bindings.h"
#include "support/SoapMemberOrder.h"

#include <gtest/gtest.h>

using testsupport::HttpStubServer;

TEST(HttpPort, IsRegisteredWithoutInvokeOptionsAndACallPostsNothing)
{
    HttpStubServer server;
    auto proxy = testProxy<soaptest::DocHttpGet>(server);
    const soap::InterfaceRegistration* port = soap::Bindings::instance()
                                                  .get(QStringLiteral("soaptest"))
                                                  .interfaces()
                                                  .find(soaptest::DocHttpGet::soapInterface());
    ASSERT_TRUE(port);
    EXPECT_TRUE(port->httpPort);
    EXPECT_EQ(port->options, soap::NoInvokeOptions);
    EXPECT_EQ(port->ns, QStringLiteral("urn:test:svc"));
    EXPECT_TRUE(port->defaultAction.isEmpty());
    try {
        proxy->Bare(QStringLiteral("s"));
        // FAIL records the failure and returns; it throws nothing, so the handler below sees only
        // what the call itself raised.
        FAIL() << "an HTTP port was called";
    } catch (const soap::SoapError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("DocHttpGet"))) << e.what();
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(SuffixPair, TheLeafIsRegisteredUnderItsBasesNameAndNamespace)
{
    soaptest::Registersoaptest({});
    const soap::TypeRegistry& types = soap::Bindings::instance().get(QStringLiteral("soaptest")).types();
    const soap::TypeRegistration* leaf = types.find(soaptest::Memo::soapType());
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->xmlName, QStringLiteral("Memo"));
    EXPECT_EQ(leaf->ns, QStringLiteral("urn:test:svc"));
    // Two C++ types stand for one XML type here, so comparing type identities would not be enough.
    EXPECT_TRUE(types.sameXmlType(soaptest::Memo::soapType(), soaptest::Memo2::soapType()));
}

TEST(MemberOrderHelper, NamesEveryClassWhoseOwnMembersAreOutOfOrdinalOrder)
{
    soaptest::Registersoaptest({});
    // Each entry reads "Class: X before Y" for two members in the wrong order. Active sorts before
    // Rate, so finding Rate first is reported.
    const QStringList faults =
        testsupport::soapMembersOutOfOrder(soap::Bindings::instance().get(QStringLiteral("soaptest")));
    EXPECT_TRUE(faults.contains(QStringLiteral("Item: Rate before Active")))
        << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("Tagged: Kind before Codes")));
    // Upper-case names sort before lower-case ones: Amount's Value, currencyID, unitCode are in order.
    for (const QString& f : faults) {
        // The colon ends the class name, so a longer name that merely begins with Amount does not
        // match.
        EXPECT_FALSE(f.startsWith(QLatin1String("Amount:"))) << f.toStdString();
        EXPECT_FALSE(f.startsWith(QLatin1String("Pair:"))) << f.toStdString();
    }
}

TEST(TableWords, AreReadBetweenBlanksAndCommasAndAnUnknownWordIsRefused)
{
    EXPECT_EQ(soap::parseMemberFlags("optional, nillable"), soap::Optional | soap::Nillable);
    EXPECT_EQ(soap::parseMemberFlags(" \tref "), soap::Ref);
    EXPECT_EQ(soap::parseMemberFlags(""), soap::None);
    EXPECT_EQ(soap::parseInvokeOptions("document,literal"), soap::Document | soap::Literal);
    // The misspelt second word must raise an error; skipping it would silently lose a flag.
    EXPECT_THROW(soap::parseMemberFlags("optional nilable"), soap::SoapError);
    EXPECT_THROW(soap::parseSerializeOptions("holder"), soap::SoapError);
}
