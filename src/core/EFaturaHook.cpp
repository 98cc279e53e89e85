/*
 * Keeps a single loader pointer; registering again replaces it, and nullptr turns the call off.
 */
#include "core/EFaturaHook.h"

namespace {

TEFaturaCalismaYontemiLoader registeredLoader = nullptr;

} // namespace

void SetEFaturaCalismaYontemiLoader(TEFaturaCalismaYontemiLoader Loader)
{
    registeredLoader = Loader;
}

void LoadEFaturaCalismaYontemi()
{
    if (registeredLoader) registeredLoader();
}
