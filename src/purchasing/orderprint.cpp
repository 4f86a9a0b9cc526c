/*
 * Gathers the rows of purchase orders, prints the orders one by one and lets a user tick their
 * approval. ok() turns the chosen mode into a list of order numbers for printOrder(), which checks
 * the approval, stamps the print date and runs the report over the cursor from orderPrintRows().
 * Both forms work on the order headers: the approval grid edits the flag that printOrder() tests,
 * and the mark set after a run to the printer takes an order out of the approval list and the
 * print-all selection.
 */
#include "purchasing/orderprint.h"

#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "platform/ui/control.h"
#include "platform/ui/grid.h"
#include "platform/ui/layout.h"
#include "platform/ui/messages.h"
#include "purchasing/listforms.h"
#include "routines/ownarea.h"
#include "schema/codes.h"
#include "schema/purchasing.h"
#include "schema/shell.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QHeaderView>
#include <QTableView>

namespace orv::purchasing {

using namespace ui::layout;
using data::Query;
using schema::f_bsdpx;
using schema::f_bshpx;

namespace {

// Field definitions for the selection controls only: bind() connects them to members of the form,
// not to a record.
struct PrintFields : data::TableDef {
    PrintFields() : TableDef("prtbst", "Afdrukken bestelling") { }
    data::DateField datum = date("datum", "Datum afdruk");
    data::TextField nr = text("nr", 8, "Nr bestelling");
    data::NumField mode = number("mode", 1, 0, "Afdruk");
};
const PrintFields& printFields()
{
    // One shared instance, because bind() recognises these fields by the address of their table.
    static const PrintFields f;
    return f;
}

} // namespace

std::unique_ptr<data::Cursor> orderPrintRows(data::DataSession& session, const QString& number)
{
    using schema::bwpx;
    using schema::lvpx;
    using schema::lwpx;
    using schema::mntpx;
    using schema::users;
    Query q(session.database());
    auto h = q.from(f_bshpx);
    // Names a joined table inside its own join condition, before leftJoin() has returned it; the
    // alias given here must equal the one passed to that leftJoin().
    const auto ref
        = [](const data::TableDef& t, const char* alias) { return Query::TableRef(&t, QString::fromLatin1(alias)); };
    // Left joins throughout: an inner join would drop the whole order as soon as it has no lines
    // or one of its codes has no match.
    auto l = q.leftJoin(f_bsdpx, ref(f_bsdpx, "l").col(f_bsdpx.bd_nr) == h.col(f_bshpx.bh_nr), QStringLiteral("l"));
    auto s = q.leftJoin(lvpx, ref(lvpx, "s").col(lvpx.lv_cod) == h.col(f_bshpx.bh_lev), QStringLiteral("s"));
    auto lw = q.leftJoin(lwpx, ref(lwpx, "lw").col(lwpx.lw_cod) == h.col(f_bshpx.bh_lvw), QStringLiteral("lw"));
    auto bw = q.leftJoin(bwpx, ref(bwpx, "bw").col(bwpx.bw_cod) == h.col(f_bshpx.bh_bvw), QStringLiteral("bw"));
    auto u = q.leftJoin(users, ref(users, "u").col(users.us_init) == h.col(f_bshpx.bh_opmaak), QStringLiteral("u"));
    auto m = q.leftJoin(mntpx, ref(mntpx, "m").col(mntpx.mt_cod) == h.col(f_bshpx.bh_munt), QStringLiteral("m"));
    q.where(h.col(f_bshpx.bh_nr) == Value(text::trim(number)))
        .orderBy(h.col(f_bshpx.bh_nr))
        .orderBy(l.col(f_bsdpx.bd_det));
    q.select(h.all()).select(l.all()).select(s.all()).select(lw.all()).select(bw.all()).select(m.all());
    // The user's columns are added one at a time so that the password field stays out of the rows
    // handed to the report.
    for (const data::Col& c : u.all())
        if (c.field != users.us_paswoord.index)
            q.select(c);
    // printOrder() closes the cursor by this name, so the two must stay the same.
    return q.run(QStringLiteral("bestelling"));
}

// --- the print form ---

OrderPrintForm::OrderPrintForm() : PrintForm(QStringLiteral("prtbst"))
{
    setCaption(QStringLiteral("Afdrukken bestelling"));
    rapport = QStringLiteral("bestel");
    bestandscode = QStringLiteral("BST");
    allowemail = true;
    directcloseparameter = true;
    documentName = QStringLiteral("bestelbon");
}

std::unique_ptr<ui::Binding> OrderPrintForm::bind(const ui::FieldRef& field)
{
    const auto& f = printFields();
    if (field.table != &f)
        return PrintForm::bind(field);
    if (field.index == f.datum.index)
        return std::make_unique<ui::FunctionBinding>([this] { return Value(printDate); },
                                                     [this](const Value& v) { printDate = v.date(); }, &field.def());
    if (field.index == f.nr.index)
        return std::make_unique<ui::FunctionBinding>([this] { return Value(number); },
                                                     [this](const Value& v) { number = v.text(); }, &field.def());
    // What remains of the form's own fields is the mode; a further field in PrintFields needs its
    // own test above this line.
    return std::make_unique<ui::FunctionBinding>(
        [this] { return Value(Decimal(mode)); },
        [this](const Value& v) { mode = static_cast<int>(v.number().toInt()); }, &field.def());
}

ui::layout::Node OrderPrintForm::selections()
{
    const auto& f = printFields();
    auto key = framework::keyBox(f_bshpx.bh_nr, f_bshpx.bhnr, session(), number);
    key.zeroFill(8).lookup(QStringLiteral("serbst")).dataForm(QStringLiteral("bestel"));
    return Form {
        {"Datum afdruk", ui::date(f.datum).name(QStringLiteral("datum")).editWhen(ui::EditWhen::Always)},
        {"Nr bestelling", ui::ControlSpec(key).name(QStringLiteral("nr"))},
        {"",
         ui::optionGroup(
             f.mode,
             {{QStringLiteral("Afdruk één bestelling"), Value(Decimal(1))},
              {QStringLiteral("Afdruk van alle goedgekeurde, niet afgedrukte bestellingen"), Value(Decimal(2))}},
             true)
             .name(QStringLiteral("mode"))
             .editWhen(ui::EditWhen::Always)},
    };
}

// Parameter 0 is the order number and a true parameter 2 selects print-all, which is how the
// approval form opens this one. The members are filled before the controls load, since the
// bindings read their values from them.
bool OrderPrintForm::init()
{
    number = text::trim(parameter(0).text());
    printDate = clock::today();
    mode = parameter(2).logical() ? 2 : 1;
    printheader = static_cast<bool>(session::msys()[session::ms.ms_hdbes]);
    const bool shown = PrintForm::init();
    for (const auto& c : controls())
        c->load();
    return shown;
}

bool OrderPrintForm::ok()
{
    if (!writebuffer())
        return false;
    std::vector<QString> orders;
    // The numbers are collected before anything is printed, because printOrder() sets the mark
    // that this selection tests and moves through the order headers itself.
    if (mode == 2) {
        auto& all = routines::detail::ownArea(session(), f_bshpx);
        all.setOrder(f_bshpx.bhnr);
        all.clearFilter();
        const auto unprinted
            = [](const data::Record& r) { return r[f_bshpx.bh_gekeurd] && text::trim(r[f_bshpx.bh_afdruk]).isEmpty(); };
        for (const data::Record& r : all.visibleRows(unprinted))
            orders.push_back(text::trim(r[f_bshpx.bh_nr]));
    } else {
        // A single order is not tested for the print mark, so one that was printed before can be
        // printed again.
        orders.push_back(text::trim(number));
    }
    // The close option is held off while the orders run and put back afterwards, so that closing
    // is decided once, after the last order.
    const bool closeAfter = sluiten;
    sluiten = false;
    bool printed = false;
    // printOrder() stands first on purpose: with the operands swapped, the first success would
    // short-circuit the rest. With three orders of which only the second prints, the result goes
    // false, true, true.
    for (const QString& order : orders)
        printed = printOrder(order) || printed;
    sluiten = closeAfter;
    if (printed && closeAfter)
        requestClose();
    return printed;
}

bool OrderPrintForm::printOrder(const QString& order)
{
    auto& headers = routines::detail::ownArea(session(), f_bshpx);
    const auto header = routines::detail::findRow(headers, f_bshpx.bhnr, order);
    if (!header)
        return false;
    // Approval is required for printer and mail only; other outputs go on with an unapproved
    // order.
    const bool toSupplier = output_type == printing::PrinterOutput || output_type == printing::MailOutput;
    if (!(*header)[f_bshpx.bh_gekeurd] && toSupplier) {
        ui::showMessage(QStringLiteral("bestelling nr %1 werd nog niet goedgekeurd, ze kan nog niet worden afgedrukt !")
                            .arg(order));
        return false;
    }
    // The date is written before the rows are queried, so that the report can show it. This
    // happens for every output that gets past the checks above.
    routines::detail::writeCurrent(headers, [&] { headers.set(f_bshpx.bh_dat, printDate); });
    oemail.lev = text::trim((*header)[f_bshpx.bh_lev]);
    const QString language = text::trim((*header)[f_bshpx.bh_taal]).toUpper();
    // Assigns the form's member; in routines::detail the name still finds the namespace, as a
    // lookup before :: ignores variables. The language is captured by value because the function
    // outlives this call.
    routines = [language](const QString& name, std::span<const Value> args) -> std::optional<Value> {
        // Kt(Dutch, French, English, German): the text in the order's language, Dutch when it has none.
        if (name.toLower() == u"kt" && !args.empty()) {
            // Language D gives position 3. When only two texts were passed, that lies past the
            // end, t stays empty and the first text is returned.
            const size_t at = language == u"F" ? 1 : language == u"E" ? 2 : language == u"D" ? 3 : 0;
            const QString t = at < args.size() ? args[at].text() : QString();
            return Value(t.isEmpty() ? args[0].text() : t);
        }
        return std::nullopt;
    };
    documentName = QStringLiteral("bestelbon_") + order;
    // The session takes over the cursor, and the reference is valid until the close below. Closing
    // after each order frees the name for the next one.
    data::Cursor& rows = session().addCursor(orderPrintRows(session(), order));
    // The row count covers the joined rows, so an order without lines still counts 1.
    values.insert(QStringLiteral("LastRec"), Value(Decimal(rows.rowCount())));
    rows.goTop();
    // A successful run to another output also returns true but leaves the mark blank, so the order
    // stays in the print-all selection.
    const bool made = printRun(rows);
    session().close(QStringLiteral("bestelling"));
    // Only an order that reached the printer is no longer open for the open-orders print.
    if (made && output_type == printing::PrinterOutput && headers.goTo(header->recno()))
        routines::detail::writeCurrent(headers, [&] { headers.set(f_bshpx.bh_afdruk, QStringLiteral("*")); });
    return made;
}

// --- approval ---

ApprovalForm::ApprovalForm() : Dialog(QStringLiteral("bstkeur"))
{
    setCaption(QStringLiteral("Goedkeuren bestelling"));
    session_ = std::make_unique<data::DataSession>(session::app().databasePtr());
    build(Column {
        Widget([this](QWidget* p) {
            grid_ = new ui::Grid(p);
            grid_->setObjectName(QStringLiteral("bestellingen"));
            grid_->rowsHint = 14;
            return grid_;
        }),
        Row {
            Stretch(),
            ui::button(QStringLiteral("Ok"), [this] { requestClose(); }).name(QStringLiteral("ok")),
            ui::button(QStringLiteral("Afdrukken"),
                       [] {
                           // An empty number and a true third parameter start the print form in
                           // mode 2.
                           ui::FormRegistry::instance().open(QStringLiteral("prtbst"),
                                                             {Value(QString()), Value(), Value(true)});
                       })
                .name(QStringLiteral("afdrukken")),
        },
    });
}

ApprovalForm::~ApprovalForm()
{
    // The grid goes first, while the session that owns its rows still exists; members are
    // destroyed only after this body. Deleting a child widget also removes it from its parent, so
    // Qt does not delete it again.
    delete grid_;
}

bool ApprovalForm::init()
{
    orders_ = &session_->open(f_bshpx, QStringLiteral("vwbstkeur"));
    orders_->setOrder(f_bshpx.bhnr);
    // The orders that did not go to the printer yet.
    orders_->setFilter(
        data::Filter::predicate([](const data::Record& r) { return text::trim(r[f_bshpx.bh_afdruk]).isEmpty(); }));
    orders_->goTop();
    // Only the approval tick can be edited; the other columns are there to recognise the order.
    grid_->setSource(*orders_,
                     {ui::GridColumn::of(f_bshpx.bh_nr).withCaption(QStringLiteral("Nr")),
                      ui::GridColumn::of(f_bshpx.bh_datc).withCaption(QStringLiteral("Datum")),
                      ui::GridColumn::of(f_bshpx.bh_levnaam).withCaption(QStringLiteral("Leverancier")).withWidth(30),
                      ui::GridColumn::of(f_bshpx.bh_opmaak).withCaption(QStringLiteral("Opmaak")),
                      ui::GridColumn::of(f_bshpx.bh_gekeurd).withCaption(QStringLiteral("OK")).edit()});
    fitColumns(*grid_);
    grid_->setFocus();
    return true;
}

} // namespace orv::purchasing
