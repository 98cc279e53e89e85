// The program block.
#include "app/ProgramStart.h"
#include "app/TerminationSignal.h"
#include "forms/base/DesignFonts.h"
#include "platform/dynload/CodePrefetch.h"
#include "platform/ui/Application.h"
#include "platform/ui/FontConfigLoading.h"
#include "platform/ui/FontDatabaseWarmUp.h"
#include "platform/ui/SessionBusWarmUp.h"
#include "platform/ui/StartProbe.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Start-up's own code and SQLite's are mapped, and fontconfig loaded, while the application starts.
    const dynload::CodePrefetch code({"libsqlite3"});
    const ui::FontConfigLoading fontConfig;
    ui::Application app(argc, argv);
    // The screen-reader bridge's bus is dialled while the data module is made.
    const ui::SessionBusWarmUp bus(QGuiApplication::platformName());
    const ui::FontDatabaseWarmUp fonts(BaseFormFonts(), &fontConfig);
    InstallTerminationHandler();
    SetProgramGlobals();
    RegisterLayers();
    CreateProgramWindows();
    startprobe::reportShownAndQuitWhenAsked();
    // The login may have ended the run before the loop starts.
    const int result = ui::applicationTerminated() ? 0 : app.exec();
    EndProgram();
    return result;
}
