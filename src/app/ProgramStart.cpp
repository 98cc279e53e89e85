#include "app/ProgramStart.h"

#include "app/Pardune.h"
#include "core/DataModuleCreate.h"
#include "core/SDM.h"
#include "core/util/KrvUtils.h"
#include "core/windows/FormClasses.h"
#include "einvoice/EInvoiceBindings.h"
#include "einvoice/EInvoiceLayer.h"
#include "forms/base/FormFactory.h"
#include "forms/base/FormMLU.h"
#include "forms/base/FormsRegistration.h"
#include "forms/calendar/UserTakvimDlg.h"
#include "forms/calendar/YerRezervasyonEdit.h"
#include "reporting/ReportingLayer.h"
#include "services/ServiceBindings.h"
#include "services/ServicesLayer.h"

#include <QApplication>

void SetProgramGlobals()
{
    ProgramIniSection = QStringLiteral("Hotel");
    ProgramName = QStringLiteral("HOTEL");
    ModuleId = 1;
    ProgramVersion = GetAppVersion();
    QApplication::setApplicationName(QStringLiteral("Korvana Otel Yönetim Sistemi"));
}

void RegisterLayers()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The SMS gateway's and the tour operator's hosts come from Installation.Ini; the
    // other bindings get the built-in namespaces and no service host.
    RegisterServiceBindings(
        {{QStringLiteral("ttmesaj"), InstallationBindingSettings(QStringLiteral("ttmesaj"))},
         {QStringLiteral("PEGAS_ProviderUser"), PegasBindingSettings(QStringLiteral("PEGAS_ProviderUser"))},
         {QStringLiteral("PEGAS_ProviderBookingManagement"),
          PegasBindingSettings(QStringLiteral("PEGAS_ProviderBookingManagement"))}});
    RegisterEInvoiceBindings({});
    RegisterEInvoiceLayer();
    RegisterFormsLayer();
    RegisterServicesLayer();
    RegisterReportingLayer();
    // The calendar unit, then the reservation unit: its editor is the one that stays.
    RegisterUserTakvimDlg();
    RegisterYerRezervasyonEdit();
    SetSolarCalendarModeHandler([](bool On) { SolarCalendarMode = On; });
}

TFPardune* CreateProgramWindows()
{
    CreateDataModule();
    FPardune = CreateForm<TFPardune>();
    SetApplicationMainForm(FPardune);
    // TODO: TFLogin2 (the company login, created hidden after the main window)
    FPardune->show();
    return FPardune;
}

void EndProgram()
{
    if (!FSDM) return;
    FSDM->DataModuleDestroy();
    delete FSDM;
}
