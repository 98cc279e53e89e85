#include "forms/FormsRegistration.h"

#include "forms/Bekle.h"
#include "forms/ConfirmMsgForm.h"
#include "forms/ConfirmMsgServices.h"
#include "forms/FormFactory.h"
#include "forms/LCSecim.h"
#include "forms/LangDict.h"
#include "forms/SifreD.h"
#include "forms/SifreGir.h"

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
    services = std::make_unique<TConfirmMsgServices>(ui::uiServices());
    ui::setUiServices(services.get());
}
