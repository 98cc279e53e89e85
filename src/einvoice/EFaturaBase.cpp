/*
 * Loads the e-invoice working mode from two configuration entries into a global and empties the
 * integrator settings in WSDL.
 */
#include "einvoice/EFaturaBase.h"

#include "core/data/Config.h"
#include "core/logs/ErrorLog.h"
#include "einvoice/EInvoiceGlobals.h"

namespace {

const QString IntegratorSection = QStringLiteral("EFaturaEnt");
const QString IntegratorKey = QStringLiteral("Entegratör Kullanılıyor");
const QString ModeSection = QStringLiteral("EFatura");
const QString ModeKey = QStringLiteral("EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)");

// The range check relies on the enumerators running without gaps from 0 to this one.
constexpr int HighestMode = int(TEFaturaCalismaYontemi::DirekEnt);

} // namespace

void EFaturaCalismaYontemiOku()
{
    const QString integratorUsed = ReadConfig(IntegratorSection, IntegratorKey, QStringLiteral("0"));
    // The integrator flag is passed on as the last argument of this read; if it comes back as the
    // result, "1" selects Entegrator.
    const QString stored = ReadConfig(ModeSection, ModeKey, integratorUsed);
    bool isNumber = false;
    const int mode = stored.toInt(&isNumber);
    // Empty text, "abc" and "4" all end here. The check must precede the cast: the enum is one
    // byte wide, so 257 would become 1.
    if (!isNumber || mode < 0 || mode > HighestMode) {
        // A bad setting must not stop the start-up: e-invoicing stays off.
        WriteErrorLogFile(
            QStringLiteral("Geçersiz e-Fatura çalışma yöntemi \"%1\" (%2/%3); 0 (Yok) kullanıldı.")
                .arg(stored, ModeSection, ModeKey));
        EFaturaCalismaYontemi = TEFaturaCalismaYontemi::Yok;
        return;
    }
    EFaturaCalismaYontemi = TEFaturaCalismaYontemi(mode);
}

void ResetEFaturaBase()
{
    WSDL.Clear();
}
