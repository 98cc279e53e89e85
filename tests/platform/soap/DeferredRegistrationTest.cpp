// Registrations kept for the first use of a binding's name.
#include "TestContract.h"

#include "platform/soap/SoapError.h"
#include "platform/soap/client/Bindings.h"

#include <gtest/gtest.h>

namespace {

const QString Unit = QStringLiteral("soaptest");

// Counts runs of countedRegistration only; a direct call of Registersoaptest leaves it unchanged.
int registrations = 0;

void countedRegistration(const soap::BindingSettings& settings)
{
    ++registrations;
    soaptest::Registersoaptest(settings);
}

soap::BindingSettings hostSettings(const QString& host)
{
    soap::BindingSettings settings;
    settings.serviceHost = host;
    return settings;
}

class DeferredRegistration : public ::testing::Test
{
protected:
    // Bindings is one instance for the whole program, so a binding left by another test would
    // count as already registered and keep the deferred one from running.
    void SetUp() override
    {
        soap::Bindings::instance().remove(Unit);
        registrations = 0;
    }
    void TearDown() override { soap::Bindings::instance().remove(Unit); }
};

} // namespace

TEST_F(DeferredRegistration, RunsOnceOnTheFirstUseWithItsSettings)
{
    soap::deferRegistration(Unit, countedRegistration, hostSettings(QStringLiteral("first.example")));
    EXPECT_EQ(registrations, 0);
    EXPECT_TRUE(soap::Bindings::instance().contains(Unit));
    EXPECT_EQ(registrations, 0) << "contains registers nothing";

    // The first get runs the kept registration and returns the finished binding; the later get
    // finds it there and runs nothing.
    const soap::Binding& binding = soap::Bindings::instance().get(Unit);
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(binding.settings().serviceHost, QStringLiteral("first.example"));
    EXPECT_TRUE(binding.types().find(soaptest::Memo::soapType()));
    soap::Bindings::instance().get(Unit);
    EXPECT_EQ(registrations, 1);
}

TEST_F(DeferredRegistration, TheFirstRegistrationWinsAsAnImmediateOneWould)
{
    soap::deferRegistration(Unit, countedRegistration, hostSettings(QStringLiteral("first.example")));
    soap::deferRegistration(Unit, countedRegistration, hostSettings(QStringLiteral("second.example")));
    soaptest::Registersoaptest(hostSettings(QStringLiteral("third.example"))); // runs the kept one first
    // The count covers the kept registration with first.example. The second deferred one was
    // dropped, and the direct call would not be counted, so the host name below is what shows that
    // it changed nothing.
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(soap::Bindings::instance().get(Unit).settings().serviceHost, QStringLiteral("first.example"));

    // Differs from the calls above in that the binding now exists, not just a kept registration
    // for it.
    soap::deferRegistration(Unit, countedRegistration, hostSettings(QStringLiteral("fourth.example")));
    soap::Bindings::instance().get(Unit);
    EXPECT_EQ(registrations, 1) << "a registered binding keeps no later registration";
}

TEST_F(DeferredRegistration, ARemovedBindingDropsItsKeptRegistration)
{
    soap::deferRegistration(Unit, countedRegistration, {});
    soap::Bindings::instance().remove(Unit);
    EXPECT_FALSE(soap::Bindings::instance().contains(Unit));
    // With the kept registration gone there is nothing to build the binding from, so get throws,
    // and the count stays at 0.
    EXPECT_THROW(soap::Bindings::instance().get(Unit), soap::SoapError);
    EXPECT_EQ(registrations, 0);
}
