/*
 * Tests how the settings of an installation reach the SOAP bindings. EInvoiceBindingSettings asks
 * a reader function for the settings of the units, and RegisterEInvoiceBindings registers the
 * units with the result; proxies then take their address from there. The fixture replaces the
 * reader by a hash table and notes which units were asked for. Bindings are shared by the whole
 * process, so the units are removed before they are registered again.
 */
#include "einvoice/EInvoiceBindings.h"

#include "einvoice/WSDLEntegrasyon.h"
#include "einvoice/WSDLLinkEnt.h"

#include "platform/soap/TransportError.h"
#include "platform/soap/client/Bindings.h"

#include <gtest/gtest.h>

namespace {

// The order counts: the first test compares this list with the sequence in which the reader was
// asked. A unit that joins the layer has to be added here at the same place.
const QStringList Units = {QStringLiteral("EntUyumSoft"),     QStringLiteral("EntCyberSoft"),
                           QStringLiteral("WSDLEntegrasyon"), QStringLiteral("UBLTR21"),
                           QStringLiteral("WSDLCyberSoft"),   QStringLiteral("WSDLCyberSoftArsiv"),
                           QStringLiteral("WSDLUyumSoft"),    QStringLiteral("WSDLIzibiz"),
                           QStringLiteral("WSDLIziBizArsiv"), QStringLiteral("WSDLEDM"),
                           QStringLiteral("WSDLTurkKEP"),     QStringLiteral("WSDLIngBank"),
                           QStringLiteral("WSDLKocSistem"),   QStringLiteral("WSDLKocSistemArsiv"),
                           QStringLiteral("WSDLLinkEnt"),     QStringLiteral("WSDLEdokSis1")};

// What the installation's reader gives, by unit, and the units it was asked for.
QHash<QString, soap::BindingSettings> Installation;
QStringList UnitsRead;

soap::BindingSettings readInstallation(const QString& Unit)
{
    UnitsRead << Unit;
    // A unit without an entry gets default settings, as if the installation said nothing about it.
    return Installation.value(Unit);
}

// The units registered afresh from the test's installation; built-in settings again afterwards.
class EInvoiceBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dropUnits();
        Installation.clear();
        UnitsRead.clear();
    }
    void TearDown() override
    {
        dropUnits();
        RegisterEInvoiceBindings({});
    }

    static void registerFromInstallation()
    {
        RegisterEInvoiceBindings(EInvoiceBindingSettings(readInstallation));
    }
    static void dropUnits()
    {
        for (const QString& unit : Units)
            soap::Bindings::instance().remove(unit);
    }
    static const soap::Binding& binding(const char* unit)
    {
        return soap::Bindings::instance().get(QString::fromLatin1(unit));
    }
};

} // namespace

TEST_F(EInvoiceBindingsTest, EveryUnitsSettingsReachItsRegistry)
{
    soap::BindingSettings generic;
    generic.serviceHost = QStringLiteral("https://efatura.example/EFatura.asmx");
    generic.namespaces.insert(QStringLiteral("Revenue"), QStringLiteral("http://gib.example/vedop3/eFatura"));
    generic.plainHttp = soap::BindingSettings::PlainHttp::Never;
    Installation.insert(QStringLiteral("WSDLEntegrasyon"), generic);
    registerFromInstallation();

    EXPECT_EQ(UnitsRead, Units);
    EXPECT_EQ(binding("WSDLEntegrasyon").ns("Revenue"), QStringLiteral("http://gib.example/vedop3/eFatura"));
    // Only Revenue was overridden, so Service keeps its built-in value: namespaces are replaced
    // name by name, not as a whole set.
    EXPECT_EQ(binding("WSDLEntegrasyon").ns("Service"), QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(binding("WSDLEntegrasyon").settings().plainHttp, soap::BindingSettings::PlainHttp::Never);
    // The configured host serves as the address by default. Asking for the WSDL uses the host with
    // ?wsdl added, and an address passed by the caller wins over the configured one.
    EXPECT_EQ(WSDLEntegrasyon::GetEFaturaSoap()->rio().url(), generic.serviceHost);
    EXPECT_EQ(WSDLEntegrasyon::GetEFaturaSoap(true)->rio().wsdlLocation(), generic.serviceHost + "?wsdl");
    EXPECT_EQ(WSDLEntegrasyon::GetEFaturaSoap(false, QStringLiteral("https://other.example/x"))->rio().url(),
              QStringLiteral("https://other.example/x"));

    // A unit the installation says nothing about keeps its placeholders and has no endpoint.
    EXPECT_EQ(binding("WSDLLinkEnt").ns("Service"), QStringLiteral("http://link.invalid/"));
    try {
        // Fetching the proxy already fails, before any operation is called.
        WSDLLinkEnt::GetLinkEntServSoap();
        ADD_FAILURE() << "bound without a host";
    } catch (const soap::TransportError& e) {
        EXPECT_EQ(e.kind(), soap::TransportError::Kind::NoEndpoint);
        EXPECT_EQ(e.message(), QStringLiteral("no endpoint configured"));
    }
}

TEST_F(EInvoiceBindingsTest, EdmUsesIzibizsCommonTypesNamespace)
{
    registerFromInstallation();
    // With an empty installation both units have the same built-in namespace.
    EXPECT_EQ(binding("WSDLEDM").ns("Common"), binding("WSDLIzibiz").ns("Common"));

    dropUnits();
    const QString common = QStringLiteral("http://schema.izibiz.example/ei/common");
    // The index operator creates a default entry if there is none, so only this one namespace is
    // set.
    Installation[QStringLiteral("WSDLIzibiz")].namespaces.insert(QStringLiteral("Common"), common);
    registerFromInstallation();
    EXPECT_EQ(binding("WSDLIzibiz").ns("Common"), common);
    // The WSDLEDM unit follows although the installation names the value only for WSDLIzibiz.
    EXPECT_EQ(binding("WSDLEDM").ns("Common"), common);

    Installation[QStringLiteral("WSDLEDM")].namespaces.insert(QStringLiteral("Common"),
                                                              QStringLiteral("urn:edm"));
    // A value of its own wins over the one taken from WSDLIzibiz. Only the computed settings are
    // checked here, so the units need not be registered again.
    EXPECT_EQ(
        EInvoiceBindingSettings(readInstallation).value(QStringLiteral("WSDLEDM")).namespaces.value("Common"),
        QStringLiteral("urn:edm"));
}
