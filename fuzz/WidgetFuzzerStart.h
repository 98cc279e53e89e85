#pragma once

// The start of a fuzz target that needs widgets: include it once, in the
// target's one source file.
#include "SmallGridView.h"

// The font library keeps its caches to the end of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startWidgets(argc, argv);
    return 0;
}
