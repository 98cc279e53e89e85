// The program block.
#include "app/ProgramStart.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    SetProgramGlobals();
    RegisterLayers();
    CreateProgramWindows();
    const int result = app.exec();
    EndProgram();
    return result;
}
