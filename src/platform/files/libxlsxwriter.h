// The spreadsheet library, loaded at the first spreadsheet written (see platform/base/library.h).
#pragma once

#include "platform/base/library.h"

#include <xlsxwriter.h>

namespace orv::files {
// The library's file, as the build found it.
extern const char libxlsxwriterFile[];
} // namespace orv::files

// Each line ties one C function of the library to the file named by libxlsxwriterFile, so the list
// is the set of its functions covered by the loading at first use. The functions keep their C
// names, and writeSheet calls workbook_new and the others as if they were linked in the usual way.
// The lines stand after the end of namespace orv::files, at global scope, and follow the include
// of xlsxwriter.h, which declares the functions themselves.
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, format_set_align)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, format_set_bold)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, format_set_font_name)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, format_set_font_size)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, format_set_italic)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, format_set_num_format)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, format_set_text_wrap)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, lxw_strerror)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, workbook_add_format)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, workbook_add_worksheet)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, workbook_close)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, workbook_new)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, worksheet_set_column)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, worksheet_set_landscape)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, worksheet_set_margins)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, worksheet_set_portrait)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, worksheet_set_row)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, worksheet_write_boolean)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, worksheet_write_datetime)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, worksheet_write_number)
ORV_LIBRARY_FUNCTION(files::libxlsxwriterFile, worksheet_write_string)
