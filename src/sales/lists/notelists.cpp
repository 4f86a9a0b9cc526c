/*
 * Builds the two delivery-note queries and the two print forms that run them. OpenNotesPrint asks
 * for one customer, passes it to openNotesOfCustomer and prints the cursor it gets. NoteListPrint
 * offers three pages of selections and four sort orders, turns the chosen numbers into
 * NoteSelection and NoteOrder and passes them to selectedNotes. Both forms call writebuffer first,
 * stop when it returns false, and hand the cursor to the session before printing starts.
 */
#include "sales/lists/notelists.h"

#include "framework/descriptionbox.h"
#include "framework/keyinput.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "schema/customers.h"
#include "schema/orders.h"
#include "schema/sales.h"
#include "session/app.h"

namespace orv::sales {

using data::Query;
using framework::keyBox;
using namespace orv::schema;
using namespace ui::layout;

std::unique_ptr<data::Cursor> openNotesOfCustomer(data::Database& db, const QString& customer)
{
    Query q(db);
    auto h = q.from(f_hlpx);
    // Joined from the left so that a note without lines is still listed: it gives one row with no
    // line values, while a note with three lines gives three rows that repeat the note and the
    // customer.
    auto l
        = q.leftJoin(f_dlpx, h.col(f_hlpx.hl_nrl) == Query::TableRef(&f_dlpx, QStringLiteral("l")).col(f_dlpx.dl_nrl),
                     QStringLiteral("l"));
    // The customer must be found: a note of a customer no longer in the table is not listed.
    auto k = q.join(klpx, h.col(f_hlpx.hl_klt) == Query::TableRef(&klpx, QStringLiteral("k")).col(klpx.kl_cod),
                    QStringLiteral("k"));
    data::Cond where = h.col(f_hlpx.hl_gelev) == Value(false);
    // Spaces alone count as empty and so select every customer.
    if (!text::trim(customer).isEmpty())
        where = where && k.col(klpx.kl_cod) == Value(text::trim(customer));
    // Two customers can share a name, so the code follows it to keep their notes apart; the note
    // number then keeps the lines of one note together.
    q.where(where)
        .orderBy(k.col(klpx.kl_nam))
        .orderBy(k.col(klpx.kl_cod))
        .orderBy(h.col(f_hlpx.hl_nrl))
        .orderBy(l.col(f_dlpx.dl_rub))
        .orderBy(l.col(f_dlpx.dl_det));
    q.select(h.all()).select(l.all()).select(k.all());
    return q.run(QStringLiteral("csOpVzn"));
}

std::unique_ptr<data::Cursor> selectedNotes(data::Database& db, NoteSelection by, const QString& value, NoteOrder order)
{
    // Only trailing spaces go: a leading space stays part of the text sought in the order and
    // product lists. The customer branch trims both ends itself.
    const QString wanted = text::trimRight(value);
    Query q(db);
    auto h = q.from(f_hlpx);
    // Unlike in openNotesOfCustomer, a note whose customer is no longer in the table stays in the
    // list, without customer fields.
    auto k = q.leftJoin(klpx, h.col(f_hlpx.hl_klt) == Query::TableRef(&klpx, QStringLiteral("k")).col(klpx.kl_cod),
                        QStringLiteral("k"));
    switch (by) {
    case NoteSelection::Order:
    case NoteSelection::Product: {
        // A part of the note's list of orders or products; the value stays a value, never a pattern.
        const QString field = by == NoteSelection::Order ? f_hlpx.hl_bonnr.name() : f_hlpx.hl_keyboard.name();
        // Every string contains the empty text, so without the test on wanted an empty box would
        // list all notes. With wanted "123" a field holding "00000123" matches. The lambda holds
        // copies, so it does not lean on this function's locals.
        q.where([wanted, field](const data::Record& r) {
            return !wanted.isEmpty() && r.value(field).text().contains(wanted);
        });
        break;
    }
    case NoteSelection::Customer:
        // The whole code must match, and the condition also stands for an empty value, which here
        // does not mean every customer.
        q.where(h.col(f_hlpx.hl_klt) == Value(text::trim(value)));
        break;
    }
    switch (order) {
    case NoteOrder::Order:
        q.orderBy(h.col(f_hlpx.hl_bonnr));
        break;
    case NoteOrder::Product:
        q.orderBy(h.col(f_hlpx.hl_keyboard));
        break;
    case NoteOrder::Date:
        q.orderBy(h.col(f_hlpx.hl_dat));
        break;
    case NoteOrder::Customer:
        q.orderBy(h.col(f_hlpx.hl_klt));
        break;
    }
    // Notes equal in the chosen field, such as those of one date, follow each other by note
    // number.
    q.orderBy(h.col(f_hlpx.hl_nrl));
    q.select(h.all()).select(k.all());
    return q.run(QStringLiteral("sqlLevering"));
}

// ---------------------------------------------------------------- prtopvzn

OpenNotesPrint::OpenNotesPrint() : PrintForm(QStringLiteral("prtopvzn"))
{
    setCaption(QStringLiteral("Lijst openstaande verzendnotas"));
    rapport = QStringLiteral("opvzn");
}

bool OpenNotesPrint::init()
{
    // Taken from the first parameter before the base's init runs, so that the customer is already
    // in place there.
    pv_klt = text::trim(parameter(0).text());
    return PrintForm::init();
}

ui::layout::Node OpenNotesPrint::selections()
{
    return Form {{"Klantcode",
                  keyBox(klpx.kl_cod, klpx.code, session(), pv_klt)
                      .zeroFill(6)
                      .lookup(QStringLiteral("serklt"))
                      .with([](framework::KeyInput& k) { k.upperCase = true; })
                      .name(QStringLiteral("pv_klt"))}};
}

bool OpenNotesPrint::ok()
{
    if (!writebuffer())
        return false;
    auto rows = openNotesOfCustomer(session().database(), pv_klt);
    data::Cursor& cursor = session().addCursor(std::move(rows));
    // The result is kept so that the cursor can be closed before returning, whether or not the run
    // printed.
    const bool printed = printRun(cursor);
    session().close(cursor.alias());
    return printed;
}

// ---------------------------------------------------------------- prtlvbop

NoteListPrint::NoteListPrint() : ListPrintForm(QStringLiteral("prtlvbop"))
{
    rapport = QStringLiteral("oplvb");
    auto upper = [](framework::KeyInput& k) { k.upperCase = true; };
    Node byOrder = Form {{"Ordernr",
                          keyBox(f_ordpx.or_cod, f_ordpx.code, session(), order)
                              .zeroFill(8)
                              .lookup(QStringLiteral("serord"))
                              .dataForm(QStringLiteral("order"))
                              .with(upper)
                              .name(QStringLiteral("order"))}};
    Node byProduct = Form {{"Keyboard",
                            Row {keyBox(f_kbpx.kb_cod, f_kbpx.code, session(), keyboard)
                                     .mask(f_kbpx.codeMask)
                                     .lookup(QStringLiteral("serkb"))
                                     .dataForm(QStringLiteral("eindfab"))
                                     .describe(QStringLiteral("kb_swtoms"), QStringLiteral("kb_swtoms"))
                                     .with(upper)
                                     .name(QStringLiteral("keyboard")),
                                 framework::description(f_kbpx.kb_swtoms).name(QStringLiteral("kb_swtoms"))}}};
    Node byCustomer = Form {{"Klant",
                             Row {keyBox(klpx.kl_cod, klpx.code, session(), klant)
                                      .zeroFill(6)
                                      .lookup(QStringLiteral("serklt"))
                                      .dataForm(QStringLiteral("klanten"))
                                      .describe(QStringLiteral("kl_nam"), QStringLiteral("kl_nam"))
                                      .with(upper)
                                      .name(QStringLiteral("klant")),
                                  framework::description(klpx.kl_nam).name(QStringLiteral("kl_nam"))}}};
    // Each list type has its page of selections under the base's heading "Selecties".
    listTypes = {{QStringLiteral("Selectie op order"), Column {byOrder, Stretch()}},
                 {QStringLiteral("Selectie op keyboard"), Column {byProduct, Stretch()}},
                 {QStringLiteral("Selectie op klant"), Column {byCustomer, Stretch()}}};
    // The place in this list, counted from 1, is the value of NoteOrder: "Klantcode" is 1 and
    // "Datum" is 4. The pages of listTypes follow NoteSelection in the same way, so a moved or
    // added entry also needs the enum and the bounds in ok() changed.
    sortOrders
        = {QStringLiteral("Klantcode"), QStringLiteral("Order"), QStringLiteral("Keyboard"), QStringLiteral("Datum")};
}

bool NoteListPrint::init()
{
    if (!ListPrintForm::init())
        return false;
    setCaption(QStringLiteral("Lijst openstaande verzendnota's"));
    return true;
}

bool NoteListPrint::ok()
{
    if (!writebuffer())
        return false;
    // A number outside the pages goes to the nearest one: 0 selects by order, 7 by customer.
    const auto by = static_cast<NoteSelection>(std::clamp(lijst, 1, 3));
    const QString value = by == NoteSelection::Order ? order : by == NoteSelection::Product ? keyboard : klant;
    // Unlike the page, a sort number out of range is not moved to the nearest: both 0 and 5 give
    // the order by customer.
    const auto sort = volgorde >= 1 && volgorde <= 4 ? static_cast<NoteOrder>(volgorde) : NoteOrder::Customer;
    // listRun gets no cursor as an argument, so the selection has to be in the session before it
    // starts.
    session().addCursor(selectedNotes(session().database(), by, value, sort));
    return listRun();
}

} // namespace orv::sales
