// The archive library, loaded at the first archive read or written (see platform/base/library.h).
#pragma once

#include "platform/base/library.h"

#include <zip.h>

namespace orv::files {
// The library's file, as the build found it.
extern const char libzipFile[];
} // namespace orv::files

ORV_LIBRARY_FUNCTION(files::libzipFile, zip_close)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_discard)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_fclose)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_file_add)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_file_get_external_attributes)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_fopen_index)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_fread)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_get_name)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_get_num_entries)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_open)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_set_file_compression)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_source_buffer)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_source_free)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_stat_index)
ORV_LIBRARY_FUNCTION(files::libzipFile, zip_strerror)
