/*
 * Turns the choices made in three print dialogs into a cursor of rows and a set of values for a
 * report layout. The constructors set up the pages or the document fields, init() fills defaults
 * before the base class starts, and ok() or afdruk() fetches the rows. These go into the session
 * as a named cursor, put on its first row before the print. The list dialogs run the print and
 * close that cursor by name; the range dialog prepares one document per call.
 */
#include "production/orderprints.h"

#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "orders/choices.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/session.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"
#include "production/followup.h"
#include "production/orderlists.h"
#include "production/productionsheet.h"
#include "production/rules.h"
#include "routines/numbering.h"
#include "schema/customers.h"
#include "schema/orders.h"

namespace orv::production {

using namespace ui::layout;
using namespace orv::schema;

namespace {

const OrderListChoices& c = orderListChoices();

void upper(framework::KeyInput& k)
{
    k.upperCase = true;
}

// A week or a year: a number without thousands separators.
ui::ControlSpec plain(ui::FieldRef field)
{
    return ui::number(field).editWhen(ui::EditWhen::Always).configure([](ui::Control& box) {
        if (auto* b = dynamic_cast<ui::TextBox*>(&box))
            b->thousands = false;
    });
}

} // namespace

// ---------------------------------------------------------------- prtordls

OrderListPrint::OrderListPrint()
    : ListPrintForm(QStringLiteral("prtordls")), choices(orderListChoices()), followChoices(defaultFollowUpChoices())
{
    bestandscode = QStringLiteral("LST");
    // The lists open on their own defaults every time.
    rememberChoices = false;
    // The position is what counts: ok() casts the chosen number to OrderSort, so the second text
    // must stay the order number (OrderSort::Order = 2).
    sortOrders = {QStringLiteral("Week-out"), QStringLiteral("Ordernr"), QStringLiteral("Keyboard")};

    // One choice serves every list that reads it; each page shows its own boxes of it, named by the page.
    const auto always = [](ui::ControlSpec s) { return s.editWhen(ui::EditWhen::Always); };
    // Each page binds the same two fields and only the box names differ, "week4" and "jaar4" on
    // page 4. A week typed on one page is the week of the others too.
    const auto planning = [](int page) {
        return Labeled("Tot planningsweek",
                       Row {plain(c.week).name(QStringLiteral("week%1").arg(page)),
                            plain(c.jaar).name(QStringLiteral("jaar%1").arg(page))});
    };
    const auto tick = [always](const data::BoolField& field, int page) {
        return Labeled("", always(ui::check(field, field.def().caption)).name(field.name() + QString::number(page)));
    };
    // The key box finds its description box by name, so both get the same string, "kb_swtoms1" on
    // page 1.
    const auto product = [this](int page) {
        const QString describe = QStringLiteral("kb_swtoms%1").arg(page);
        return Labeled("Keyboard",
                       Row {framework::keyBox(f_kbpx.kb_cod, f_kbpx.code, session(), keyboard)
                                .mask(f_kbpx.codeMask)
                                .lookup(QStringLiteral("serkb"))
                                .dataForm(QStringLiteral("eindfab"))
                                .describe(describe, QStringLiteral("kb_swtoms"))
                                .with(upper)
                                .name(QStringLiteral("keyboard%1").arg(page)),
                            framework::description(f_kbpx.kb_swtoms).name(describe)});
    };
    const auto customer = [this](int page) {
        const QString describe = QStringLiteral("kl_nam%1").arg(page);
        return Labeled("KlantNummer",
                       Row {framework::keyBox(klpx.kl_cod, klpx.code, session(), klantnr)
                                .zeroFill(6)
                                .lookup(QStringLiteral("serklt"))
                                .filterForm(QStringLiteral("filtklant"))
                                .dataForm(QStringLiteral("klanten"))
                                .describe(describe, QStringLiteral("kl_nam"))
                                .with(upper)
                                .name(QStringLiteral("klantnr%1").arg(page)),
                            framework::description(klpx.kl_nam).name(describe)});
    };
    // Lists 1, 5 and 7 share their page.
    const auto full = [&](int page) {
        return Column {
            Form {planning(page), tick(c.sel_prijzen, page), tick(c.tooling, page), tick(c.uitlev, page), product(page),
                  customer(page), tick(c.bellevt, page)},
            Stretch {},
        };
    };
    // This page has no boxes for product, customer or delivered orders, yet ok() passes those
    // choices for this list as well: what page 1 was given, or the default of init(), still goes
    // along.
    const Node planningPage = Column {
        Form {planning(2), tick(c.tooling, 2), tick(c.bellevt, 2)},
        Stretch {},
    };
    const Node customerPage = Column {
        Form {tick(c.sel_prijzen, 3), planning(3), tick(c.tooling, 3)},
        Stretch {},
    };
    const Node purchasePage = Column {
        Form {planning(4), tick(c.tooling, 4)},
        Stretch {},
    };
    const Node callOffPage = Column {
        Form {{"Order",
               Row {framework::keyBox(f_ordpx.or_cod, f_ordpx.code, session(), order2)
                        .zeroFill(8)
                        .lookup(QStringLiteral("serord"))
                        .dataForm(QStringLiteral("order"))
                        .describe(QStringLiteral("or_klnaam9"), QStringLiteral("or_klnaam"))
                        .with(upper)
                        .name(QStringLiteral("order9")),
                    framework::description(f_ordpx.or_klnaam).name(QStringLiteral("or_klnaam9"))}}},
        Stretch {},
    };
    // The entries follow the numbering of OrderList, counted from 1, since ok() casts the chosen
    // position to it. An entry put in between would shift the later ones: followUpPage must stay
    // eighth to match OrderList::Components.
    listTypes = {
        {QStringLiteral("Orderlijst"), full(1)},
        {QStringLiteral("Planningslijst"), planningPage},
        {QStringLiteral("Oderlijst per klant"), customerPage},
        {QStringLiteral("Bestelnrs orders"), purchasePage},
        {QStringLiteral("Uitgebreide orderlijst"), full(5)},
        {QStringLiteral("Te bestellen componenten"), Column {Stretch {}}},
        {QStringLiteral("Lijst controle OVRA orders"), full(7)},
        {QStringLiteral("Ordercomponenten detail"), followUpPage(*this, followOrder)},
        {QStringLiteral("Afroepgegevens"), callOffPage},
    };
}

// Week 55 lies past the last week of a year, so until the clerk narrows it the limit takes in the
// whole current year.
bool OrderListPrint::init()
{
    order2 = text::trim(parameter(0).text());
    choices.set(c.week, Decimal(55));
    choices.set(c.jaar, Decimal(clock::today().year()));
    choices.set(c.sel_prijzen, false);
    choices.set(c.uitlev, true);
    if (!ListPrintForm::init())
        return false;
    setCaption(QStringLiteral("Afdrukken oderlijst"));
    return true;
}

// A field is recognised by the address of its table definition, so the two choice functions must
// keep returning the same object. The match decides which record the box reads and writes; other
// fields go to the base class.
std::unique_ptr<ui::Binding> OrderListPrint::bind(const ui::FieldRef& field)
{
    if (field.table == &orderListChoices())
        return orders::bindChoice(choices, field);
    if (field.table == &followUpChoices())
        return orders::bindChoice(followChoices, field);
    return ListPrintForm::bind(field);
}

bool OrderListPrint::ok()
{
    if (!writebuffer())
        return false;
    // Positions out of range are pulled to the nearest list before the cast: 0 becomes list 1 and
    // 12 becomes list 9.
    const auto list = static_cast<OrderList>(std::clamp(lijst, 1, int(OrderList::CallOffs)));
    // The follow-up of the components has a print of its own.
    if (list == OrderList::Components) {
        const bool printed = printFollowUp(*this, followChoices, followOrder, clock::today());
        // The count has to be read before the area is closed. When there is no such area the list
        // does not count as empty, and the dialog stays open.
        data::Area* rows = session().find(QStringLiteral("sqlOrder"));
        const bool empty = rows && rows->count() == 0;
        session().close(QStringLiteral("sqlOrder"));
        if (empty)
            requestClose();
        return printed;
    }
    const auto sort = static_cast<OrderSort>(std::clamp(volgorde, 1, 3));
    OrderListSelection s;
    s.week = static_cast<int>(Decimal(choices[c.week]).toInt());
    s.year = static_cast<int>(Decimal(choices[c.jaar]).toInt());
    s.tooling = choices[c.tooling];
    s.undelivered = choices[c.uitlev];
    s.product = text::throughMask(QString::fromLatin1(schema::FKbpx::codeMask), keyboard);
    s.customer = text::trim(klantnr);
    s.promisedPassed = choices[c.bellevt];
    s.order = order2;

    std::unique_ptr<data::Cursor> rows;
    const QDate today = clock::today();
    // Lists 1, 2, 5 and 7 have no case of their own: they share one query and differ in the layout
    // set below.
    switch (list) {
    case OrderList::PerCustomer:
        rows = ordersPerCustomer(session(), s, sort);
        break;
    case OrderList::PurchaseNumbers:
        rows = purchaseNumbers(session(), s, sort);
        break;
    case OrderList::ToOrder:
        rows = componentsToOrder(session(), sort);
        break;
    case OrderList::CallOffs: {
        auto found = callOffs(session(), order2);
        // No value means a blank or unknown order, not a list without rows. No cursor has been
        // added to the session yet, so the dialog can simply stay open.
        if (!found) {
            ui::showMessage(invalidOrderText, ui::MessageType::Information);
            return false;
        }
        rows = std::move(*found);
        break;
    }
    default:
        rows = plannedOrders(session(), s, sort, today);
        break;
    }
    rapport = orderListLayout(list);
    values.insert(QStringLiteral("sel_prijzen"), Value(bool(choices[c.sel_prijzen])));
    values.insert(QStringLiteral("sel_week"), Value(s.week));
    values.insert(QStringLiteral("sel_jaar"), Value(s.year));
    // Count before the move: addCursor takes the cursor over, and rows is null afterwards.
    const bool empty = rows->rowCount() == 0;
    session().addCursor(std::move(rows)).goTop();
    const bool printed = listRun();
    session().close(QStringLiteral("sqlOrder"));
    // An empty list has shown why; the dialog closes after it as after a print.
    if (empty)
        requestClose();
    return printed;
}

// ---------------------------------------------------------------- prtprod2

ProductionSheetPrint::ProductionSheetPrint() : DocRangePrintForm(QStringLiteral("prtprod2"))
{
    rapport = QStringLiteral("prodbon");
    documents = &f_ordpx;
    doccode = f_ordpx.or_cod.name();
    docdat = f_ordpx.or_dat.name();
    docklant = f_ordpx.or_klnaam.name();
    tablekey = f_ordpx.code.name();
    opzform = QStringLiteral("serord");
    dataform = QStringLiteral("order");
}

bool ProductionSheetPrint::afdruk(const QString& number)
{
    auto sheet = productionSheet(session(), number);
    if (!sheet)
        return false;
    // Values first, while the sheet is still whole: the next line moves its rows out of it.
    values = sheetValues(*sheet);
    session().addCursor(std::move(sheet->rows)).goTop();
    return true;
}

// ---------------------------------------------------------------- prtprod

OlderSheetPrint::OlderSheetPrint() : ListPrintForm(QStringLiteral("prtprod"))
{
    rapport = QStringLiteral("prodbon");
    // Makes the box for one end of the range. The value comes by reference from a member of the
    // form, and the description box below must carry the same name plus "oms", as in "vanorder"
    // and "vanorderoms".
    const auto orderKey = [this](QString& value, const char* name) {
        return framework::keyBox(f_ordpx.or_cod, f_ordpx.code, session(), value)
            .zeroFill(8)
            .required()
            .lookup(QStringLiteral("serord"))
            .dataForm(QStringLiteral("order"))
            .describe(QString::fromLatin1(name) + QStringLiteral("oms"), QStringLiteral("or_klnaam"))
            .with(upper)
            .name(QString::fromLatin1(name));
    };
    listTypes = {{QStringLiteral("Productieblad"),
                  Column {
                      Form {{"Van Order",
                             Row {orderKey(vanorder, "vanorder"),
                                  framework::description(f_ordpx.or_klnaam).name(QStringLiteral("vanorderoms"))}},
                            {"Tot Order",
                             Row {orderKey(totorder, "totorder"),
                                  framework::description(f_ordpx.or_klnaam).name(QStringLiteral("totorderoms"))}}},
                      Stretch {},
                  }}};
}

// An order passed on opening fills both ends, so the range starts as that one order; a blank one
// leaves both empty.
bool OlderSheetPrint::init()
{
    const QString order = text::trim(parameter(0).text());
    if (!order.isEmpty())
        vanorder = totorder = routines::NullLead(order, 8);
    if (!ListPrintForm::init())
        return false;
    setCaption(QStringLiteral("Productieblad"));
    return true;
}

bool OlderSheetPrint::ok()
{
    if (!writebuffer())
        return false;
    // toLongLong gives 0 for text that is no number, and the loop then makes no round. An empty
    // end means the single order at the start; an end below the start prints nothing.
    const qint64 from = text::trim(vanorder).toLongLong();
    const qint64 to = text::trim(totorder).isEmpty() ? from : text::trim(totorder).toLongLong();
    bool printedAny = false;
    bool all = true;
    // Gaps in the range are passed over: 120 to 123 without a sheet for 121 makes three prints.
    for (qint64 nr = from; nr <= to && from > 0; ++nr) {
        auto sheet = productionSheet(session(), routines::NullLead(QString::number(nr), 8), false);
        if (!sheet)
            continue;
        values = sheetValues(*sheet);
        session().addCursor(std::move(sheet->rows)).goTop();
        // listRun stands before the && so that it runs for each sheet; the other way round, one
        // failed sheet would keep the later ones from printing.
        all = listRun(true) && all;
        printedAny = true;
        session().close(QStringLiteral("curorder"));
    }
    // With nothing printed the dialog stays open for another range. Otherwise it closes, and the
    // return value tells whether a sheet failed.
    if (!printedAny) {
        ui::showMessage(QStringLiteral("Niets af te drukken"), ui::MessageType::Information);
        return false;
    }
    requestClose();
    return all;
}

} // namespace orv::production
