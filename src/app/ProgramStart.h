#pragma once

class TFPardune;

// The program block's steps, in their order; main runs them, tests too.

// The program globals and the application title.
void SetProgramGlobals();
// Each layer's start-up registration, in link order: the service bindings,
// the e-invoice layer, the forms layer (translation dictionaries, windows,
// message dialog); then the wiring of the hooks between layers.
void RegisterLayers();
// The data module (its creation steps run), then the main window, shown, and
// the company login, hidden; nullptr when the run was ended meanwhile.
// While it runs, ProgramStarting is set.
TFPardune* CreateProgramWindows();
// At the end of the message loop: the data module disconnects and goes.
void EndProgram();
