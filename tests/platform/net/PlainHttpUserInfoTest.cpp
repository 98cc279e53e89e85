#include "platform/net/LoopbackHost.h"

#include <gtest/gtest.h>

namespace {

// An address without "//" whose first colon is followed by something other
// than "/" has no scheme for the client: it guesses http and reads what comes
// before "@" as a user name and password.
TEST(PlainHttpUserInfo, AddressWithoutSlashesGoesOutAsHttpToTheHostAfterTheAt)
{
    for (const char* address : {"localhost:abc@evil.example/", "localhost:abc@evil.example",
                                "x:y@evil.example", "127.0.0.1:secret@evil.example/path"}) {
        SCOPED_TRACE(address);
        EXPECT_TRUE(net::isPlainHttp(QString::fromLatin1(address)));
        EXPECT_TRUE(net::isPlainHttpOffThisComputer(QString::fromLatin1(address)));
        EXPECT_EQ(net::urlHost(QString::fromLatin1(address)), QStringLiteral("evil.example"));
    }
}

TEST(PlainHttpUserInfo, LoopbackAddressesWithoutSchemeStayAllowed)
{
    for (const char* address : {"localhost", "localhost:8080", "localhost:8080/soap", "127.0.0.1/x",
                                "user:pw@127.0.0.1:81/", "https://evil.example/"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(net::isPlainHttpOffThisComputer(QString::fromLatin1(address)));
    }
}

} // namespace
