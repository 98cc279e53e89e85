#include "platform/dynload/LazyLibrary.h"

#include <dlfcn.h>
#include <string>

namespace dynload {

void* LazyLibrary::handle()
{
    std::lock_guard lock(m_mutex);
    if (!m_handle) {
        m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            const char* reason = dlerror();
            throw LibraryError(std::string("cannot load ") + m_soname + ": " + (reason ? reason : "unknown"));
        }
    }
    return m_handle;
}

void* LazyLibrary::symbol(const char* name)
{
    void* library = handle();
    dlerror();
    void* address = dlsym(library, name);
    if (!address) throw LibraryError(std::string(m_soname) + " has no function " + name);
    return address;
}

} // namespace dynload
