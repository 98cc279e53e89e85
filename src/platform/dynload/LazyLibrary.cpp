/*
 * Opens a shared library when a symbol is first asked for and finds its functions by name.
 * symbol() gets the library from handle(), which opens it under the mutex, and either failure
 * becomes a LibraryError with the loader's text.
 */
#include "platform/dynload/LazyLibrary.h"

#include <dlfcn.h>

namespace dynload {

namespace {

// What the dynamic loader said about its last failure.
std::string loaderReason()
{
    const char* reason = dlerror();
    return reason ? reason : "unknown";
}

} // namespace

void* LazyLibrary::handle()
{
    std::lock_guard lock(m_mutex);
    // A failed open leaves the handle null, so the next call tries again.
    if (!m_handle) {
        m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            std::string reason = loaderReason();
            throw LibraryError(std::string("cannot load ") + m_soname + ": " + reason, reason);
        }
    }
    return m_handle;
}

void* LazyLibrary::symbol(const char* name)
{
    void* library = handle();
    // Clears any older error, so that the reason read after dlsym belongs to this lookup.
    dlerror();
    void* address = dlsym(library, name);
    if (!address) throw LibraryError(std::string(m_soname) + " has no function " + name, loaderReason());
    return address;
}

} // namespace dynload
