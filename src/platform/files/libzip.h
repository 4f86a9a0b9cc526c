// The archive library, loaded at the first archive read or written (see platform/base/library.h).
#pragma once

#include "platform/base/library.h"

#include <zip.h>

ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_close)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_discard)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_fclose)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_file_add)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_file_get_external_attributes)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_fopen_index)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_fread)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_get_name)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_get_num_entries)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_open)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_set_file_compression)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_source_buffer)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_source_free)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_stat_index)
ORV_LIBRARY_FUNCTION(ORV_LIBZIP, zip_strerror)
