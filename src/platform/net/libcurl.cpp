#include "platform/net/libcurl.h"

namespace orv::net {

const char libcurlFile[] = ORV_LIBCURL;

} // namespace orv::net
