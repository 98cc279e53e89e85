#include "app/ProgramStart.h"

#include "app/AppGlobals.h"
#include "app/Pardune.h"
#include "core/DataModuleCreate.h"
#include "core/data/DatabaseFailure.h"
#include "core/data/SDM.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/KrvUtils.h"
#include "core/windows/FormClasses.h"
#include "einvoice/EInvoiceBindings.h"
#include "einvoice/EInvoiceRegistration.h"
#include "forms/FormsRegistration.h"
#include "forms/base/FormFactory.h"
#include "forms/base/FormMLU.h"
#include "forms/calendar/UserTakvimDlg.h"
#include "forms/calendar/YerRezervasyonEdit.h"
#include "forms/login/Login2.h"
#include "platform/ui/Application.h"
#include "reporting/ReportingRegistration.h"
#include "services/ServiceBindings.h"
#include "services/ServicesRegistration.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>

namespace {

// The company login created at start, hidden; freed before the data module.
QPointer<TFLogin2> FLogin2;

} // namespace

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
    RegisterAppGlobalsReset();
    // Every binding unit's host, namespaces and plain-http rule come from its
    // section of Installation.Ini.
    const InstallationSettings installation;
    RegisterServiceBindings(ServiceBindingSettings(installation));
    RegisterEInvoiceBindings(EInvoiceBindingSettings(
        [&installation](const QString& Unit) { return InstallationBindingSettings(installation, Unit); }));
    RegisterEInvoiceLayer();
    RegisterFormsLayer();
    RegisterServicesLayer();
    RegisterReportingLayer();
    // The calendar unit, then the reservation unit: its editor is the one that stays.
    RegisterUserTakvimDlg();
    RegisterYerRezervasyonEdit();
    SetSolarCalendarModeHandler([](bool On) { SolarCalendarMode = On; });
    ui::Application::setExceptionPresenter(ReportDatabaseException);
}

TFPardune* CreateProgramWindows()
{
    ProgramStarting = true;
    const auto startEnds = qScopeGuard([] { ProgramStarting = false; });
    CreateDataModule();
    // The database selection, the login, or a start that cannot go on may end
    // the run inside the data module's creation.
    if (ui::applicationTerminated()) return nullptr;
    FPardune = CreateForm<TFPardune>();
    SetApplicationMainForm(FPardune);
    // Hidden; its creation brings USER's columns up to date. The database
    // selection opens the company login through the form router.
    FLogin2 = CreateForm<TFLogin2>();
    FPardune->show();
    return FPardune;
}

void EndProgram()
{
    if (!FSDM) return;
    delete FLogin2.data();
    FSDM->DataModuleDestroy();
    delete FSDM;
}
