/*
 * Defines the library's file name as the string given by ORV_LIBXLSXWRITER.
 */
#include "platform/files/libxlsxwriter.h"

namespace orv::files {

const char libxlsxwriterFile[] = ORV_LIBXLSXWRITER;

} // namespace orv::files
