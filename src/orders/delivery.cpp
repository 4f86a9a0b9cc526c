/*
 * Turns the quantities entered for a customer's orders into one delivery note and brings those
 * orders up to date. openOrders() supplies the orders to choose from. deliver() then locks and
 * rereads the affected orders, checks that their conditions agree, draws a note number and writes
 * note and orders in one transaction. The locks are held until after the commit, so the amounts
 * are computed from orders that stay reserved meanwhile. A refusal returns a message before the
 * transaction starts.
 */
#include "orders/delivery.h"

#include "documents/kinds.h"
#include "documents/store.h"
#include "orders/rules.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "routines/numbering.h"
#include "routines/scoped.h"
#include "schema/customers.h"
#include "schema/orders.h"
#include "schema/sales.h"

#include <memory>

namespace orv::orders {

using data::Record;
using namespace orv::schema;

// Walks the customer index from the first match and stops at the first order of another customer.
// Orders already booked off are left out, and a blank customer gives an empty list.
std::vector<Record> openOrders(data::DataSession& session, const QString& customer)
{
    std::vector<Record> out;
    if (text::trim(customer).isEmpty())
        return out;
    routines::PrivateArea orders(session, f_ordpx);
    orders->setOrder(f_ordpx.klant.index);
    const QString key = text::trim(customer);
    for (orders->seek(key, false); !orders->eof() && text::trim(orders->current()[f_ordpx.or_klt]) == key;
         orders->skip())
        if (!orders->current()[f_ordpx.or_afboek])
            out.push_back(orders->current());
    return out;
}

// A quantity of 5 goes on the note, and so does -3 when the order is closed with it. A quantity of
// 0 never does: with close set it merely cancels the balance.
bool deliversOnNote(const Delivery& d)
{
    return d.quantity.sign() > 0 || (d.close && !d.quantity.isZero());
}

QString differingCondition(const std::vector<Record>& orders)
{
    if (orders.empty())
        return {};
    const struct {
        const data::TextField* field;
        const char* message;
    } conditions[] = {
        {&f_ordpx.or_munt, "Muntcodes van de orders zijn niet gelijk."},
        {&f_ordpx.or_bvw, "Betalingsvoorwaarden van de orders zijn niet gelijk."},
        {&f_ordpx.or_btw, "BTW-codes van de orders zijn niet gelijk."},
        {&f_ordpx.or_lvw, "Leveringsvoorwaarden van de orders zijn niet gelijk."},
        {&f_ordpx.or_levad, "Leveringsadressen van de orders zijn niet gelijk."},
        {&f_ordpx.or_agent, "Agentcodes van de orders zijn niet gelijk."},
        {&f_ordpx.or_eigendom, "Eigendomsclausules van de orders zijn niet gelijk"},
    };
    // Comparing with the first order is enough, since orders equal to it are equal to each other.
    // The first difference decides the message; an empty list or a single order gives none.
    const Record& first = orders.front();
    for (std::size_t i = 1; i < orders.size(); ++i)
        for (const auto& c : conditions)
            if (text::trim(orders[i][*c.field]) != text::trim(first[*c.field]))
                return QString::fromUtf8(c.message);
    return {};
}

namespace {

// Used for the section record and for the section field of the note's lines, which have to agree.
const QString standardSection = QStringLiteral("000020");

// The orders of the delivery, each locked and read again.
struct Held {
    Delivery entry;
    qint64 recno = 0;
    Record order;
    // Keeps the lock for as long as this entry exists; moving the entry into the vector moves the
    // lock along.
    std::unique_ptr<HeldLock> lock;
};

} // namespace

// The result has done set only after the commit; until then a return carries a message instead.
DeliveryOutcome deliver(data::DataSession& session, const QString& customer, const std::vector<Delivery>& entries)
{
    DeliveryOutcome out;
    routines::PrivateArea orders(session, f_ordpx);
    orders->setOrder(f_ordpx.code.index);

    // Every order that OK changes, locked and read again: typed values meet the orders as they are now.
    std::vector<Held> held;
    for (const Delivery& e : entries) {
        // An entry without a deliverable quantity and without close changes nothing, so its order
        // is not locked.
        if (!deliversOnNote(e) && !e.close)
            continue;
        // An order this workstation edits meanwhile (its order form, while the customer form delivers) is held
        // as much as one another workstation edits: its save would write the delivery over.
        if (!orders->seek(text::trim(e.order), true) || orders->isLocked() || !orders->tryLock()) {
            // One order that is missing or held elsewhere stops the whole delivery. The orders
            // locked so far are let go with the vector.
            out.message = lockedText;
            return out;
        }
        Held h;
        h.entry = e;
        h.recno = orders->recno();
        h.lock = std::make_unique<HeldLock>(session, f_ordpx, h.recno);
        h.order = orders->current();
        // The order may have changed since the list was shown. One that has been deleted, booked
        // off or moved to another customer is refused like a locked one.
        if (h.order.deleted() || h.order[f_ordpx.or_afboek]
            || text::trim(h.order[f_ordpx.or_klt]) != text::trim(customer)) {
            out.message = lockedText;
            return out;
        }
        held.push_back(std::move(h));
    }

    // Orders whose balance is merely cancelled do not appear on the note, so their conditions may
    // differ.
    std::vector<Record> delivered;
    for (const Held& h : held)
        if (deliversOnNote(h.entry))
            delivered.push_back(h.order);
    out.message = differingCondition(delivered);
    if (!out.message.isEmpty())
        return out;

    routines::PrivateArea customers(session, klpx);
    customers->setOrder(klpx.code.index);
    const QString language
        = customers->seek(text::trim(customer), true) ? text::trim(customers->current()[klpx.kl_t]) : QString();

    // Drawn before the transaction: the draw waits for the series while another workstation holds it.
    QString number;
    // Without deliverable orders no number is drawn. The empty number later means that no note
    // header is written.
    if (!delivered.empty()) {
        routines::PrivateArea notes(session, f_hlpx);
        notes->setOrder(f_hlpx.code.index);
        const bool showing = session.showDeleted();
        // Deleted notes are made visible during the search, so that their numbers are not given
        // out again. The loop draws until no note has the number, then the earlier setting is
        // restored.
        session.setShowDeleted(true);
        do {
            number = routines::NullLead(QString::number(routines::NieuwNummer(session, QStringLiteral("LVB"))), 8);
        } while (notes->seek(number, true));
        session.setShowDeleted(showing);
    }

    data::Transaction tx(session.database());
    // The note's lines name no article: they book nothing.
    documents::Ledger ledger(session, documents::deliveryNoteLines(), documents::Booking::never);
    documents::LineStore lines(ledger);
    routines::PrivateArea products(session, f_kbpx);
    products->setOrder(f_kbpx.code.index);
    Record header(f_hlpx);
    QString productList;
    QString orderList;
    int det = 20;
    const auto line = [&](const Record& o, const QString& text) {
        Record d(f_dlpx);
        d.set(f_dlpx.dl_nrl, number);
        d.set(f_dlpx.dl_rub, standardSection);
        d.set(f_dlpx.dl_det, lineCode(det));
        d.set(f_dlpx.dl_keyboard, o[f_ordpx.or_keyboard]);
        d.set(f_dlpx.dl_order, o[f_ordpx.or_cod]);
        d.set(f_dlpx.dl_imp, o[f_ordpx.or_imp]);
        d.set(f_dlpx.dl_btw, o[f_ordpx.or_btw]);
        d.set(f_dlpx.dl_oms, text);
        det += 20;
        return d;
    };

    for (Held& h : held) {
        Record& o = h.order;
        const Delivery& e = h.entry;
        if (deliversOnNote(e)) {
            // True for the first order on the note alone, because both lists get at least a
            // semicolon afterwards. The shared conditions may come from this order since they were
            // compared earlier; reference and transport were not compared and are simply those of
            // the first order.
            if (productList.isEmpty() && orderList.isEmpty()) {
                routines::CleanDoc(session, QStringLiteral("L"), number);
                header.set(f_hlpx.hl_nrl, number);
                header.set(f_hlpx.hl_klt, o[f_ordpx.or_klt]);
                header.set(f_hlpx.hl_naam, o[f_ordpx.or_klnaam]);
                header.set(f_hlpx.hl_klnaam, o[f_ordpx.or_klnaam]);
                header.set(f_hlpx.hl_dat, clock::today());
                header.set(f_hlpx.hl_ref, o[f_ordpx.or_ref]);
                header.set(f_hlpx.hl_mnt, o[f_ordpx.or_munt]);
                header.set(f_hlpx.hl_bvw, o[f_ordpx.or_bvw]);
                header.set(f_hlpx.hl_lvw, o[f_ordpx.or_lvw]);
                header.set(f_hlpx.hl_agent, o[f_ordpx.or_agent]);
                header.set(f_hlpx.hl_imp, o[f_ordpx.or_imp]);
                header.set(f_hlpx.hl_stimp, o[f_ordpx.or_imp]);
                header.set(f_hlpx.hl_stbtw, o[f_ordpx.or_btw]);
                header.set(f_hlpx.hl_transp, o[f_ordpx.or_transp]);
                header.set(f_hlpx.hl_eigendom, o[f_ordpx.or_eigendom]);
                header.set(f_hlpx.hl_levad, o[f_ordpx.or_levad]);
                header.set(f_hlpx.hl_taal, language);
                header.set(f_hlpx.hl_oms,
                           QStringLiteral("LEVERINGSBON VAN ORDER ") + withoutLeadingZeros(o[f_ordpx.or_cod]));
                header.set(f_hlpx.hl_detail, true);
                Record r(f_rlpx);
                r.set(f_rlpx.rl_lnr, number);
                r.set(f_rlpx.rl_rnr, standardSection);
                r.set(f_rlpx.rl_oms, QStringLiteral("STANDAARD RUBRIEK"));
                r.set(f_rlpx.rl_afdpr, true);
                r.set(f_rlpx.rl_afddet, true);
                r.set(f_rlpx.rl_afdhf, false);
                routines::PrivateArea sections(session, f_rlpx);
                sections->appendRecord(r);
            }
            // Stays blank when the product is not found; the lines are then still written, without
            // its descriptions.
            Record product(f_kbpx);
            if (products->seek(o[f_ordpx.or_keyboard], true))
                product = products->current();
            productList += text::trim(o[f_ordpx.or_keyboard]) + QLatin1Char(';');
            orderList += text::trim(o[f_ordpx.or_cod]) + QLatin1Char(';');

            lines.insert(line(o,
                              text::trim(noteText(language, QStringLiteral("ORDNR"))).toUpper() + QStringLiteral(" : ")
                                  + text::trim(o[f_ordpx.or_cod]) + QStringLiteral(" / ")
                                  + text::trim(noteText(language, QStringLiteral("_QUELLMAR.ORDER KLANT : "))).toUpper()
                                  + text::trim(o[f_ordpx.or_ref])));
            lines.insert(line(o,
                              noteText(language, QStringLiteral("KLOMS")) + QStringLiteral(" : ")
                                  + text::trim(product[f_kbpx.kb_kltoms])));
            // Start-up costs are charged when asked for, priced above zero and not yet invoiced.
            // Setting the flag on the order keeps a later delivery from charging them again.
            if (e.startUp && o[f_ordpx.or_opstart].sign() > 0 && !o[f_ordpx.or_opstfak]) {
                Record d = line(o, noteText(language, QStringLiteral("STK")).toUpper());
                d.set(f_dlpx.dl_vkp, o[f_ordpx.or_opstart]);
                d.set(f_dlpx.dl_aant, Decimal(1));
                d.set(f_dlpx.dl_artype, o[f_ordpx.or_artypeopstart]);
                lines.insert(d);
                o.set(f_ordpx.or_opstfak, true);
            }
            const QString reference = noteText(language, QStringLiteral("KBREF")) + QStringLiteral(" : ")
                + text::trim(product[f_kbpx.kb_swtoms]) + QLatin1Char('/') + text::trim(o[f_ordpx.or_keyboard]);
            // A tooling order gets a bare reference line and then a line with quantity 1 and the
            // tooling price. Other orders put unit price and delivered quantity on the reference
            // line itself. Parcels and weight are written once in both cases.
            const bool tooling = text::trim(o[f_ordpx.or_type]) == QLatin1StringView("T");
            if (tooling) {
                Record d = line(o, reference);
                d.set(f_dlpx.dl_artype, o[f_ordpx.or_artypetool]);
                lines.insert(d);
                Record t = line(o, QStringLiteral("Tooling"));
                t.set(f_dlpx.dl_vkp, o[f_ordpx.or_tooling]);
                t.set(f_dlpx.dl_aant, Decimal(1));
                t.set(f_dlpx.dl_collis, e.parcels);
                t.set(f_dlpx.dl_gewicht, e.weight);
                t.set(f_dlpx.dl_artype, o[f_ordpx.or_artypetool]);
                lines.insert(t);
            } else {
                Record d = line(o, reference);
                d.set(f_dlpx.dl_vkp, o[f_ordpx.or_ehp]);
                d.set(f_dlpx.dl_aant, e.quantity);
                d.set(f_dlpx.dl_collis, e.parcels);
                d.set(f_dlpx.dl_gewicht, e.weight);
                d.set(f_dlpx.dl_artype, o[f_ordpx.or_artypeprod]);
                lines.insert(d);
            }
            // An empty line closes the order's block and takes a line code like the others.
            Record empty = line(o, QString());
            empty.set(f_dlpx.dl_artype, o[f_ordpx.or_artypeprod]);
            lines.insert(empty);

            if (tooling)
                o.set(f_ordpx.or_toolfak, true);
            // With 100 ordered, 60 delivered and a balance of 40, a delivery of 25 leaves a
            // balance of 15 and 85 delivered, and the order stays open. Closing it sets the
            // balance to 0 at once.
            o.set(f_ordpx.or_saldo, e.close ? Decimal(0) : o[f_ordpx.or_saldo] - e.quantity);
            o.set(f_ordpx.or_geleverd, o[f_ordpx.or_geleverd] + e.quantity);
            o.set(f_ordpx.or_insaldo, true);
            // Compares after the delivered total was raised, so this delivery counts: 60 plus 40
            // reaches the 100 ordered and books the order off.
            if (e.close || compare(o[f_ordpx.or_geleverd], o[f_ordpx.or_besteld]) >= 0)
                o.set(f_ordpx.or_afboek, true);
        } else {
            // "X" without a quantity cancels the balance: nothing goes onto the note.
            o.set(f_ordpx.or_afboek, true);
            o.set(f_ordpx.or_saldo, Decimal(0));
        }
        // Clears the amounts entered for this delivery, for cancelled orders too, so that the next
        // one starts empty.
        o.set(f_ordpx.or_nulev, Decimal(0));
        o.set(f_ordpx.or_colis, Decimal(0));
        o.set(f_ordpx.or_gewicht, Decimal(0));
        o.set(f_ordpx.or_temp, false);
        // The area stands on the last order locked, so it has to return to this record before
        // writing.
        if (orders->goTo(h.recno))
            orders->gather(o);
    }
    // The header is written last because its product and order lists are complete only after the
    // loop.
    if (!number.isEmpty()) {
        header.set(f_hlpx.hl_keyboard, productList);
        header.set(f_hlpx.hl_bonnr, orderList);
        routines::PrivateArea notes(session, f_hlpx);
        notes->appendRecord(header);
    }
    // Orders and note become final together. The locks go afterwards, when the function returns
    // and the held orders are destroyed.
    tx.commit();
    out.done = true;
    out.note = number;
    return out;
}

} // namespace orv::orders
