// The spreadsheet library, loaded at the first spreadsheet written (see platform/base/library.h).
#pragma once

#include "platform/base/library.h"

#include <xlsxwriter.h>

ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, format_set_align)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, format_set_bold)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, format_set_font_name)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, format_set_font_size)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, format_set_italic)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, format_set_num_format)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, format_set_text_wrap)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, lxw_strerror)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, workbook_add_format)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, workbook_add_worksheet)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, workbook_close)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, workbook_new)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, worksheet_set_column)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, worksheet_set_landscape)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, worksheet_set_margins)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, worksheet_set_portrait)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, worksheet_set_row)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, worksheet_write_boolean)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, worksheet_write_datetime)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, worksheet_write_number)
ORV_LIBRARY_FUNCTION(ORV_LIBXLSXWRITER, worksheet_write_string)
