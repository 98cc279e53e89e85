/*
 * Fills the table of window classes that can be opened from a string, so that callers need no
 * header of the window they open. Along the way it sets three entries of the shared
 * FormHotKeyWindows record (help, language dictionary, rights editor) and registers the
 * translation and language export services. The message services come last: they are built around
 * the UI services in force at that moment and then take their place. A static pointer to them
 * makes the whole pass run once.
 */
#include "forms/FormsRegistration.h"

#include "forms/addressbook/Rehber.h"
#include "forms/ado/StdADO.h"
#include "forms/base/FormFactory.h"
#include "forms/base/FormsGlobals.h"
#include "forms/chart/Grafik.h"
#include "forms/config/ConfigEditor.h"
#include "forms/config/Sabitler.h"
#include "forms/dialogs/AlanSec.h"
#include "forms/dialogs/Bekle.h"
#include "forms/dialogs/BilgiSor.h"
#include "forms/dialogs/ConfirmMsgForm.h"
#include "forms/dialogs/ConfirmMsgServices.h"
#include "forms/dialogs/LCSecim.h"
#include "forms/dialogs/LCTuru.h"
#include "forms/dialogs/RPFSec.h"
#include "forms/dialogs/RSor.h"
#include "forms/dialogs/RakamGir.h"
#include "forms/dialogs/SifreD.h"
#include "forms/dialogs/SifreGir.h"
#include "forms/dialogs/YTLCevir.h"
#include "forms/dictionary/LangDictWindow.h"
#include "forms/dictionary/WS_LangExport.h"
#include "forms/documents/Belge.h"
#include "forms/documents/StdBelge.h"
#include "forms/documents/StdBelgeTara.h"
#include "forms/formlist/FormList.h"
#include "forms/help/Help.h"
#include "forms/list/StdDev.h"
#include "forms/login/DYSec.h"
#include "forms/login/Login2.h"
#include "forms/login/SIRKETLER.h"
#include "forms/logs/Log.h"
#include "forms/manual/Manual.h"
#include "forms/rights/YetkiTDev.h"
#include "forms/translation/LangDict.h"

#include <memory>

void RegisterFormsLayer()
{
    // The pointer is both owner and "done" flag. It is filled near the end, so a call that leaves
    // by an exception before that does not count as done, and the next call runs the whole list
    // again.
    static std::unique_ptr<TConfirmMsgServices> services;
    if (services) return;
    RegisterFormsGlobalsReset();
    // The text is the key that callers pass when they open a window, separate from the C++ type
    // beside it. Renaming a class therefore means changing its string here and at the callers too,
    // as the compiler does not compare them.
    RegisterWindowClass<TFBekle>(QStringLiteral("TFBekle"));
    RegisterWindowClass<TFLCSecim>(QStringLiteral("TFLCSecim"));
    RegisterWindowClass<TFConfirmMsgForm>(QStringLiteral("TFConfirmMsgForm"));
    RegisterWindowClass<TFSifreGir>(QStringLiteral("TFSifreGir"));
    RegisterWindowClass<TFSifreD>(QStringLiteral("TFSifreD"));
    RegisterWindowClass<TFRSor>(QStringLiteral("TFRSor"));
    RegisterWindowClass<TFBilgiSor>(QStringLiteral("TFBilgiSor"));
    RegisterWindowClass<TFRakamGir>(QStringLiteral("TFRakamGir"));
    RegisterWindowClass<TFLCTuru>(QStringLiteral("TFLCTuru"));
    RegisterWindowClass<TFKolonD>(QStringLiteral("TFKolonD"));
    RegisterWindowClass<TFRPFSec>(QStringLiteral("TFRPFSec"));
    RegisterWindowClass<TFYTLCevir>(QStringLiteral("TFYTLCevir"));
    RegisterWindowClass<TFHelp>(QStringLiteral("TFHelp"));
    RegisterWindowClass<TFStdBelge>(QStringLiteral("TFStdBelge"));
    RegisterWindowClass<TFStdBelgeTara>(QStringLiteral("TFStdBelgeTara"));
    RegisterWindowClass<TFBelge>(QStringLiteral("TFBelge"));
    RegisterWindowClass<TFGrafik>(QStringLiteral("TFGrafik"));
    // ShowHelp is wrapped in a lambda to give the hook the plain form-pointer signature; the two
    // hooks further down take free functions directly.
    FormHotKeyWindows().Help = [](TFormML* Form) { TFHelp::ShowHelp(Form); };
    RegisterWindowClass<TFLog>(QStringLiteral("TFLog"));
    RegisterWindowClass<TFStdAdo>(QStringLiteral("TFStdAdo"));
    RegisterWindowClass<TFConfig>(QStringLiteral("TFConfig"));
    RegisterWindowClass<TFSabitler>(QStringLiteral("TFSabitler"));
    RegisterWindowClass<TFLogin2>(QStringLiteral("TFLogin2"));
    RegisterWindowClass<TFDYSec>(QStringLiteral("TFDYSec"));
    RegisterWindowClass<TFSIRKETLER>(QStringLiteral("TFSIRKETLER"));
    RegisterTranslationService();
    RegisterWindowClass<TFLangDict>(QStringLiteral("TFLangDict"));
    FormHotKeyWindows().LangDict = ShowLangDictForm;
    WS_LangExport::RegisterWS_LangExport(WS_LangExport::InstallationSettings());
    RegisterWindowClass<TFYetkiTDev>(QStringLiteral("TFYetkiTDev"));
    FormHotKeyWindows().RightsEditor = ShowRightsEditor;
    RegisterWindowClass<TFFormList>(QStringLiteral("TFFormList"));
    RegisterWindowClass<TFRehber>(QStringLiteral("TFRehber"));
    RegisterWindowClass<TFManual>(QStringLiteral("TFManual"));
    // The current services must be read before setUiServices replaces them, because the new object
    // receives them in its constructor. The UI layer gets a bare pointer while ownership stays
    // with the static.
    services = std::make_unique<TConfirmMsgServices>(ui::uiServices());
    ui::setUiServices(services.get());
}
