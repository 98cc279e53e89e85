#pragma once

// The e-invoice layer's working-mode loader. The data module's creation runs
// it; the e-invoice layer registers it at start-up (core does not depend on it).
using TEFaturaCalismaYontemiLoader = void (*)();
void SetEFaturaCalismaYontemiLoader(TEFaturaCalismaYontemiLoader Loader);

// Runs the registered loader; nothing when none is registered.
void LoadEFaturaCalismaYontemi();
