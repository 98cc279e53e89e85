#pragma once

#include "platform/thread/SideThread.h"

#include <string>
#include <vector>

namespace dynload {

// Maps the read-only pages (code and constants) of the program and of the
// named libraries into the process ahead of their first use, on a thread of
// its own: start-up's first calls into them then do not wait for the kernel
// to map each page. Where it cannot help or cannot be done (one processor
// for the process, no thread to be had, a kernel without the request) the
// pages are mapped on first use, as without it. The object ends after the
// thread.
class CodePrefetch
{
public:
    // libraries: beginnings of library file names ("libsqlite3") whose pages are mapped too.
    explicit CodePrefetch(std::vector<std::string> libraries = {});

private:
    threads::SideThread m_thread;
};

} // namespace dynload
