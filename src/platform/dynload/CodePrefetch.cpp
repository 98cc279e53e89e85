/*
 * Asks the kernel to map the read-only load segments of the program and of chosen libraries in
 * advance. The constructor moves the list of name beginnings into the side thread's function,
 * which walks the loader's modules, gathers page-aligned ranges and then makes one request per
 * range. Selection carries the list and the results through the C callback's void pointer.
 */
#include "platform/dynload/CodePrefetch.h"

#include <algorithm>
#include <cstdint>
#include <link.h>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace dynload {

namespace {

struct PageRange
{
    std::uintptr_t start;
    std::uintptr_t end;
};

struct Selection
{
    const std::vector<std::string>* libraries;
    std::uintptr_t pageSize;
    std::vector<PageRange> ranges;
};

// The program itself has no name in the loader's list.
bool isSelected(const char* path, const std::vector<std::string>& libraries)
{
    if (!path || !*path) return true;
    std::string_view file(path);
    if (const std::size_t slash = file.rfind('/'); slash != std::string_view::npos)
        file.remove_prefix(slash + 1);
    // Only the file name is compared, without its folder: "libsqlite3" selects
    // /usr/lib/libsqlite3.so.0.
    return std::any_of(libraries.begin(), libraries.end(),
                       [file](const std::string& library) { return file.starts_with(library); });
}

int collectReadOnlySegments(dl_phdr_info* info, std::size_t, void* data)
{
    auto& selection = *static_cast<Selection*>(data);
    // Zero lets the walk go on to the next module; any other value would end it.
    if (!isSelected(info->dlpi_name, *selection.libraries)) return 0;
    // Relies on the page size being a power of two. With 4096, a segment at 0x1234 of 0x100 bytes
    // gives the range 0x1000 to 0x2000.
    const std::uintptr_t mask = ~(selection.pageSize - 1);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W)) continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        selection.ranges.push_back({begin & mask, (begin + segment.p_memsz + selection.pageSize - 1) & mask});
    }
    return 0;
}

// The ranges are collected first: the loader's list stays locked only briefly.
void mapReadOnlyPages(const std::vector<std::string>& libraries)
{
    Selection selection{&libraries, std::uintptr_t(sysconf(_SC_PAGESIZE)), {}};
    dl_iterate_phdr(collectReadOnlySegments, &selection);
    // The result is ignored because a refused range is still mapped on first use.
    for (const PageRange& range : selection.ranges)
        (void)madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_POPULATE_READ);
}

} // namespace

// It pays off only beside the thread that runs the code.
CodePrefetch::CodePrefetch(std::vector<std::string> libraries)
    : m_thread([libraries = std::move(libraries)] { mapReadOnlyPages(libraries); })
{
}

} // namespace dynload
