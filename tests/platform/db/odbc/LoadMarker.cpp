// A shared library that leaves "<its file>.loaded" beside itself when loaded,
// so that a test sees whether a driver manager loaded it.
#include <dlfcn.h>
#include <fstream>
#include <string>

namespace {

const int anchor = 0;

__attribute__((constructor)) void leaveMarker()
{
    Dl_info info{};
    if (dladdr(&anchor, &info) == 0 || info.dli_fname == nullptr) return;
    std::ofstream(std::string(info.dli_fname) + ".loaded") << "loaded\n";
}

} // namespace
