/*
 * Supplies the client library's file, taken from the build's ORV_LIBPQ macro.
 */
#include "platform/data/postgres/libpq.h"

namespace orv::data {

const char libpqFile[] = ORV_LIBPQ;

} // namespace orv::data
