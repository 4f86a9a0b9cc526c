/*
 * Sets up and runs the four counter and warehouse prints. CounterPrint keeps the typed choices in
 * sel with their defaults; each derived form names its report, shows its selections and, in ok,
 * writes back the controls where it has any, adds its rows to the session, prints them and closes
 * them again. The print's result is kept in a variable, since the rows must stay open until
 * printRun is done.
 */
#include "stock/prints.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/layout.h"
#include "schema/counter.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "stock/fields.h"
#include "stock/inventory.h"
#include "stock/invoicing.h"
#include "stock/tickets.h"

namespace orv::stock {

using namespace ui::layout;
using namespace orv::schema;

namespace {

const ScreenFields& f = screenFields();

// The inventories by date and time, each shown as its date " om " its time, storing its link.
std::vector<ui::RowSource::Item> inventoryItems()
{
    data::Query q(session::app().database());
    auto h = q.from(f_ivhpx);
    q.orderBy(h.col(f_ivhpx.ivh_dat)).orderBy(h.col(f_ivhpx.ivh_tijd));
    auto rows = q.run(QStringLiteral("_inventarissen"));
    std::vector<ui::RowSource::Item> items;
    for (const data::Record& r : rows->rows())
        items.push_back({r[f_ivhpx.ivh_dat].toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" om ")
                             + text::trim(r[f_ivhpx.ivh_tijd]),
                         Value(text::trim(r[f_ivhpx.ivh_link]))});
    return items;
}

} // namespace

CounterPrint::CounterPrint(QString name) : PrintForm(std::move(name)), sel(screenFields())
{
    // The defaults are set for all four prints, though each shows just some of them: the period
    // and the inventory date are today, and order 1 is by article.
    sel.set(f.vandat, clock::today());
    sel.set(f.totdat, clock::today());
    sel.set(f.invdat, clock::today());
    sel.set(f.volgorde, Decimal(1));
}

std::unique_ptr<ui::Binding> CounterPrint::bind(const ui::FieldRef& field)
{
    // The screen fields are bound to sel; what belongs to another table is left to PrintForm.
    if (field.table == &screenFields())
        return bindTo(sel, field);
    return PrintForm::bind(field);
}

// ---------------------------------------------------------------- prttick

TicketPrint::TicketPrint() : CounterPrint(QStringLiteral("prttick"))
{
    setCaption(QStringLiteral("Kassaticket"));
    rapport = QStringLiteral("ticket");
    bestandscode = QStringLiteral("KAS");
}

bool TicketPrint::init()
{
    // The ticket number comes from the caller, as the cash register passes it after a save; this
    // form shows no selection for it.
    sel_ticket = text::trim(parameter(0).text());
    return CounterPrint::init();
}

bool TicketPrint::ok()
{
    // The standard currency's name, beside the total in it.
    values.insert(QStringLiteral("munt"), Value(text::trim(session::msys()[session::ms.ms_muntafk])));
    // The report gets both the name and the code of the standard currency; they must be in values
    // before printRun.
    values.insert(QStringLiteral("muntcode"), Value(text::trim(session::msys()[session::ms.ms_munt])));
    data::Cursor& rows = session().addCursor(ticketPrintRows(session().database(), sel_ticket));
    rows.goTop();
    const bool printed = printRun(rows);
    // The cursor belongs to the session, so it is closed by its alias and rows must not be used
    // after this.
    session().close(rows.alias());
    return printed;
}

// ---------------------------------------------------------------- prtkas

CashReportPrint::CashReportPrint(QString name) : CounterPrint(std::move(name))
{
    setCaption(QStringLiteral("Afdruk kassaverslag"));
    rapport = QStringLiteral("kasversl");
}

ui::layout::Node CashReportPrint::selections()
{
    return Form {
        {"Vanaf datum", always(ui::date(f.vandat).name(QStringLiteral("vandat")))},
        {"Tot datum", always(ui::date(f.totdat).name(QStringLiteral("totdat")))},
        {"", always(ui::check(f.kassa, QStringLiteral("Enkel voor deze kassa")).name(QStringLiteral("kassa")))},
    };
}

bool CashReportPrint::ok()
{
    if (!writebuffer())
        return false;
    // An empty name goes with an unticked box; with the box ticked it is the name that the cash
    // register stores in its tickets.
    const QString only = sel[f.kassa] ? thisRegister() : QString();
    data::Cursor& rows = session().addCursor(cashReportRows(session().database(), sel[f.vandat], sel[f.totdat], only));
    const bool printed = printRun(rows);
    session().close(rows.alias());
    return printed;
}

// ---------------------------------------------------------------- prtkfak

CashInvoiceList::CashInvoiceList() : CashReportPrint(QStringLiteral("prtkfak"))
{
    // The base constructor has already set the cash report's caption and report; these replace
    // them, while the selections are inherited as they are.
    setCaption(QStringLiteral("Afdruk lijst kontant betaalde facturen"));
    rapport = QStringLiteral("konfact");
}

bool CashInvoiceList::ok()
{
    // Must come before sel is read, or the last typed date could be missed.
    if (!writebuffer())
        return false;
    // The documents of this register carry its whole workstation name or the name cut to a ticket's width.
    const QString only
        = sel[f.kassa] ? text::trim(session::app().workstation.section(QLatin1Char('#'), 0, 0)) : QString();
    // The name passed is the part of the workstation before the first '#', trimmed: "BALIE # jan"
    // gives "BALIE". Without a '#' it is the whole text.
    data::Cursor& rows = session().addCursor(cashInvoiceRows(session().database(), sel[f.vandat], sel[f.totdat], only));
    const bool printed = printRun(rows);
    session().close(rows.alias());
    return printed;
}

// ---------------------------------------------------------------- prtinv

InventoryPrint::InventoryPrint() : CounterPrint(QStringLiteral("prtinv"))
{
    setCaption(QStringLiteral("Afdruk inventaris"));
    rapport = QStringLiteral("invent");
}

bool InventoryPrint::init()
{
    // Preselects the inventory whose link the caller passed; it is set before the base init runs.
    sel.set(f.inventaris, text::trim(parameter(0).text()));
    return CounterPrint::init();
}

ui::layout::Node InventoryPrint::selections()
{
    return Form {
        {"Inventaris",
         always(ui::combo(f.inventaris, ui::RowSource::array(inventoryItems)).name(QStringLiteral("inventaris")))},
        {"Volgorde",
         always(ui::optionGroup(f.volgorde,
                                {{QStringLiteral("Artikel"), Value(Decimal(1))},
                                 {QStringLiteral("Omschrijving"), Value(Decimal(2))}})
                    .name(QStringLiteral("volgorde")))},
        {"Afdrukdatum", always(ui::date(f.invdat).name(QStringLiteral("invdat")))},
    };
}

bool InventoryPrint::ok()
{
    if (!writebuffer())
        return false;
    // The print date is only handed to the report; it takes no part in choosing the rows.
    values.insert(QStringLiteral("sel_invdat"), Value(sel[f.invdat]));
    // Value 2 is "Omschrijving" in the option group; any other value leaves the order by article.
    const bool byDescription = Decimal(sel[f.volgorde]) == Decimal(2);
    // Here the rows come as a stream added as an area, not as a cursor; it is closed by alias in
    // the same way.
    data::Area& rows = session().addArea(inventoryPrintStream(session().database(), sel[f.inventaris], byDescription));
    const bool printed = printRun(rows);
    session().close(rows.alias());
    return printed;
}

} // namespace orv::stock
