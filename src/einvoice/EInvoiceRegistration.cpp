#include "einvoice/EInvoiceRegistration.h"

#include "core/EFaturaHook.h"
#include "einvoice/EFaturaBase.h"
#include "einvoice/EFaturaEntBpl.h"

void RegisterEInvoiceLayer()
{
    ResetEFaturaBase();
    ResetEFaturaEntBpl();
    SetEFaturaCalismaYontemiLoader(&EFaturaCalismaYontemiOku);
}

void ReleaseEInvoiceLayer()
{
    SetEFaturaCalismaYontemiLoader(nullptr);
    ResetEFaturaBase();
    ResetEFaturaEntBpl();
}
