/*
 * Writes an Installation.Ini into a temporary folder and checks what the bindings, the plain HTTP
 * rule and a service getter make of it. Bindings are kept by unit name in a registry that outlives
 * a single test, so the fixture drops the touched units before and after each one. Where a test
 * needs bindings the order is fixed: write the ini, register from it, then look at the result. The
 * plain HTTP test reads its sections directly and registers nothing.
 */
#include "services/ServiceBindings.h"

#include "services/MerozServis.h"
#include "support/DataModuleFolder.h"

#include "platform/soap/TransportError.h"
#include "platform/soap/client/Bindings.h"

#include <gtest/gtest.h>

namespace {

using PlainHttp = soap::BindingSettings::PlainHttp;

// A test that configures a further unit has to add it here, or its binding would not be dropped
// between tests.
const QStringList TouchedUnits = {QStringLiteral("MerozServis"),        QStringLiteral("kpsPublic"),
                                  QStringLiteral("JandarmaKBS"),        QStringLiteral("KVDCRM"),
                                  QStringLiteral("PEGAS_ProviderUser"), QStringLiteral("WsTamsoOtel")};

// Installation.Ini in a temporary program folder; the units the tests register
// go back to their built-in settings afterwards.
class ServiceBindingsTest : public testing::Test, public testsupport::DataModuleFolder
{
protected:
    void SetUp() override { dropTouchedUnits(); }
    // The units are dropped first so that the registration with empty settings starts clear of the
    // test's hosts and namespaces; the folder is released last.
    void TearDown() override
    {
        dropTouchedUnits();
        RegisterServiceBindings({});
        release();
    }

    void writeInstallation(const QByteArray& text)
    {
        folder.writeFile(QStringLiteral("Installation.Ini"), text);
    }

    // Start-up's registration from Installation.Ini.
    static void registerFromInstallation() { RegisterServiceBindings(ServiceBindingSettings()); }

    static const soap::Binding& binding(const char* unit)
    {
        return soap::Bindings::instance().get(QString::fromLatin1(unit));
    }

private:
    static void dropTouchedUnits()
    {
        for (const QString& unit : TouchedUnits)
            soap::Bindings::instance().remove(unit);
    }
};

} // namespace

TEST_F(ServiceBindingsTest, EachUnitsSectionSetsItsNamespacesAndHost)
{
    writeInstallation(
        "[kpsPublic]\nService Host=https://kps.example\n"
        "Namespace Identity=http://kps.example/WS/Public\n"
        "[JandarmaKBS]\nService Host=https://kbs.example\nNamespace Placeholder=http://kbs.example/\n"
        "Namespace Model=urn:kbs:model\n"
        "[PEGAS_ProviderUser]\nNamespace Host=tour.example\nNamespace Shared=urn:tour:shared\n");
    registerFromInstallation();
    struct Case
    {
        const char* unit;
        const char* label;
        QString uri;
    };
    // Namespace Host swaps only the host, so Api keeps its path /pegasys/api under tour.example. A
    // key naming a label gives the whole URI, as for Shared, even beside Namespace Host. Tesis has
    // no key and KVDCRM and WsTamsoOtel have no section, so these keep their built-in values.
    const Case cases[] = {
        {"kpsPublic", "Identity", QStringLiteral("http://kps.example/WS/Public")},
        {"JandarmaKBS", "Placeholder", QStringLiteral("http://kbs.example/")},
        {"JandarmaKBS", "Model", QStringLiteral("urn:kbs:model")},
        {"JandarmaKBS", "Tesis", QStringLiteral("http://schemas.datacontract.org/2004/07/KBS_Tesis_Servis")},
        {"PEGAS_ProviderUser", "Api", QStringLiteral("http://tour.example/pegasys/api")},
        {"PEGAS_ProviderUser", "Shared", QStringLiteral("urn:tour:shared")},
        {"KVDCRM", "Crm", QStringLiteral("urn:DefaultNamespace")},
        {"WsTamsoOtel", "Placeholder", QStringLiteral("http://tempuri.org/")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(binding(c.unit).ns(c.label), c.uri) << c.unit << ' ' << c.label;
    EXPECT_EQ(binding("kpsPublic").settings().serviceHost, QStringLiteral("https://kps.example"));
    EXPECT_EQ(binding("JandarmaKBS").settings().serviceHost, QStringLiteral("https://kbs.example"));
    // A unit without a section is still registered, but with an empty host.
    EXPECT_TRUE(binding("KVDCRM").settings().serviceHost.isEmpty());
}

TEST_F(ServiceBindingsTest, PlainHttpRuleOfASection)
{
    writeInstallation("[A]\nPlain HTTP=never\n[B]\nPlain HTTP=Always\n[C]\nPlain HTTP=LoopbackOnly\n"
                      "[D]\nService Host=https://d.example\n[E]\nPlain HTTP=yes\n");
    // A missing key (D) and a missing section both give LoopbackOnly, while a value that is not
    // recognised, such as yes in E, gives the strictest rule, Never.
    const struct
    {
        const char* section;
        PlainHttp rule;
    } cases[] = {{"A", PlainHttp::Never},        {"B", PlainHttp::Always},
                 {"C", PlainHttp::LoopbackOnly}, {"D", PlainHttp::LoopbackOnly},
                 {"E", PlainHttp::Never},        {"Missing", PlainHttp::LoopbackOnly}};
    for (const auto& c : cases)
        EXPECT_EQ(InstallationBindingSettings(QString::fromLatin1(c.section)).plainHttp, c.rule) << c.section;
}

TEST_F(ServiceBindingsTest, TheGetterUsesTheConfiguredHostAndRefusesWithoutOne)
{
    // Only another unit gets a host, which shows that MerozServis does not borrow it.
    writeInstallation("[kpsPublic]\nService Host=https://kps.example\n");
    registerFromInstallation();
    try {
        MerozServis::GetMerozServisSoap();
        // Reached only if the getter returns; it is expected to throw by itself, before any
        // operation is called.
        ADD_FAILURE() << "bound without a host";
    } catch (const soap::TransportError& e) {
        EXPECT_EQ(e.kind(), soap::TransportError::Kind::NoEndpoint);
        EXPECT_EQ(e.message(), QStringLiteral("no endpoint configured"));
    }

    // Drops the binding registered without a host, so the second registration starts afresh for
    // this unit.
    soap::Bindings::instance().remove(QStringLiteral("MerozServis"));
    writeInstallation("[MerozServis]\nService Host=https://maker.example/\n");
    registerFromInstallation();
    // The configured host ends in a slash, yet the joined address has just one before MerozWs.
    EXPECT_EQ(MerozServis::GetMerozServisSoap()->rio().url(),
              QStringLiteral("https://maker.example/MerozWs/MerozServis.asmx"));
}
