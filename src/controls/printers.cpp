/*
 * Shows the installed printers as a list to tick and writes the ticked ones to the printer list
 * file. Opening fills printers_ and a cursor from the same list, each cursor row carrying its
 * position plus one. The grid edits the ticks in the cursor. Ok uses those numbers to find the
 * full printer rows again, since the cursor holds neither port nor paper.
 */
#include "controls/printers.h"

#include "platform/base/text.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPageSize>
#include <QPrinterInfo>
#include <QTableView>

namespace orv::controls {

using namespace ui::layout;

namespace {

// Field positions in the cursor, in the order in which init adds the fields. The grid columns use
// them too.
enum CursorField { Select, Printer, Number };

std::vector<routines::PrinterRow> systemPrinters()
{
    std::vector<routines::PrinterRow> out;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) {
        const QPageSize page = p.defaultPageSize();
        const QSizeF mm = page.size(QPageSize::Millimeter);
        // The port stays empty. Height comes before width, both in tenths of a millimetre: an A4
        // page of 210 by 297 mm gives 2970 and then 2100.
        out.push_back({p.printerName(), QString(), Decimal(page.windowsId()),
                       Decimal(static_cast<int>(std::lround(mm.height() * 10))),
                       Decimal(static_cast<int>(std::lround(mm.width() * 10)))});
    }
    return out;
}

QString whole(const Decimal& d)
{
    return QString::number(d.toInt());
}

} // namespace

// Returned by reference, so assigning to it changes the source for every later opening. An empty
// function gives an empty list.
std::function<std::vector<routines::PrinterRow>()>& PrinterSetup::installed()
{
    static std::function<std::vector<routines::PrinterRow>()> list = systemPrinters;
    return list;
}

// A printer "Laser" without a port, with paper 9 of 2970 by 2100, becomes "Laser;;9;2970;2100;".
QString PrinterSetup::line(const routines::PrinterRow& p)
{
    return p.name + QLatin1Char(';') + p.port + QLatin1Char(';') + whole(p.paperSize) + QLatin1Char(';')
        + whole(p.paperLength) + QLatin1Char(';') + whole(p.paperWidth) + QLatin1Char(';');
}

PrinterSetup::PrinterSetup() : Dialog(QStringLiteral("printers_setup"))
{
    setCaption(QStringLiteral("Setup printers"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    build(Column {
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->rowsHint = 12;
            grid_->onKey = [this](QKeyEvent* e) {
                if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                    accept();
                    return true;
                }
                if (e->key() == Qt::Key_Escape) {
                    requestClose(); // as the close box: nothing is written
                    return true;
                }
                return false;
            };
            return grid_;
        }),
        Buttons {{QStringLiteral("&Ok"), [this] { accept(); }}},
    });
}

PrinterSetup::~PrinterSetup()
{
    // Left to its parent widget, the grid would be deleted in the base class destructor, when
    // cursor_ is already gone.
    delete grid_; // its model reads the cursor
}

bool PrinterSetup::init()
{
    // Every user may set up a printer list: no rights are asked.
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("curprinters"));
    def->add(QStringLiteral("cur_select"), data::FieldType::Logical);
    def->add(QStringLiteral("cur_printer"), data::FieldType::Char, 50);
    def->add(QStringLiteral("cur_printernr"), data::FieldType::Numeric, 2);
    cursor_ = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("curprinters"));
    printers_ = installed() ? installed()() : std::vector<routines::PrinterRow> {};
    // The number field has two digits, so at most 99 printers are listed.
    for (size_t i = 0; i < printers_.size() && i < 99; ++i) {
        cursor_->append();
        cursor_->setValue(Select, Value(true));
        // The cut to 50 characters affects the display only; the file gets the full name from
        // printers_.
        cursor_->setValue(Printer, Value(printers_[i].name.left(50)));
        cursor_->setValue(Number, Value(static_cast<int>(i + 1)));
    }
    cursor_->acceptChanges();
    cursor_->goTop();
    const data::TableDef& t = cursor_->table();
    grid_->setSource(*cursor_,
                     {ui::GridColumn::of({&t, Select}).withCaption(QStringLiteral("X")).withWidth(2).edit(),
                      ui::GridColumn::of({&t, Printer}).withCaption(QStringLiteral("Printers"))});
    grid_->setFocus();
    return true;
}

void PrinterSetup::accept()
{
    const QString path = QDir(routines::printerListFolder()).filePath(QStringLiteral("kivprinters.txt"));
    std::vector<routines::PrinterRow> ticked;
    for (const data::Record& r : cursor_->rows()) {
        // Number 3 stands for printers_[2]. A number outside the list is skipped; a negative one
        // turns into a huge size_t and fails the upper bound.
        const auto nr = static_cast<size_t>(r.value(Number).number().toInt());
        if (!r.deleted() && r.value(Select).logical() && nr >= 1 && nr <= printers_.size())
            ticked.push_back(printers_[nr - 1]);
    }
    // With nothing ticked the file is still written, but empty.
    QByteArray bytes;
    for (const auto& p : ticked)
        bytes += text::toCp1252(line(p)) + "\r\n";
    QFile f(path);
    bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (written) {
        // A buffered write may fail only when it is flushed, so both the byte count and the flush
        // have to succeed.
        written = f.write(bytes) == bytes.size() && f.flush();
        f.close();
        if (!written)
            f.remove(); // half a list is no list
    }
    if (written) {
        routines::keepPrinters(std::nullopt);
    } else {
        ui::showMessage(QStringLiteral("De printerlijst kon niet geschreven worden : %1\nDe gekozen printers gelden "
                                       "alleen voor deze sessie.")
                            .arg(QDir::toNativeSeparators(path)),
                        ui::MessageType::Warning);
        // After a failed write the ticked printers are handed over directly, whereas a successful
        // one passes no list. The dialog closes in both cases.
        routines::keepPrinters(ticked);
    }
    requestClose();
}

} // namespace orv::controls
