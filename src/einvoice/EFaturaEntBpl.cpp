/*
 * Returns the action table and the single current action to their default values.
 */
#include "einvoice/EFaturaEntBpl.h"

#include "einvoice/EInvoiceGlobals.h"

void ResetEFaturaEntBpl()
{
    Aksiyonlar.Clear();
    Aksiyon.Clear();
}
