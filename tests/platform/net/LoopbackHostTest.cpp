/*
 * Checks rules that work on the text of an address: whether it would go out as plain http to
 * another computer, and which host it names. The table pairs whole addresses with the expected
 * verdict; the second test takes the host reader and the plain http check by themselves. Where a
 * spelling is unusual the verdict is true, even if some resolvers would take it for loopback.
 */
#include "platform/net/LoopbackHost.h"

#include <gtest/gtest.h>

namespace {

// Plain http stays on this computer only for the spellings the resolver reads
// as this computer; every other spelling may be looked up by name.
TEST(LoopbackHost, PlainHttpStaysOnlyWithTheSpellingsTheResolverReadsAsThisComputer)
{
    // The verdict needs both plain http and a foreign host, so https elsewhere is false, and so is
    // an empty address. Without a scheme http is assumed. Loopback text before the last @ is user
    // info, not the host. The dotless row is the loopback address as one number, 127 × 16777216 +
    // 1 = 2130706433, and still counts as elsewhere, like the octal and shortened forms.
    const struct
    {
        const char* name;
        const char* address;
        bool offThisComputer;
    } cases[] = {
        {"dotted quad", "http://127.0.0.1/x", false},
        {"other loopback", "http://127.10.0.254:8080/x", false},
        {"top octets", "http://127.255.255.255/", false},
        {"localhost", "http://localhost:8080/x", false},
        {"localhost upper case", "http://LOCALHOST/x", false},
        {"scheme upper case", "HTTP://127.0.0.1/x", false},
        {"IPv6 loopback", "http://[::1]:8080/x", false},
        {"query and fragment", "http://127.0.0.1?a#b", false},
        {"user info", "http://user:pw@127.0.0.1/x", false},
        {"leading zero third octet", "http://127.0.09.1/", true},
        {"leading zero last octet", "http://127.0.0.09/", true},
        {"octal", "http://0177.0.0.1/", true},
        {"hexadecimal", "http://0x7f.0.0.1/", true},
        {"hexadecimal upper case", "http://0X7F000001/", true},
        {"dotless decimal", "http://2130706433/", true},
        {"shortened", "http://127.1/", true},
        {"three parts", "http://127.0.1/", true},
        {"octet above 255", "http://127.0.0.256/", true},
        {"trailing dot", "http://127.0.0.1./", true},
        {"localhost trailing dot", "http://localhost./", true},
        {"IPv4-mapped IPv6", "http://[::ffff:127.0.0.1]/", true},
        {"long IPv6 loopback", "http://[0:0:0:0:0:0:0:1]/", true},
        {"IPv6 with zone", "http://[::1%25lo]/", true},
        {"unbracketed IPv6", "http://::1/", true},
        {"loopback as user info", "http://127.0.0.1@evil.example/", true},
        {"two at signs", "http://a@127.0.0.1@evil.example/", true},
        {"backslash before at", "http://127.0.0.1\\@evil.example/", true},
        {"port that is no number", "http://127.0.0.1:80x/", true},
        {"percent-encoded host", "http://127.0.0.%31/", true},
        {"host with the loopback as prefix", "http://127.0.0.1.example.com/", true},
        {"localhost subdomain", "http://localhost.example.com/", true},
        {"other host", "http://service.example/x", true},
        {"no scheme, other host", "service.example/x", true},
        {"no scheme, loopback", "127.0.0.1:8080/x", false},
        {"one slash", "http:/127.0.0.1/", true},
        {"https elsewhere", "https://service.example/x", false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::isPlainHttpOffThisComputer(QString::fromLatin1(c.address)), c.offThisComputer)
            << c.name;
}

TEST(LoopbackHost, TheHostIsReadAfterTheUserInfoAndWithoutThePort)
{
    // The colon inside u:p must not be taken for the one before the port.
    EXPECT_EQ(net::urlHost(QStringLiteral("http://u:p@service.example:8080/x")),
              QStringLiteral("service.example"));
    // The brackets stay in the result; they keep the colons of an IPv6 address apart from the
    // port's.
    EXPECT_EQ(net::urlHost(QStringLiteral("http://[::1]:80/")), QStringLiteral("[::1]"));
    EXPECT_TRUE(net::isPlainHttp(QStringLiteral("Http://a/")));
    EXPECT_TRUE(net::isPlainHttp(QStringLiteral("a.example/x")));
    EXPECT_FALSE(net::isPlainHttp(QStringLiteral("https://a/")));
    // Blank text lacks a scheme too, but it is no address and so is not assumed to be http.
    EXPECT_FALSE(net::isPlainHttp(QStringLiteral("  ")));
}

} // namespace
