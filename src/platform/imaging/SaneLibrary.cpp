// The scanner library, loaded on the first scanner use.
#include "platform/dynload/LazyLibrary.h"

#include <sane/sane.h>

namespace {
// The functions below carry the names and signatures of sane.h, so code written against that
// header links to them; a signature here must stay equal to the one there.
dynload::LazyLibrary sane("libsane.so.1");
} // namespace

extern "C" {

SANE_Status sane_init(SANE_Int* version_code, SANE_Auth_Callback authorize)
{
    DYNLOAD_FORWARD(sane, sane_init, version_code, authorize);
}

// Ends every open handle too, so scanners have to be closed before.
void sane_exit(void)
{
    DYNLOAD_FORWARD(sane, sane_exit);
}

// The list stays the library's property and holds only until the next call of this function or
// sane_exit().
SANE_Status sane_get_devices(const SANE_Device*** device_list, SANE_Bool local_only)
{
    DYNLOAD_FORWARD(sane, sane_get_devices, device_list, local_only);
}

SANE_Status sane_open(SANE_String_Const devicename, SANE_Handle* handle)
{
    DYNLOAD_FORWARD(sane, sane_open, devicename, handle);
}

void sane_close(SANE_Handle handle)
{
    DYNLOAD_FORWARD(sane, sane_close, handle);
}

// The descriptor belongs to the library and must not be freed; a null result means there is no
// option at that index.
const SANE_Option_Descriptor* sane_get_option_descriptor(SANE_Handle handle, SANE_Int option)
{
    DYNLOAD_FORWARD(sane, sane_get_option_descriptor, handle, option);
}

SANE_Status sane_control_option(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                                SANE_Int* info)
{
    DYNLOAD_FORWARD(sane, sane_control_option, handle, option, action, value, info);
}

SANE_Status sane_get_parameters(SANE_Handle handle, SANE_Parameters* params)
{
    DYNLOAD_FORWARD(sane, sane_get_parameters, handle, params);
}

SANE_Status sane_start(SANE_Handle handle)
{
    DYNLOAD_FORWARD(sane, sane_start, handle);
}

SANE_Status sane_read(SANE_Handle handle, SANE_Byte* data, SANE_Int max_length, SANE_Int* length)
{
    DYNLOAD_FORWARD(sane, sane_read, handle, data, max_length, length);
}

void sane_cancel(SANE_Handle handle)
{
    DYNLOAD_FORWARD(sane, sane_cancel, handle);
}

SANE_String_Const sane_strstatus(SANE_Status status)
{
    DYNLOAD_FORWARD(sane, sane_strstatus, status);
}

} // extern "C"
