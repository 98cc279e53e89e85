#pragma once

// A shared library the program does not link: it is opened on the first call
// of one of its functions, through forwarding definitions that keep the
// library's own C interface, so that runs which never use it never load it.
#include <mutex>
#include <stdexcept>
#include <string>

namespace dynload {

// Raised when the library or one of its functions cannot be found.
class LibraryError : public std::runtime_error
{
public:
    // reason: the dynamic loader's own words.
    LibraryError(const std::string& message, std::string reason)
        : std::runtime_error(message), m_reason(std::move(reason))
    {
    }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_reason;
};

class LazyLibrary
{
public:
    // soname: the file name the dynamic loader looks up ("libcups.so.2").
    explicit constexpr LazyLibrary(const char* soname) : m_soname(soname) {}
    // path: a file found at run time, opened from there (a module beside the program).
    explicit LazyLibrary(std::string path) : m_path(std::move(path)), m_soname(m_path.c_str()) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of a function of the library, opening it on first use.
    void* symbol(const char* name);

    // The function typed as its declaration in the library's header.
    template <typename Function> Function* function(const char* name)
    {
        return reinterpret_cast<Function*>(symbol(name));
    }

private:
    void* handle();

    std::string m_path;
    const char* m_soname;
    std::mutex m_mutex;
    void* m_handle = nullptr;
};

} // namespace dynload

// In a forwarding definition: calls the library's function of the same name
// with the given arguments (the address is looked up once).
#define DYNLOAD_FORWARD(library, name, ...)                                                                  \
    static auto* const real = (library).function<decltype(name)>(#name);                                     \
    return real(__VA_ARGS__)
