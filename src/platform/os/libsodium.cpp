/*
 * Defines the one library file that the header's functions name.
 */
#include "platform/os/libsodium.h"

namespace orv::os {

const char libsodiumFile[] = ORV_LIBSODIUM;

} // namespace orv::os
