#include "forms/base/FormsRegistration.h"

#include "forms/dialogs/Bekle.h"
#include "forms/dialogs/ConfirmMsgForm.h"
#include "forms/dialogs/ConfirmMsgServices.h"
#include "forms/base/FormFactory.h"
#include "forms/dialogs/LCSecim.h"
#include "forms/translation/LangDict.h"
#include "forms/dialogs/SifreD.h"
#include "forms/dialogs/SifreGir.h"
#include "forms/list/StdDev.h"

#include <memory>

void RegisterFormsLayer()
{
    static std::unique_ptr<TConfirmMsgServices> services;
    if (services)
        return;
    RegisterWindowClass<TFBekle>(QStringLiteral("TFBekle"));
    RegisterWindowClass<TFLCSecim>(QStringLiteral("TFLCSecim"));
    RegisterWindowClass<TFConfirmMsgForm>(QStringLiteral("TFConfirmMsgForm"));
    RegisterWindowClass<TFSifreGir>(QStringLiteral("TFSifreGir"));
    RegisterWindowClass<TFSifreD>(QStringLiteral("TFSifreD"));
    RegisterTranslationService();
    FormHotKeyWindows().RightsEditor = OpenRightsEditor;
    services = std::make_unique<TConfirmMsgServices>(ui::uiServices());
    ui::setUiServices(services.get());
}
