// libxlsxwriter (and the zip and crypto libraries it needs), loaded on the
// first workbook saved.
#include "platform/dynload/LazyLibrary.h"

#include <xlsxwriter.h>

namespace {
dynload::LazyLibrary xlsxwriter("libxlsxwriter.so.4");
} // namespace

extern "C" {

// The wrappers carry the library's own names and C linkage, so callers use xlsxwriter.h as usual.
// Workbook::save() calls this one before any other.
lxw_workbook* workbook_new(const char* filename)
{
    DYNLOAD_FORWARD(xlsxwriter, workbook_new, filename);
}

// Returns null for a rejected sheet name, which writeSheet() turns into an XlsxError.
lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname)
{
    DYNLOAD_FORWARD(xlsxwriter, workbook_add_worksheet, workbook, sheetname);
}

// The workbook owns the returned format; callers do not free it.
lxw_format* workbook_add_format(lxw_workbook* workbook)
{
    DYNLOAD_FORWARD(xlsxwriter, workbook_add_format, workbook);
}

// Writes the file and frees the workbook, even on failure, so the pointer is dead afterwards.
lxw_error workbook_close(lxw_workbook* workbook)
{
    DYNLOAD_FORWARD(xlsxwriter, workbook_close, workbook);
}

// The text is a constant of the library and must not be freed.
char* lxw_strerror(lxw_error error_num)
{
    DYNLOAD_FORWARD(xlsxwriter, lxw_strerror, error_num);
}

void format_set_align(lxw_format* format, uint8_t alignment)
{
    DYNLOAD_FORWARD(xlsxwriter, format_set_align, format, alignment);
}

void format_set_bg_color(lxw_format* format, lxw_color_t color)
{
    DYNLOAD_FORWARD(xlsxwriter, format_set_bg_color, format, color);
}

void format_set_bold(lxw_format* format)
{
    DYNLOAD_FORWARD(xlsxwriter, format_set_bold, format);
}

void format_set_border(lxw_format* format, uint8_t style)
{
    DYNLOAD_FORWARD(xlsxwriter, format_set_border, format, style);
}

void format_set_font_color(lxw_format* format, lxw_color_t color)
{
    DYNLOAD_FORWARD(xlsxwriter, format_set_font_color, format, color);
}

void format_set_font_name(lxw_format* format, const char* font_name)
{
    DYNLOAD_FORWARD(xlsxwriter, format_set_font_name, format, font_name);
}

void format_set_font_size(lxw_format* format, double size)
{
    DYNLOAD_FORWARD(xlsxwriter, format_set_font_size, format, size);
}

void format_set_num_format(lxw_format* format, const char* num_format)
{
    DYNLOAD_FORWARD(xlsxwriter, format_set_num_format, format, num_format);
}

void format_set_pattern(lxw_format* format, uint8_t index)
{
    DYNLOAD_FORWARD(xlsxwriter, format_set_pattern, format, index);
}

void format_set_text_wrap(lxw_format* format)
{
    DYNLOAD_FORWARD(xlsxwriter, format_set_text_wrap, format);
}

// Writes the string into the first cell and blanks into the others, overwriting what was there.
lxw_error worksheet_merge_range(lxw_worksheet* worksheet, lxw_row_t first_row, lxw_col_t first_col,
                                lxw_row_t last_row, lxw_col_t last_col, const char* string,
                                lxw_format* format)
{
    DYNLOAD_FORWARD(xlsxwriter, worksheet_merge_range, worksheet, first_row, first_col, last_row, last_col,
                    string, format);
}

// The options struct is passed by pointer, so its layout must be the one the loaded library
// expects.
lxw_error worksheet_set_column_opt(lxw_worksheet* worksheet, lxw_col_t first_col, lxw_col_t last_col,
                                   double width, lxw_format* format, lxw_row_col_options* options)
{
    DYNLOAD_FORWARD(xlsxwriter, worksheet_set_column_opt, worksheet, first_col, last_col, width, format,
                    options);
}

// The library ignores a blank without a format.
lxw_error worksheet_write_blank(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, lxw_format* format)
{
    DYNLOAD_FORWARD(xlsxwriter, worksheet_write_blank, worksheet, row, col, format);
}

// Dates come through here as well, as serial days with a date format.
lxw_error worksheet_write_number(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, double number,
                                 lxw_format* format)
{
    DYNLOAD_FORWARD(xlsxwriter, worksheet_write_number, worksheet, row, col, number, format);
}

// The string has to be UTF-8, which is why callers convert with toUtf8().
lxw_error worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* string,
                                 lxw_format* format)
{
    DYNLOAD_FORWARD(xlsxwriter, worksheet_write_string, worksheet, row, col, string, format);
}

} // extern "C"
