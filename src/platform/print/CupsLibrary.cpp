// The CUPS client library, loaded on the first raw print job.
#include "platform/dynload/LazyLibrary.h"

#include <cups/cups.h>

namespace {
// Opened by its soname, so the program itself needs no link-time dependency on CUPS. The functions
// below carry the names of the real ones, so callers such as CupsRawTarget include cups/cups.h,
// call them as usual and land in these forwarders.
dynload::LazyLibrary cups("libcups.so.2");
} // namespace

extern "C" {

// These signatures must match cups/cups.h exactly: the header declares the same names with C
// linkage, and a definition with other parameter types would not compile.
cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance)
{
    DYNLOAD_FORWARD(cups, cupsGetNamedDest, http, name, instance);
}

void cupsFreeDests(int num_dests, cups_dest_t* dests)
{
    DYNLOAD_FORWARD(cups, cupsFreeDests, num_dests, dests);
}

int cupsCreateJob(http_t* http, const char* name, const char* title, int num_options, cups_option_t* options)
{
    DYNLOAD_FORWARD(cups, cupsCreateJob, http, name, title, num_options, options);
}

http_status_t cupsStartDocument(http_t* http, const char* name, int job_id, const char* docname,
                                const char* format, int last_document)
{
    DYNLOAD_FORWARD(cups, cupsStartDocument, http, name, job_id, docname, format, last_document);
}

http_status_t cupsWriteRequestData(http_t* http, const char* buffer, size_t length)
{
    DYNLOAD_FORWARD(cups, cupsWriteRequestData, http, buffer, length);
}

ipp_status_t cupsFinishDocument(http_t* http, const char* name)
{
    DYNLOAD_FORWARD(cups, cupsFinishDocument, http, name);
}

const char* cupsLastErrorString(void)
{
    DYNLOAD_FORWARD(cups, cupsLastErrorString);
}

// CupsRawTarget reaches this both when a document cannot be started and when a job is aborted.
ipp_status_t cupsCancelJob2(http_t* http, const char* name, int job_id, int purge)
{
    DYNLOAD_FORWARD(cups, cupsCancelJob2, http, name, job_id, purge);
}

} // extern "C"
