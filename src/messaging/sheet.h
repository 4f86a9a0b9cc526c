// The base of exports that hand the user a spreadsheet: it makes a workbook with a formatted sheet (one
// font for every cell, page set-up, a bold title row, column widths), lets the export fill its rows and
// opens the finished file with the program the workstation uses for spreadsheets.
//
//     struct Prices : SheetBuilder {
//         void excel_detail() override { cell(2, 1, QStringLiteral("A100")); cell(2, 2, Decimal::of("12.5")); }
//     };
//     Prices p;
//     p.kolom_titels = QStringLiteral("Artikel,Prijs");
//     p.excel_create();
#pragma once

#include "platform/base/value.h"

#include <QString>
#include <QStringList>
#include <functional>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace orv::messaging {

class SheetBuilder {
public:
    SheetBuilder();
    virtual ~SheetBuilder();
    SheetBuilder(const SheetBuilder&) = delete;
    SheetBuilder& operator=(const SheetBuilder&) = delete;

    QString xlsheet_name; // empty: the sheet keeps its default name
    int font_size = 10; // every cell in Verdana of this size
    int page_orientation = 1; // 1 portrait, 2 landscape
    double marge_left = 2, marge_right = 2, marge_top = 2, marge_bottom = 2; // in points
    QString kolom_titels; // separated by ",", each piece as written
    int kolom_titels_rij_nr = 1;
    QString kolom_breedtes; // separated by ",", in character widths

    // "Opstarten excel", a first workbook, the export's rows, then the files are written and opened. False
    // (after "Probleem met het openen van Excel") when a workbook cannot be made or written.
    bool excel_create();
    // Starts a further workbook (the one before is finished first) and formats its sheet.
    bool excel_new_sheet();

    // The sheet being filled, and the files written so far (opened at the end of excel_create).
    lxw_worksheet* xlsheet = nullptr;
    [[nodiscard]] const QStringList& files() const { return files_; }

    // Writes a value into a cell (row and column from 1) in the sheet's font: numbers as numbers, dates as
    // dates, the rest as text.
    void cell(int row, int column, const Value& value);

    // Where the workbooks go: "<folder>/<name><n>.xlsx"; the program's temporary folder by default.
    QString folder;
    // Opens a finished workbook (the workstation's program for spreadsheets); replaced in tests.
    std::function<bool(const QString& path)> open;

protected:
    // The export's rows.
    virtual void excel_detail() { }

private:
    bool finish();
    lxw_workbook* book_ = nullptr;
    lxw_format* font_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* date_ = nullptr;
    QString path_;
    QStringList files_;
};

} // namespace orv::messaging
