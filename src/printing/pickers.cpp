/*
 * Builds modal dialogs with a tick per row, and one that chooses a printer and tray, and wraps
 * them in functions that hand back the choice. TickDialog owns the grid; a dialog derived from it
 * keeps its own list in row order, so that tick i belongs to item i. The customer pickers fill
 * their rows in init() from the code in parameter 0 and leave a text in result, while
 * EventSelectDialog writes its marks back into the caller's cursor. A dialog is made with new and
 * started: when start() fails the caller deletes it, otherwise exec() runs it and the pointer is
 * not used afterwards.
 */
#include "printing/pickers.h"

#include "printing/environment.h"
#include "printing/printers.h"

#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "routines/scoped.h"
#include "routines/text.h"
#include "schema/customers.h"
#include "session/app.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

#include <map>

namespace orv::printing {

using namespace ui::layout;
using schema::f_kppx;
using schema::klpx;

namespace {

QString trimmed(const QString& s)
{
    return text::trim(s);
}

// The customer's name in title case, or nullopt when there is no such customer.
std::optional<data::Record> customer(const QString& code)
{
    routines::PrivateArea a(routines::defaultSession(), klpx);
    // A blank code is turned away before the seek, so it cannot match a record with a blank key.
    if (trimmed(code).isEmpty() || !a->seek(klpx.code, code, true))
        return std::nullopt;
    return a->current();
}

// The customer's contacts in the order they were entered.
std::vector<data::Record> contactsOf(const QString& code)
{
    // The index walks the contacts in key order; the map sorts them by record number instead.
    // Records met as 12, 7, 30 come out as 7, 12, 30.
    std::map<qint64, data::Record> byRecord;
    routines::PrivateArea a(routines::defaultSession(), f_kppx);
    a->setOrder(f_kppx.klant);
    a->seek(text::padRight(code, 6), false);
    // The loop ends at the first record of another customer. When the seek finds nothing, that is
    // the first record looked at, or the end, and the list stays empty.
    for (; !a->eof() && trimmed(a->current()[f_kppx.kp_ref]) == trimmed(code); a->skip(1))
        byRecord.emplace(a->recno(), a->current());
    std::vector<data::Record> out;
    for (auto& [recno, row] : byRecord)
        out.push_back(std::move(row));
    return out;
}

// Shared start of both customer pickers: looks up the customer of parameter 0, hands the record
// back in found and puts its name in the caption. False, after the message, makes init() refuse
// and so the dialog does not open.
bool openFor(TickDialog& d, const QString& prefix, std::optional<data::Record>& found)
{
    found = customer(d.parameter(0).text());
    if (!found) {
        ui::showMessage(QStringLiteral("Ongeldige klant"), ui::MessageType::Warning);
        return false;
    }
    d.setCaption(prefix + routines::LowerHL((*found)[klpx.kl_nam]));
    return true;
}

// Takes ownership of d. A refused start gives an empty text, the same answer as a cancelled
// dialog, so callers cannot tell the two apart.
QString pick(TickDialog* d, const QString& code)
{
    d->parameters = {Value(code)};
    if (!d->start()) {
        delete d;
        return {};
    }
    return d->exec().text();
}

} // namespace

// The grid starts without rows; the derived class adds them with setRows(). Of the headers, the
// one at tickColumn stands above the ticks.
TickDialog::TickDialog(const QString& name, const QStringList& headers, int tickColumn)
    : Dialog(name), tick_(tickColumn)
{
    build(Column {
        Widget([this, headers](QWidget* p) {
            grid_ = new QTableWidget(0, static_cast<int>(headers.size()), p);
            grid_->setObjectName(QStringLiteral("grid"));
            grid_->setHorizontalHeaderLabels(headers);
            grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
            // This stops typing in the cells. The ticks still work, because they depend on the
            // item flag ItemIsUserCheckable and not on editing.
            grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            grid_->verticalHeader()->hide();
            grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
            grid_->horizontalHeader()->setStretchLastSection(true);
            grid_->setMinimumSize(480, 240);
            return grid_;
        }),
        okCancel(),
    });
}

// Replaces the rows. A row lists its texts without the tick column, and texts beyond the last
// column are dropped.
void TickDialog::setRows(const std::vector<QStringList>& rows, bool ticked)
{
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        auto* mark = new QTableWidgetItem;
        mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        mark->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        grid_->setItem(r, tick_, mark);
        const QStringList& row = rows[static_cast<size_t>(r)];
        int column = 0;
        for (const QString& text : row) {
            // Steps over the tick column. With ticks in column 1, the four texts of an event land
            // in columns 0, 2, 3 and 4.
            if (column == tick_)
                ++column;
            if (column >= grid_->columnCount())
                break;
            auto* item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid_->setItem(r, column++, item);
        }
    }
    grid_->resizeColumnsToContents();
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, tick_);
}

// One value per grid row, from top to bottom. Relies on setRows() having put a tick item in each
// row, since the item is used without a test.
std::vector<bool> TickDialog::ticks() const
{
    std::vector<bool> out;
    for (int r = 0; r < grid_->rowCount(); ++r)
        out.push_back(grid_->item(r, tick_)->checkState() == Qt::Checked);
    return out;
}

// A row outside the grid has no item and is passed over.
void TickDialog::setTick(int row, bool on)
{
    if (auto* item = grid_->item(row, tick_))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

CustomerEmailPicker::CustomerEmailPicker()
    : TickDialog(QStringLiteral("kivklant_email_select"),
                 {QStringLiteral("Geselecteerd"), QStringLiteral("Naam"), QStringLiteral("Email")})
{ }

// Fills entries_ and the grid in the same order: first the customer's own addresses, then those of
// the contacts. An address that stands with both gives two rows.
bool CustomerEmailPicker::init()
{
    std::optional<data::Record> found;
    if (!openFor(*this, QStringLiteral("Email adressen "), found))
        return false;
    const auto add = [this](const QString& name, const QString& email) {
        entries_.push_back({routines::LowerHL(name).left(30), email.left(100)});
    };
    const QString code = (*found)[klpx.kl_cod];
    for (const QString& piece : (*found)[klpx.kl_email].split(u';')) {
        const QString address = trimmed(routines::Remove_Mailto(trimmed(piece)));
        if (!address.isEmpty())
            add((*found)[klpx.kl_nam], address);
    }
    for (const data::Record& c : contactsOf(code)) {
        const QString address = trimmed(routines::Remove_Mailto(trimmed(c[f_kppx.kp_email])));
        if (!address.isEmpty())
            add(c[f_kppx.kp_nam], address);
    }
    std::vector<QStringList> rows;
    for (const Entry& e : entries_)
        rows.push_back({e.name, e.email});
    setRows(rows, false);
    // The result is an empty text from the start; accept() is what fills it.
    result = Value(QString());
    return true;
}

// Row i of the grid is entries_[i], so the addresses come from the list and not from the cells.
// Ticks on the first and third of three rows give "first;third"; no ticks give an empty text.
void CustomerEmailPicker::accept()
{
    QStringList picked;
    const auto t = ticks();
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (t[i])
            picked << trimmed(entries_[i].email);
    }
    result = Value(picked.join(u';'));
    requestClose();
}

void CustomerEmailPicker::cancel()
{
    result = Value(QString());
    requestClose();
}

CustomerContactPicker::CustomerContactPicker()
    : TickDialog(QStringLiteral("kivklant_kontact_select"), {QStringLiteral("Geselecteerd"), QStringLiteral("Naam")})
{ }

// Unlike the e-mail picker, this keeps contacts without an address as well, so names_ has one item
// per contact record.
bool CustomerContactPicker::init()
{
    std::optional<data::Record> found;
    if (!openFor(*this, QStringLiteral("Kontact personen "), found))
        return false;
    std::vector<QStringList> rows;
    for (const data::Record& c : contactsOf((*found)[klpx.kl_cod])) {
        names_ << routines::LowerHL(c[f_kppx.kp_nam]).left(30);
        rows.push_back({names_.back()});
    }
    setRows(rows, false);
    result = Value(QString());
    return true;
}

// Joins the names from names_, which were cut to 30 characters in init() just as the grid shows
// them.
void CustomerContactPicker::accept()
{
    QStringList picked;
    const auto t = ticks();
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (t[static_cast<size_t>(i)])
            picked << trimmed(names_[i]);
    }
    result = Value(picked.join(u';'));
    requestClose();
}

void CustomerContactPicker::cancel()
{
    result = Value(QString());
    requestClose();
}

// Reads the whole cursor here and not in init(), and keeps a reference to it: the cursor must
// outlive the dialog. Ticks stand in column 1, between dossier and event.
EventSelectDialog::EventSelectDialog(data::Area& events)
    : TickDialog(QStringLiteral("kivautoeventselect"),
                 {QStringLiteral("Dossier"), QStringLiteral("Print"), QStringLiteral("Gebeurtenis"),
                  QStringLiteral("Omschrijving"), QStringLiteral("Document")},
                 1),
      events_(events)
{
    setCaption(QStringLiteral("Uit te voeren events"));
    std::vector<QStringList> rows;
    std::vector<bool> marks;
    const auto text = [&](const char* field) { return trimmed(events_.value(QString::fromLatin1(field)).text()); };
    data::SavedState keep(events_);
    for (events_.goTop(); !events_.eof(); events_.skip(1)) {
        // The record number ties the grid row to its cursor row, so that accept() and cancel() can
        // go back to it.
        rows_.push_back(events_.recno());
        // cur_info stands in when cur_oms is blank.
        const QString description = text("cur_oms").isEmpty() ? text("cur_info") : text("cur_oms");
        rows.push_back({text("cur_dossier"), text("cur_event"), description, text("cur_doc")});
        marks.push_back(events_.value(QStringLiteral("cur_print")).logical());
    }
    setRows(rows, true);
    // setRows() gives all rows the same mark, so the marks of cur_print are put on afterwards, row
    // by row.
    for (size_t i = 0; i < marks.size(); ++i)
        setTick(static_cast<int>(i), marks[i]);
    buttons()->ok()->setText(QStringLiteral("&Ok"));
    buttons()->cancel()->setText(QStringLiteral("&Annuleren"));
}

// Writes each tick to cur_print of its own record, also the ones that did not change. A record
// that can no longer be reached is passed over, and the cursor ends at its first row.
void EventSelectDialog::accept()
{
    const auto marks = ticks();
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (events_.goTo(rows_[i]))
            events_.setValue(QStringLiteral("cur_print"), Value(bool(marks[i])));
    }
    events_.goTop();
    requestClose();
}

// Clears cur_print on the listed records, whatever it held before the dialog opened, so cancelling
// is not the same as leaving the cursor untouched.
void EventSelectDialog::cancel()
{
    for (qint64 r : rows_) {
        if (events_.goTo(r))
            events_.setValue(QStringLiteral("cur_print"), Value(false));
    }
    events_.goTop();
    requestClose();
}

// There is no return value: the caller reads the outcome from cur_print. With an empty cursor no
// dialog is made.
void confirmEvents(data::Area& events)
{
    events.goTop();
    if (events.eof())
        return;
    auto* d = new EventSelectDialog(events);
    if (!d->start()) {
        delete d;
        return;
    }
    d->exec();
}

QString pickCustomerEmails(const QString& customer)
{
    return pick(new CustomerEmailPicker, customer);
}

QString pickCustomerContacts(const QString& customer)
{
    return pick(new CustomerContactPicker, customer);
}

// ---------------------------------------------------------------- printer and tray

PrinterTrayChooser::PrinterTrayChooser() : Dialog(QStringLiteral("kiesprinter"))
{
    setCaption(QStringLiteral("Printer setup"));
    using namespace ui::layout;
    build(Column {
        Widget([this](QWidget* p) {
            auto* row = new QWidget(p);
            auto* l = new QHBoxLayout(row);
            l->setContentsMargins(0, 0, 0, 0);
            auto* label = new QLabel(QStringLiteral("Printer"), row);
            shown_ = new QLineEdit(row);
            shown_->setObjectName(QStringLiteral("txtPrinter"));
            shown_->setReadOnly(true);
            shown_->setFocusPolicy(Qt::NoFocus);
            shown_->setMinimumWidth(shown_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
            auto* button = new QToolButton(row);
            button->setObjectName(QStringLiteral("btnPrinter"));
            button->setText(QStringLiteral("..."));
            button->setToolTip(QStringLiteral("Printer kiezen"));
            button->setFocusPolicy(Qt::NoFocus);
            QObject::connect(button, &QToolButton::clicked, this, [this] { choose(); });
            l->addWidget(label);
            l->addWidget(shown_, 1);
            l->addWidget(button);
            return row;
        }),
        okCancel(true),
    });
}

// The printer choice opens from here, while the dialog is still starting. Cancelling that choice
// does not refuse the dialog: it goes on with an empty printer.
bool PrinterTrayChooser::init()
{
    printer = parameter(0).text();
    lade = static_cast<int>(parameter(1).number().toInt());
    shown_->setText(printer);
    choose();
    return true;
}

// Starts from the printer last chosen here, or from the one given as parameter when nothing has
// been chosen yet.
void PrinterTrayChooser::choose()
{
    Printers& p = printers();
    if (const auto picked = p.choosePrinter(this, chosen_.isEmpty() ? printer : chosen_)) {
        // The page settings belong to one printer, so another printer starts with none. Choosing
        // the same one again, in whatever case, opens the page set-up on the earlier settings.
        if (picked->compare(chosen_, Qt::CaseInsensitive) != 0)
            environment_.clear();
        chosen_ = *picked;
        // The choice becomes the shared current printer at once, before OK is pressed.
        p.current = chosen_;
        p.pageSetup(this, chosen_, environment_);
        // The tray comes from the DEFAULTSOURCE line of the page set-up; without such a line the
        // printer's default tray is taken.
        chosenTray_ = settingNumber(environment_, QStringLiteral("DEFAULTSOURCE")).value_or(p.defaultTray(chosen_));
    }
    // The dialog holds what the button holds, also after a cancelled choice.
    printer = chosen_;
    lade = chosen_.isEmpty() ? 0 : chosenTray_;
    shown_->setText(printer);
}

void PrinterTrayChooser::accept()
{
    result = Value(true);
    requestClose();
}

// Both fields are emptied before the close is asked for, because choosePrinterAndTray() reads them
// while the dialog closes.
void PrinterTrayChooser::cancel()
{
    printer.clear();
    lade = 0;
    result = Value(false);
    requestClose();
}

// The holder is shared with the closing callback, so it stays valid whichever of the two goes
// last. When the dialog does not start, the default answer is no printer and tray 0.
PrinterAndTray choosePrinterAndTray(const QString& printer, int tray)
{
    auto* d = new PrinterTrayChooser;
    d->parameters = {Value(printer), Value(tray)};
    if (!d->start()) {
        delete d;
        return {};
    }
    // The dialog goes when it closes: its choice is read as it closes.
    auto out = std::make_shared<PrinterAndTray>();
    // The cast holds because this callback is set on a PrinterTrayChooser and on nothing else.
    d->onClosed = [out](ui::FormWindow& f) {
        const auto& c = static_cast<const PrinterTrayChooser&>(f);
        *out = {c.printer, c.lade};
    };
    d->exec();
    return *out;
}

} // namespace orv::printing
