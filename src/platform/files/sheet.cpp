/*
 * Turns column names and rows of Values into one worksheet. Cells are handed to the library row by
 * row while the longest text of each column is noted; the column widths are set after the last
 * row, and closing the workbook writes the file and decides the result.
 */
#include "platform/files/sheet.h"

#include "platform/files/libxlsxwriter.h"

#include <QFile>
#include <algorithm>

namespace orv::files {

bool writeSheet(const QString& path, const QStringList& columns, const std::vector<std::vector<Value>>& rows)
{
    QFile::remove(path);
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // A spreadsheet stores dates as plain numbers, so without these formats the cells would show a
    // number.
    lxw_format* dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    // Each column as wide as its longest text, so that the sheet reads without widening them first.
    std::vector<qsizetype> widths;
    for (int c = 0; c < columns.size(); ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), columns[c].toUtf8().constData(), nullptr);
        widths.push_back(columns[c].size());
    }
    // Row 0 holds the column names.
    lxw_row_t r = 1;
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            const Value& v = row[c];
            const auto col = static_cast<lxw_col_t>(c);
            // A row may have more values than there are column names; the extra columns start at
            // width 0.
            if (c >= widths.size())
                widths.resize(c + 1, 0);
            // 19 is the length of "dd/mm/yyyy hh:mm:ss".
            widths[c] = std::max(widths[c],
                                 v.type() == ValueType::Date || v.type() == ValueType::DateTime ? qsizetype(19)
                                                                                                : v.text().size());
            if (v.type() == ValueType::Number) {
                worksheet_write_number(sheet, r, col, v.number().toDouble(), nullptr);
            } else if (v.type() == ValueType::DateTime && v.dateTime().isValid()) {
                const QDateTime t = v.dateTime();
                lxw_datetime d {t.date().year(), t.date().month(),  t.date().day(),
                                t.time().hour(), t.time().minute(), static_cast<double>(t.time().second())};
                worksheet_write_datetime(sheet, r, col, &d, dateTime);
            } else if (v.type() == ValueType::Date && v.date().isValid()) {
                lxw_datetime d {v.date().year(), v.date().month(), v.date().day(), 0, 0, 0};
                worksheet_write_datetime(sheet, r, col, &d, date);
            } else {
                // An invalid date also ends here, as its text.
                worksheet_write_string(sheet, r, col, v.text().toUtf8().constData(), nullptr);
            }
        }
        ++r;
    }
    // Two characters of room, with the text capped at 60: 19 gives 21, 200 gives 62.
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             static_cast<double>(std::min<qsizetype>(widths[c], 60) + 2), nullptr);
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace orv::files
