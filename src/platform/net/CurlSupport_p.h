#pragma once

#include "platform/net/NetworkError.h"

#include <curl/curl.h>

namespace net::detail {

// Starts libcurl once for the process; throws NetworkError when it cannot.
void ensureCurlInitialised();
// The failure kind of a libcurl result.
NetworkError::Kind kindOf(CURLcode code);

struct CurlDeleter
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter
{
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace net::detail
