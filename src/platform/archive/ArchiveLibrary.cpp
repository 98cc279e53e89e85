// libarchive, loaded on the first archive read (workbooks, setup archives).
#include "platform/archive/ArchiveInterface.h"
#include "platform/dynload/LazyLibrary.h"

namespace {
// Defines libarchive functions under their own C names and passes each call, through this one
// shared library object, to the function of the same name. Callers use them in libarchive's usual
// order: create a reader, enable filters and formats, open, step through headers, read data, free.
dynload::LazyLibrary libarchive("libarchive.so.13");
} // namespace

extern "C" {

// The caller owns the returned reader and releases it with archive_read_free.
struct archive* archive_read_new(void)
{
    DYNLOAD_FORWARD(libarchive, archive_read_new);
}

int archive_read_support_filter_all(struct archive* a)
{
    DYNLOAD_FORWARD(libarchive, archive_read_support_filter_all, a);
}

int archive_read_support_format_all(struct archive* a)
{
    DYNLOAD_FORWARD(libarchive, archive_read_support_format_all, a);
}

// Limits detection to Zip when no other format is enabled.
int archive_read_support_format_zip(struct archive* a)
{
    DYNLOAD_FORWARD(libarchive, archive_read_support_format_zip, a);
}

int archive_read_open_filename(struct archive* a, const char* filename, size_t block_size)
{
    DYNLOAD_FORWARD(libarchive, archive_read_open_filename, a, filename, block_size);
}

// The entry belongs to the reader and is reused by the next call, so copy what must outlive it.
int archive_read_next_header(struct archive* a, struct archive_entry** entry)
{
    DYNLOAD_FORWARD(libarchive, archive_read_next_header, a, entry);
}

// Returns the bytes read, 0 at the end of the entry and a negative value on failure; test the sign
// before using it as a length.
la_ssize_t archive_read_data(struct archive* a, void* buffer, size_t size)
{
    DYNLOAD_FORWARD(libarchive, archive_read_data, a, buffer, size);
}

// Hands out the library's own buffer, valid until the next read; offset is the block's place
// within the entry.
int archive_read_data_block(struct archive* a, const void** buffer, size_t* size, la_int64_t* offset)
{
    DYNLOAD_FORWARD(libarchive, archive_read_data_block, a, buffer, size, offset);
}

int archive_read_free(struct archive* a)
{
    DYNLOAD_FORWARD(libarchive, archive_read_free, a);
}

int archive_format(struct archive* a)
{
    DYNLOAD_FORWARD(libarchive, archive_format, a);
}

// The text belongs to the reader, so use it before archive_read_free.
const char* archive_error_string(struct archive* a)
{
    DYNLOAD_FORWARD(libarchive, archive_error_string, a);
}

const char* archive_entry_pathname(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_pathname, entry);
}

__LA_MODE_T archive_entry_filetype(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_filetype, entry);
}

__LA_MODE_T archive_entry_perm(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_perm, entry);
}

la_int64_t archive_entry_size(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_size, entry);
}

// Tells an unknown size from a real size of 0.
int archive_entry_size_is_set(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_size_is_set, entry);
}

time_t archive_entry_mtime(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_mtime, entry);
}

long archive_entry_mtime_nsec(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_mtime_nsec, entry);
}

// Tells a missing time from a stored time of 0.
int archive_entry_mtime_is_set(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_mtime_is_set, entry);
}

// Null when the entry is not a symbolic link.
const char* archive_entry_symlink(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_symlink, entry);
}

const char* archive_entry_hardlink(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_hardlink, entry);
}

// Gives the name as UTF-8 whatever the locale; null when it cannot be converted.
const char* archive_entry_pathname_utf8(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_pathname_utf8, entry);
}

const char* archive_entry_symlink_utf8(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_symlink_utf8, entry);
}

const char* archive_entry_hardlink_utf8(struct archive_entry* entry)
{
    DYNLOAD_FORWARD(libarchive, archive_entry_hardlink_utf8, entry);
}

} // extern "C"
