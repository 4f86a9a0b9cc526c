// The cryptography of stored secrets, loaded at the first secret stored, read or checked (see
// platform/base/library.h).
#pragma once

#include "platform/base/library.h"

#include <sodium.h>

namespace orv::os {
// The library's file, as the build found it.
extern const char libsodiumFile[];
} // namespace orv::os

ORV_LIBRARY_FUNCTION(os::libsodiumFile, crypto_pwhash_str)
ORV_LIBRARY_FUNCTION(os::libsodiumFile, crypto_pwhash_str_needs_rehash)
ORV_LIBRARY_FUNCTION(os::libsodiumFile, crypto_pwhash_str_verify)
ORV_LIBRARY_FUNCTION(os::libsodiumFile, crypto_secretbox_easy)
ORV_LIBRARY_FUNCTION(os::libsodiumFile, crypto_secretbox_open_easy)
ORV_LIBRARY_FUNCTION(os::libsodiumFile, crypto_sign_detached)
ORV_LIBRARY_FUNCTION(os::libsodiumFile, crypto_sign_keypair)
ORV_LIBRARY_FUNCTION(os::libsodiumFile, crypto_sign_verify_detached)
ORV_LIBRARY_FUNCTION(os::libsodiumFile, randombytes_buf)
ORV_LIBRARY_FUNCTION(os::libsodiumFile, sodium_init)
ORV_LIBRARY_FUNCTION(os::libsodiumFile, sodium_memzero)
