#pragma once

// Set in a child run of this test program that leaves the layers' resets to
// the program's start-up registration (RegisterLayers()).
inline constexpr const char* StartUpRegistersResetsVariable = "KORVANA_START_UP_REGISTERS_RESETS";
