/*
 * Checks when the global records WSDL, Aksiyonlar and Aksiyon are emptied. Both
 * RegisterEInvoiceLayer and ReleaseEInvoiceLayer clear them, which is shown by filling them before
 * each call. The last test covers the mode loader, a callback that can be replaced and that the
 * release removes.
 */
#include "core/EFaturaHook.h"
#include "einvoice/EFaturaBase.h"
#include "einvoice/EFaturaEntBpl.h"
#include "einvoice/EInvoiceGlobals.h"
#include "einvoice/EInvoiceRegistration.h"

#include <gtest/gtest.h>

namespace {

// Sets flags, texts, secrets, numbers and nested action records. A field added here needs a check
// in expectEmpty, or nobody notices when it is not cleared.
void fillRecords()
{
    WSDL.fisYonGelen = true;
    WSDL.fGelenAdres = QStringLiteral("https://gelen.example/ws");
    WSDL.fGelenPassword = SecretText(QStringLiteral("şifre1"));
    WSDL.feArsivPassword = SecretText(QStringLiteral("şifre2"));
    WSDL.fGonderenVKN = QStringLiteral("1234567890");
    WSDL.fConnectTimeout = 30;
    WSDL.fisSureGoster = true;
    Aksiyonlar.fNo = 4;
    Aksiyonlar.fGonder = {
        true, QStringLiteral("Gonder"), QStringLiteral("Gönder"), QStringLiteral("send"), true, true};
    Aksiyonlar.fYazdir.fCaption = QStringLiteral("Yazdır");
    Aksiyon.fName = QStringLiteral("Tek");
}

void expectEmpty()
{
    EXPECT_FALSE(WSDL.fisYonGelen);
    EXPECT_TRUE(WSDL.fGelenAdres.isEmpty());
    EXPECT_TRUE(WSDL.fGelenPassword.isEmpty());
    EXPECT_TRUE(WSDL.feArsivPassword.isEmpty());
    EXPECT_TRUE(WSDL.fGonderenVKN.isEmpty());
    EXPECT_EQ(WSDL.fConnectTimeout, 0);
    EXPECT_FALSE(WSDL.fisSureGoster);
    EXPECT_EQ(Aksiyonlar.fNo, 0);
    EXPECT_FALSE(Aksiyonlar.fGonder.fAktif);
    EXPECT_TRUE(Aksiyonlar.fGonder.fCaption.isEmpty());
    EXPECT_FALSE(Aksiyonlar.fGonder.fOnlyImg);
    EXPECT_TRUE(Aksiyonlar.fYazdir.fCaption.isEmpty());
    EXPECT_TRUE(Aksiyon.fName.isEmpty());
}

TEST(EFaturaRecordsTest, EmptyBeforeStartUp)
{
    expectEmpty();
    EXPECT_EQ(EFaturaCalismaYontemi, TEFaturaCalismaYontemi::Yok);
}

TEST(EFaturaRecordsTest, StartUpAndShutdownEmptyTheRecords)
{
    fillRecords();
    RegisterEInvoiceLayer();
    expectEmpty();
    // The registration has just emptied the records, so without refilling them the release would
    // have nothing to clear.
    fillRecords();
    ReleaseEInvoiceLayer();
    expectEmpty();
}

TEST(EFaturaRecordsTest, RegistrationHandsTheLoaderToTheDataModule)
{
    // Static, so that the lambda can count without a capture.
    static int runs = 0;
    SetEFaturaCalismaYontemiLoader([] { ++runs; });
    LoadEFaturaCalismaYontemi();
    EXPECT_EQ(runs, 1);
    ReleaseEInvoiceLayer();
    LoadEFaturaCalismaYontemi(); // no loader: nothing happens
    EXPECT_EQ(runs, 1);
}

} // namespace
