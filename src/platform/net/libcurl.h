// The transfer library, loaded at the first transfer (see platform/base/library.h).
#pragma once

#include "platform/base/library.h"

#include <curl/curl.h>

namespace orv::net {
// The library's file, as the build found it.
extern const char libcurlFile[];
} // namespace orv::net

ORV_LIBRARY_FUNCTION(net::libcurlFile, curl_easy_cleanup)
ORV_LIBRARY_FUNCTION(net::libcurlFile, curl_easy_getinfo)
ORV_LIBRARY_FUNCTION(net::libcurlFile, curl_easy_init)
ORV_LIBRARY_FUNCTION(net::libcurlFile, curl_easy_perform)
ORV_LIBRARY_FUNCTION(net::libcurlFile, curl_easy_setopt)
ORV_LIBRARY_FUNCTION(net::libcurlFile, curl_easy_strerror)
ORV_LIBRARY_FUNCTION(net::libcurlFile, curl_global_init)
ORV_LIBRARY_FUNCTION(net::libcurlFile, curl_slist_append)
ORV_LIBRARY_FUNCTION(net::libcurlFile, curl_slist_free_all)
