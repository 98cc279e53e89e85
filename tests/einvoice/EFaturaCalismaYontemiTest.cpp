/*
 * Tests how the e-invoice mode gets from the configuration table into the global
 * EFaturaCalismaYontemi. Each case stores up to two rows, runs the loader installed by
 * RegisterEInvoiceLayer, then checks the mode, the rows left behind and the error log. Two further
 * tests cover the created rows and a missing table.
 */
#include "core/ConfigStoreFixture.h"

#include "core/EFaturaHook.h"
#include "einvoice/EFaturaBase.h"
#include "einvoice/EInvoiceGlobals.h"
#include "einvoice/EInvoiceRegistration.h"

namespace {

const QString IntegratorKey = QStringLiteral("Entegratör Kullanılıyor");
const QString ModeKey = QStringLiteral("EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)");
// A fallback that no case stores, so reading it back means that the row does not exist.
const QString NoRow = QStringLiteral("<no row>");

struct ModeCase
{
    const char* name;
    std::optional<QString> integratorUsed; // nullopt: no row
    std::optional<QString> storedMode;
    TEFaturaCalismaYontemi expected;
    // A missing row is created with the value that was used; a bad value stays in the table as it
    // was stored.
    QString modeRowAfter;
    bool logged; // the bad value went to the error log
};

class EFaturaCalismaYontemiTest : public ConfigStoreFixture, public testing::WithParamInterface<ModeCase>
{
protected:
    void SetUp() override
    {
        ConfigStoreFixture::SetUp();
        RegisterEInvoiceLayer();
        EFaturaCalismaYontemi = TEFaturaCalismaYontemi::Portal; // something else than the result
    }
    void TearDown() override
    {
        ReleaseEInvoiceLayer();
        EFaturaCalismaYontemi = TEFaturaCalismaYontemi::Yok;
        ConfigStoreFixture::TearDown();
    }
};

TEST_P(EFaturaCalismaYontemiTest, LoadsTheStoredModeAndNeverStopsTheStartUp)
{
    const ModeCase& c = GetParam();
    if (c.integratorUsed)
        storeRow(QStringLiteral("HOTEL"), QStringLiteral("EFaturaEnt"), IntegratorKey, *c.integratorUsed);
    if (c.storedMode) storeRow(QStringLiteral("HOTEL"), QStringLiteral("EFatura"), ModeKey, *c.storedMode);

    EXPECT_NO_THROW(LoadEFaturaCalismaYontemi()); // as the data module's creation runs it
    EXPECT_EQ(EFaturaCalismaYontemi, c.expected);

    // Without this the reads below could be answered from the cache and not from the table.
    ClearConfigCache();
    // A missing integrator row is expected to have been created with 0.
    EXPECT_EQ(ReadConfig(QStringLiteral("EFaturaEnt"), IntegratorKey, NoRow), c.integratorUsed.value_or("0"));
    EXPECT_EQ(ReadConfig(QStringLiteral("EFatura"), ModeKey, NoRow), c.modeRowAfter);
    const QString log = QString::fromUtf8(folder.readFile(QStringLiteral("Errors/ErrorLog.Txt")));
    EXPECT_EQ(!log.isEmpty(), c.logged) << log.toStdString();
    if (c.logged) {
        // The log quotes the bad value, so even an empty one shows up, as two quotation marks.
        // Each case with logged set also has a storedMode, which makes the dereference valid.
        EXPECT_TRUE(log.contains(u'"' + *c.storedMode + u'"')) << log.toStdString();
    }
}

// The flag decides only when there is no mode row: flag 1 alone gives Entegrator, while flag 0
// with mode 2 gives Portal. It is no fallback for a bad mode, since flag 1 with abc still gives
// Yok.
INSTANTIATE_TEST_SUITE_P(
    Cases, EFaturaCalismaYontemiTest,
    testing::Values(
        ModeCase{"EmptyConfig", std::nullopt, std::nullopt, TEFaturaCalismaYontemi::Yok, "0", false},
        ModeCase{"IntegratorFlagIsTheDefault", "1", std::nullopt, TEFaturaCalismaYontemi::Entegrator, "1",
                 false},
        ModeCase{"StoredModeWinsOverTheFlag", "0", "2", TEFaturaCalismaYontemi::Portal, "2", false},
        ModeCase{"DirectIntegration", "1", "3", TEFaturaCalismaYontemi::DirekEnt, "3", false},
        ModeCase{"OutOfRange300", "0", "300", TEFaturaCalismaYontemi::Yok, "300", true},
        ModeCase{"Negative", "0", "-1", TEFaturaCalismaYontemi::Yok, "-1", true},
        ModeCase{"NotANumber", "1", "abc", TEFaturaCalismaYontemi::Yok, "abc", true},
        ModeCase{"Empty", "1", "", TEFaturaCalismaYontemi::Yok, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

class EFaturaModeRowsTest : public ConfigStoreFixture
{
};

TEST_F(EFaturaModeRowsTest, AreCreatedWithTheirTurkishKeys)
{
    RegisterEInvoiceLayer();
    LoadEFaturaCalismaYontemi();
    ReleaseEInvoiceLayer();
    EXPECT_EQ(configRows(),
              (QStringList{QStringLiteral("HOTEL|EFaturaEnt|") + IntegratorKey + QStringLiteral("|0"),
                           QStringLiteral("HOTEL|EFatura|") + ModeKey + QStringLiteral("|0")}));
}

TEST_F(EFaturaModeRowsTest, MissingConfigTableGivesModeNone)
{
    FSDM->DB->execute(QStringLiteral("DROP TABLE CONFIG"));
    EFaturaCalismaYontemi = TEFaturaCalismaYontemi::Portal;
    // Called directly, because this test registers no layer that would supply the loader.
    EXPECT_NO_THROW(EFaturaCalismaYontemiOku());
    EXPECT_EQ(EFaturaCalismaYontemi, TEFaturaCalismaYontemi::Yok);
    // This fixture has no TearDown of its own to restore the global.
    EFaturaCalismaYontemi = TEFaturaCalismaYontemi::Yok;
}

} // namespace
