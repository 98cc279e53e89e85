#pragma once

// libarchive's C interface. Its functions are forwarded to the library, which
// is loaded on the first archive read (workbooks, setup archives).
#include <archive.h>
#include <archive_entry.h>
