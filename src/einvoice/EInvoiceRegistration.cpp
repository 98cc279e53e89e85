/*
 * Starts and stops the e-invoice layer, emptying its records at both ends.
 */
#include "einvoice/EInvoiceRegistration.h"

#include "core/EFaturaHook.h"
#include "einvoice/EFaturaBase.h"
#include "einvoice/EFaturaEntBpl.h"
#include "einvoice/EInvoiceGlobals.h"

void RegisterEInvoiceLayer()
{
    RegisterEInvoiceGlobalsReset();
    ResetEFaturaBase();
    ResetEFaturaEntBpl();
    SetEFaturaCalismaYontemiLoader(&EFaturaCalismaYontemiOku);
}

void ReleaseEInvoiceLayer()
{
    // The loader is withdrawn before the records are emptied. Neither reset below changes
    // EFaturaCalismaYontemi.
    SetEFaturaCalismaYontemiLoader(nullptr);
    ResetEFaturaBase();
    ResetEFaturaEntBpl();
}
