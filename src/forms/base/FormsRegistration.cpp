/*
 * Sets up the forms layer once: window classes under their class names, then the translation
 * service, then TConfirmMsgServices as the program's UI services.
 */
#include "forms/base/FormsRegistration.h"

#include "forms/config/Config.h"
#include "forms/config/Sabitler.h"
#include "forms/dialogs/Bekle.h"
#include "forms/dialogs/ConfirmMsgForm.h"
#include "forms/dialogs/ConfirmMsgServices.h"
#include "forms/base/FormFactory.h"
#include "forms/dialogs/LCSecim.h"
#include "forms/logs/Log.h"
#include "forms/translation/LangDict.h"
#include "forms/dialogs/SifreD.h"
#include "forms/dialogs/SifreGir.h"

#include <memory>

void RegisterFormsLayer()
{
    // Doubles as the done flag, so a second call returns early. It is static because setUiServices
    // gets a bare pointer, and the object must outlive this call.
    static std::unique_ptr<TConfirmMsgServices> services;
    if (services)
        return;
    RegisterWindowClass<TFBekle>(QStringLiteral("TFBekle"));
    RegisterWindowClass<TFLCSecim>(QStringLiteral("TFLCSecim"));
    RegisterWindowClass<TFConfirmMsgForm>(QStringLiteral("TFConfirmMsgForm"));
    RegisterWindowClass<TFSifreGir>(QStringLiteral("TFSifreGir"));
    RegisterWindowClass<TFSifreD>(QStringLiteral("TFSifreD"));
    RegisterWindowClass<TFLog>(QStringLiteral("TFLog"));
    RegisterWindowClass<TFConfig>(QStringLiteral("TFConfig"));
    RegisterWindowClass<TFSabitler>(QStringLiteral("TFSabitler"));
    RegisterTranslationService();
    // Takes the services in place so far, so it has to be built before setUiServices replaces
    // them.
    services = std::make_unique<TConfirmMsgServices>(ui::uiServices());
    ui::setUiServices(services.get());
}
