// The spreadsheet: rebuilt from the pages, one row per line of a printed band and one column per
// position where texts start. Numbers and dates stay numbers and dates.
#include "platform/files/libxlsxwriter.h"
#include "platform/report/format.h"
#include "platform/report/output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

namespace orv::report {

namespace {

// One text on its way to the sheet. `text` may have grown by the later lines of a wrapped text,
// while `item` points to the first of them inside the document, which must outlive the cells.
struct Cell {
    double top;
    double left;
    double right;
    QString text;
    const TextItem* item;
};

// The layout's number picture in the spreadsheet's own notation: the same digits, literal text quoted.
QString excelNumberFormat(const QString& picture)
{
    const NumberPicture p = parseNumberPicture(picture);
    // A picture that cannot be parsed still leaves a number in the cell, shown in the
    // spreadsheet's own General format.
    if (!p.valid)
        return QStringLiteral("General");
    const int n = p.minimumIntegers;
    // With grouping the format needs four positions to place the comma: one required integer gives
    // #,##0, none gives #,### and five give 00,000. Without grouping two give 00.
    QString core;
    if (!p.grouping)
        core = n > 0 ? QString(n, u'0') : QStringLiteral("#");
    else if (n <= 3)
        core = QStringLiteral("#,") + QString(3 - n, u'#') + QString(n, u'0');
    else
        core = QString(n - 3, u'0') + QStringLiteral(",000");
    // Required decimals become 0 and optional ones #: at least one and at most three gives .0##.
    if (p.maximumDecimals > 0)
        core += u'.' + QString(p.minimumDecimals, u'0') + QString(p.maximumDecimals - p.minimumDecimals, u'#');
    const auto quote = [](const QString& s) {
        QString escaped = s;
        escaped.replace(u'"', QStringLiteral("\\\""));
        return s.isEmpty() ? QString() : u'"' + escaped + u'"';
    };
    return quote(p.prefix) + core + quote(p.suffix);
}

QString excelDateFormat(const QString& picture)
{
    QString f = picture.isEmpty() ? QStringLiteral("dd/MM/yyyy") : picture;
    // Months are capitals in Qt pictures and small letters in the spreadsheet; minutes the other way.
    f.replace(QStringLiteral("mm"), QStringLiteral("\x01"));
    f.replace(u'M', u'm');
    f.replace(QChar(1), QStringLiteral("mm"));
    return f;
}

} // namespace

// Gathers the texts into rows, reduces their left edges to columns, and only then builds the
// workbook, because column positions and widths need all rows known first.
bool XlsxOutput::write(const Document& document)
{
    const QString failed = QStringLiteral("%1 kan niet geschreven worden").arg(QDir::toNativeSeparators(path_));
    if (document.pages.empty())
        return fail(QStringLiteral("niets af te drukken"));
    // The library creates the file only when the workbook is closed, so a missing folder is caught
    // here, before the work is done.
    if (!QFileInfo(path_).absoluteDir().exists())
        return fail(failed);

    // Rows: the lines of the printed bands, in the order they print.
    std::vector<std::vector<Cell>> rows;
    std::vector<double> lefts;
    int lastRun = -1;
    for (const auto& page : document.pages) {
        // Page headers are kept where the run number changes: pages of runs 0, 0, 1 keep them on
        // the first and third page.
        const bool firstOfRun = page.run != lastRun;
        lastRun = page.run;
        std::map<int, std::vector<Cell>> bands; // by instance, printing order
        // The map sorts by instance number, so the order of first appearance is kept beside it.
        std::vector<int> order;
        for (const auto& item : page.items) {
            const auto* t = std::get_if<TextItem>(&item);
            if (!t || t->origin.band == BandKind::PageFooter || (t->origin.band == BandKind::PageHeader && !firstOfRun))
                continue;
            auto& cells = bands[t->origin.instance];
            if (cells.empty())
                order.push_back(t->origin.instance);
            // The lines of a wrapped text go into one cell.
            auto same = std::find_if(cells.begin(), cells.end(), [&](const Cell& c) {
                // Element and left edge must both match, so texts of one element at different
                // positions stay separate cells.
                return c.item->origin.element == t->origin.element && c.left == t->box.left();
            });
            if (same != cells.end()) {
                same->text += u'\n' + t->text;
                continue;
            }
            cells.push_back({t->box.top(), t->box.left(), t->box.right(), t->text, t});
        }
        for (int instance : order) {
            auto cells = bands[instance];
            std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
                return std::abs(a.top - b.top) > 0.5 ? a.top < b.top : a.left < b.left;
            });
            std::vector<Cell> line;
            for (const auto& c : cells) {
                // Tops are measured from the line's first cell: 20.0 and 20.4 share a row, 20.6
                // starts the next.
                if (!line.empty() && std::abs(c.top - line.front().top) > 0.5) {
                    rows.push_back(std::move(line));
                    // A moved-from vector has no certain contents; clearing it makes it fit for
                    // the next line.
                    line.clear();
                }
                line.push_back(c);
                if (c.item->origin.band == BandKind::Detail)
                    lefts.push_back(c.left);
            }
            if (!line.empty())
                rows.push_back(std::move(line));
        }
    }
    // Columns: where the detail band's texts start (left edges closer than 2 mm share one); the other
    // bands' texts go into the column they start in, and run on over the empty cells beside them.
    if (lefts.empty()) {
        for (const auto& line : rows) {
            for (const auto& c : line)
                lefts.push_back(c.left);
        }
    }
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> columns;
    for (double l : lefts) {
        // Each edge is measured from the start of the last column, not from the edge before it:
        // 10, 11.5 and 12.5 give columns at 10 and 12.5. This relies on the sort.
        if (columns.empty() || l - columns.back() > 2)
            columns.push_back(l);
    }
    const auto columnOf = [&](double left) {
        // The rightmost column starting at most 2 mm past the text wins: with columns at 10 and
        // 40, a text at 38.5 goes into the second and one at 30 into the first. A text left of
        // them all falls into column 0.
        std::size_t best = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] <= left + 2)
                best = i;
        }
        return static_cast<lxw_col_t>(best);
    };

    lxw_workbook* book = workbook_new(QFile::encodeName(path_).constData());
    if (!book)
        return fail(failed);
    // Sheet names may have at most 31 characters and none of those removed here; when nothing
    // remains, null lets the library choose a name.
    QString sheetName = document.title.left(31);
    sheetName.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetName.toUtf8().constData());
    // The workbook owns the formats and frees them when it closes; the map only borrows them, so
    // that cells of the same look share one.
    std::map<QString, lxw_format*> formats;
    const auto formatFor = [&](const TextItem& t, const QString& numberFormat, bool wrap) {
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(numberFormat)
                                .arg(t.style.bold)
                                .arg(t.style.italic)
                                .arg(static_cast<int>(t.style.align))
                                .arg(wrap);
        auto& f = formats[key];
        if (!f) {
            f = workbook_add_format(book);
            if (!numberFormat.isEmpty())
                format_set_num_format(f, numberFormat.toUtf8().constData());
            if (t.style.bold)
                format_set_bold(f);
            if (t.style.italic)
                format_set_italic(f);
            if (t.style.align == Align::Right)
                format_set_align(f, LXW_ALIGN_RIGHT);
            else if (t.style.align == Align::Center)
                format_set_align(f, LXW_ALIGN_CENTER);
            if (wrap)
                format_set_text_wrap(f);
            // A format keeps horizontal and vertical alignment apart, so this does not undo the
            // one set above.
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        }
        return f;
    };

    for (std::size_t c = 0; c < columns.size(); ++c) {
        // A column reaches to the start of the next, and the last counts as 30 mm. At 1.9 mm per
        // character, 38 mm gives a width of 20, while 5 mm is raised to the minimum of 4.
        const double width = c + 1 < columns.size() ? columns[c + 1] - columns[c] : 30;
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), std::max(4.0, width / 1.9),
                             nullptr);
    }
    lxw_row_t r = 0;
    for (const auto& line : rows) {
        std::map<lxw_col_t, bool> used;
        qsizetype tallest = 1;
        for (const auto& cell : line) {
            lxw_col_t col = columnOf(cell.left);
            // Texts of one line can fall into the same column; the later one moves right to the
            // first free column instead of overwriting the earlier.
            while (used[col])
                ++col;
            used[col] = true;
            const TextItem& t = *cell.item;
            // An empty text writes nothing but has already taken its column.
            if (cell.text.isEmpty())
                continue;
            // The value itself is written, not its printed text, so the sheet can calculate with
            // it. A number printed as *** and a null date go in as text.
            if (t.value.type() == ValueType::Number && cell.text != u"***") {
                worksheet_write_number(sheet, r, col, t.value.number().toDouble(),
                                       formatFor(t, excelNumberFormat(t.format), false));
            } else if (t.value.type() == ValueType::Date && !t.value.date().isNull()) {
                const QDate d = t.value.date();
                lxw_datetime dt {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, r, col, &dt, formatFor(t, excelDateFormat(t.format), false));
            } else {
                const auto lines = cell.text.count(u'\n') + 1;
                worksheet_write_string(sheet, r, col, cell.text.toUtf8().constData(), formatFor(t, {}, lines > 1));
                tallest = std::max(tallest, lines);
            }
        }
        // The row gets 12 points per line of its tallest text, so three lines make 36; other rows
        // keep the default height.
        if (tallest > 1)
            worksheet_set_row(sheet, r, 12.0 * static_cast<double>(tallest), nullptr);
        ++r;
    }
    // Closing writes the file and frees the workbook with its sheets and formats, so none of them
    // may be used afterwards.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        return fail(failed + QStringLiteral(" (") + QString::fromUtf8(lxw_strerror(error)) + u')');
    return true;
}

} // namespace orv::report
