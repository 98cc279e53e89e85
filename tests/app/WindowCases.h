#pragma once

// Every window class registered with the form factory, with what opening it
// on a fresh program folder needs; the window tests walk this table.
#include <iosfwd>
#include <span>

class ProgramFixture;
namespace testsupport {
class ScriptedUiServices;
}

// A window class of the program with what its life needs.
struct WindowCase
{
    const char* ClassName;
    // Answers to the questions its life asks, in order: 'Y' yes, 'N' no.
    const char* Answers = "";
    // Closing it ends the run (a login before anyone logged in).
    bool EndsRun = false;
    // Every message its life shows holds this text; without it none is shown.
    const char* Message = nullptr;
    // What it reads beyond the program's own tables.
    void (*Prepare)(ProgramFixture& Program) = nullptr;
};

void PrintTo(const WindowCase& Case, std::ostream* Out);
// One row per registered window class, sorted by class name.
std::span<const WindowCase> EveryWindow();
// Scripts the answers of a case's questions ('Y' yes, 'N' no).
void scriptAnswers(testsupport::ScriptedUiServices& Ui, const char* Answers);
