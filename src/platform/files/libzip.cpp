/*
 * Defines the archive library's file name as the string given by ORV_LIBZIP.
 */
#include "platform/files/libzip.h"

namespace orv::files {

const char libzipFile[] = ORV_LIBZIP;

} // namespace orv::files
