#pragma once

// Start-up and shutdown of the e-invoice layer. Start-up calls
// RegisterEInvoiceLayer once, before the data module is created: it empties the
// layer's records and gives the data module its working-mode loader.
void RegisterEInvoiceLayer();
// At shutdown: empties the records again (passwords overwritten) and takes the
// loader back.
void ReleaseEInvoiceLayer();
