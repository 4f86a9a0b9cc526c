/*
 * Builds xlsx workbooks with libxlsxwriter for exports that derive from SheetBuilder. excel_create
 * drives the work: it starts a workbook, calls the export's excel_detail to fill cells, finishes
 * the file and opens every file written. An export that needs more workbooks calls excel_new_sheet
 * from excel_detail, which finishes the current one first. Only one workbook is open at a time,
 * and book_, xlsheet and the formats belong to it.
 */
#include "messaging/sheet.h"

#include "platform/files/libxlsxwriter.h"
#include "platform/os/process.h"
#include "platform/ui/messages.h"
#include "session/app.h"

#include <QDir>
#include <QFileInfo>

namespace orv::messaging {

namespace {

constexpr double pointsPerInch = 72.0;

// A workbook name that no file holds yet: one left open by the user is never replaced.
QString freeName(const QString& folder)
{
    QDir dir(folder);
    // Takes the first free number: with Map1.xlsx and Map2.xlsx present it gives Map3.xlsx.
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(QStringLiteral("Map%1.xlsx").arg(n));
        if (!QFileInfo::exists(path))
            return path;
    }
}

} // namespace

SheetBuilder::SheetBuilder() : open([](const QString& path) { return os::openWithProgram(path); }) { }

// A workbook that was started but not finished is closed here, which releases its memory and
// writes its file; that file is not opened.
SheetBuilder::~SheetBuilder()
{
    if (book_)
        workbook_close(book_);
}

bool SheetBuilder::excel_create()
{
    ui::notice(QStringLiteral("Opstarten excel"));
    bool ok = excel_new_sheet();
    if (ok) {
        excel_detail();
        // Closes the last workbook. If excel_detail failed to start a further one there is none
        // left to close, finish() returns false and the export counts as failed; files written
        // earlier are then not opened.
        ok = finish();
    }
    ui::clearNotice();
    if (!ok) {
        ui::showMessage(QStringLiteral("Probleem met het openen van Excel"));
        return false;
    }
    for (const QString& f : files_)
        if (open)
            open(f);
    return true;
}

bool SheetBuilder::excel_new_sheet()
{
    // Has to come before the new name is chosen: the file appears on disk only when its workbook
    // is closed, so freeName could otherwise give the same name again.
    if (book_ && !finish())
        return false;
    const QString dir = folder.isEmpty() ? session::app().tempFolder : folder;
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    path_ = freeName(dir.isEmpty() ? QDir::tempPath() : dir);
    book_ = workbook_new(QFile::encodeName(path_).constData());
    if (!book_)
        return false;
    // The format allows at most 31 characters in a sheet name, so longer ones are cut.
    const QByteArray name = xlsheet_name.left(31).toUtf8();
    xlsheet = workbook_add_worksheet(book_, xlsheet_name.isEmpty() ? nullptr : name.constData());
    if (!xlsheet) // a name the format refuses ("[", ":" ...): the default name
        xlsheet = workbook_add_worksheet(book_, nullptr);

    // Formats belong to their workbook and are freed with it, so each new workbook needs its own
    // set.
    const auto font = [this] {
        lxw_format* f = workbook_add_format(book_);
        format_set_font_name(f, "Verdana");
        format_set_font_size(f, font_size);
        return f;
    };
    font_ = font();
    bold_ = font();
    format_set_bold(bold_);
    date_ = font();
    format_set_num_format(date_, "dd/mm/yyyy");

    if (page_orientation == 2)
        worksheet_set_landscape(xlsheet);
    else
        worksheet_set_portrait(xlsheet);
    worksheet_set_margins(xlsheet, marge_left / pointsPerInch, marge_right / pointsPerInch, marge_top / pointsPerInch,
                          marge_bottom / pointsPerInch);

    // Every column in the sheet's font; the given widths for the first ones.
    const QStringList widths = kolom_breedtes.isEmpty() ? QStringList() : kolom_breedtes.split(QLatin1Char(','));
    for (int c = 0; c < widths.size(); ++c) {
        bool number = false;
        const double w = widths[c].trimmed().toDouble(&number);
        worksheet_set_column(xlsheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), number ? w : 0, font_);
    }
    // Columns count from 0 here: with widths "12,30" columns 0 and 1 are set above, and this
    // covers 2 up to the last one.
    worksheet_set_column(xlsheet, static_cast<lxw_col_t>(widths.size()), LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, font_);

    if (!kolom_titels.isEmpty()) {
        // Row numbers below 1 become 1, and the library counts from 0: title row 3 is index 2. An
        // empty piece keeps its place, so "Artikel,,Prijs" fills columns A and C.
        const int row = std::max(kolom_titels_rij_nr, 1);
        worksheet_set_row(xlsheet, static_cast<lxw_row_t>(row - 1), LXW_DEF_ROW_HEIGHT, bold_);
        const QStringList titles = kolom_titels.split(QLatin1Char(','));
        for (int c = 0; c < titles.size(); ++c)
            if (!titles[c].isEmpty())
                worksheet_write_string(xlsheet, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(c),
                                       titles[c].toUtf8().constData(), bold_);
    }
    return true;
}

// Does nothing without an open sheet or for a row or column below 1. cell(2, 1, ...) writes A2.
void SheetBuilder::cell(int row, int column, const Value& value)
{
    if (!xlsheet || row < 1 || column < 1)
        return;
    const auto r = static_cast<lxw_row_t>(row - 1);
    const auto c = static_cast<lxw_col_t>(column - 1);
    switch (value.type()) {
    case ValueType::Number:
        worksheet_write_number(xlsheet, r, c, value.number().toDouble(), font_);
        break;
    case ValueType::Date:
        // An invalid date leaves the cell empty. A valid one needs the date format, as a
        // spreadsheet stores dates as plain numbers.
        if (value.date().isValid()) {
            lxw_datetime d {value.date().year(), value.date().month(), value.date().day(), 0, 0, 0};
            worksheet_write_datetime(xlsheet, r, c, &d, date_);
        }
        break;
    case ValueType::Logical:
        worksheet_write_boolean(xlsheet, r, c, value.logical() ? 1 : 0, font_);
        break;
    default:
        worksheet_write_string(xlsheet, r, c, value.text().toUtf8().constData(), font_);
    }
}

bool SheetBuilder::finish()
{
    if (!book_)
        return false;
    const lxw_error e = workbook_close(book_);
    // workbook_close frees the workbook even when it fails, so the pointers are cleared before the
    // error is looked at; otherwise the destructor would close it a second time. A file that
    // failed is removed and does not enter the list.
    book_ = nullptr;
    xlsheet = nullptr;
    if (e != LXW_NO_ERROR) {
        QFile::remove(path_);
        return false;
    }
    files_ << path_;
    return true;
}

} // namespace orv::messaging
