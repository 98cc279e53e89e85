// libcurl with its TLS and directory stack, loaded on the first network call.
#define CURL_DISABLE_TYPECHECK // the option calls below are the library's own functions
#include "platform/dynload/LazyLibrary.h"

#include <cstdarg>
#include <curl/curl.h>

// libcurl declares these functions with an enumeration as the last named
// parameter; clang warns on va_start after one, though its promotion is
// that of int here.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

namespace {

dynload::LazyLibrary libcurl("libcurl.so.4");

using AnyFunction = void (*)(void);

// The option's argument, read by the type its number gives, passed on as it came.
template <typename Setter, typename Handle, typename Option>
auto forwardOption(Setter* setter, Handle* handle, Option option, long number, va_list arguments)
{
    if (number < CURLOPTTYPE_OBJECTPOINT) return setter(handle, option, va_arg(arguments, long));
    if (number < CURLOPTTYPE_FUNCTIONPOINT) return setter(handle, option, va_arg(arguments, void*));
    if (number < CURLOPTTYPE_OFF_T) return setter(handle, option, va_arg(arguments, AnyFunction));
    if (number < CURLOPTTYPE_BLOB) return setter(handle, option, va_arg(arguments, curl_off_t));
    return setter(handle, option, va_arg(arguments, void*));
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    DYNLOAD_FORWARD(libcurl, curl_global_init, flags);
}

CURL* curl_easy_init(void)
{
    DYNLOAD_FORWARD(libcurl, curl_easy_init);
}

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...)
{
    static auto* const real = libcurl.function<decltype(curl_easy_setopt)>("curl_easy_setopt");
    va_list arguments;
    va_start(arguments, option);
    const CURLcode result = forwardOption(real, curl, option, long(option), arguments);
    va_end(arguments);
    return result;
}

// Every information item is written through one pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...)
{
    static auto* const real = libcurl.function<decltype(curl_easy_getinfo)>("curl_easy_getinfo");
    va_list arguments;
    va_start(arguments, info);
    void* target = va_arg(arguments, void*);
    va_end(arguments);
    return real(curl, info, target);
}

CURLcode curl_easy_perform(CURL* curl)
{
    DYNLOAD_FORWARD(libcurl, curl_easy_perform, curl);
}

void curl_easy_reset(CURL* curl)
{
    DYNLOAD_FORWARD(libcurl, curl_easy_reset, curl);
}

void curl_easy_cleanup(CURL* curl)
{
    DYNLOAD_FORWARD(libcurl, curl_easy_cleanup, curl);
}

const char* curl_easy_strerror(CURLcode code)
{
    DYNLOAD_FORWARD(libcurl, curl_easy_strerror, code);
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* data)
{
    DYNLOAD_FORWARD(libcurl, curl_slist_append, list, data);
}

void curl_slist_free_all(struct curl_slist* list)
{
    DYNLOAD_FORWARD(libcurl, curl_slist_free_all, list);
}

CURLSH* curl_share_init(void)
{
    DYNLOAD_FORWARD(libcurl, curl_share_init);
}

// Sharing options take an int, the lock functions a function, the user data a pointer.
CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...)
{
    static auto* const real = libcurl.function<decltype(curl_share_setopt)>("curl_share_setopt");
    va_list arguments;
    va_start(arguments, option);
    CURLSHcode result;
    switch (option) {
    case CURLSHOPT_LOCKFUNC:
    case CURLSHOPT_UNLOCKFUNC:
        result = real(share, option, va_arg(arguments, AnyFunction));
        break;
    case CURLSHOPT_USERDATA:
        result = real(share, option, va_arg(arguments, void*));
        break;
    default:
        result = real(share, option, va_arg(arguments, int));
        break;
    }
    va_end(arguments);
    return result;
}

CURLSHcode curl_share_cleanup(CURLSH* share)
{
    DYNLOAD_FORWARD(libcurl, curl_share_cleanup, share);
}

curl_mime* curl_mime_init(CURL* easy)
{
    DYNLOAD_FORWARD(libcurl, curl_mime_init, easy);
}

void curl_mime_free(curl_mime* mime)
{
    DYNLOAD_FORWARD(libcurl, curl_mime_free, mime);
}

curl_mimepart* curl_mime_addpart(curl_mime* mime)
{
    DYNLOAD_FORWARD(libcurl, curl_mime_addpart, mime);
}

CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t datasize)
{
    DYNLOAD_FORWARD(libcurl, curl_mime_data, part, data, datasize);
}

CURLcode curl_mime_filedata(curl_mimepart* part, const char* filename)
{
    DYNLOAD_FORWARD(libcurl, curl_mime_filedata, part, filename);
}

CURLcode curl_mime_filename(curl_mimepart* part, const char* filename)
{
    DYNLOAD_FORWARD(libcurl, curl_mime_filename, part, filename);
}

CURLcode curl_mime_type(curl_mimepart* part, const char* mimetype)
{
    DYNLOAD_FORWARD(libcurl, curl_mime_type, part, mimetype);
}

CURLcode curl_mime_encoder(curl_mimepart* part, const char* encoding)
{
    DYNLOAD_FORWARD(libcurl, curl_mime_encoder, part, encoding);
}

} // extern "C"
