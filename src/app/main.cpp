// The program block.
#include "app/ProgramStart.h"
#include "app/TerminationSignal.h"
#include "platform/ui/Application.h"
#include "platform/ui/FontDatabaseWarmUp.h"
#include "platform/ui/StartProbe.h"

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    const ui::FontDatabaseWarmUp fonts;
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
