/*
 * Moves older customer orders into delivery notes and invoices and back, purges the delivered ones
 * and gathers the rows of a pick note. takeOver() adds orders to an existing document and marks
 * their headers deleted, which giveBack() reverses when that document is undone. convert() makes a
 * new document of what is to be delivered now and leaves the remainder in the order, for
 * purgeDelivered() to clear once nothing is left. Both ways into a document lock the order, build
 * the lines in memory, lock the articles and then write lines and stock movements in one
 * transaction.
 */
#include "quotes/oldorders.h"

#include "documents/store.h"
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "quotes/rows.h"
#include "routines/numbering.h"
#include "routines/scoped.h"
#include "routines/stock.h"
#include "sales/booking.h"
#include "sales/lines.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/quotes.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/messages.h"
#include "session/sysvar.h"

#include <algorithm>
#include <array>

namespace orv::quotes {

using data::Query;
using data::Record;
using data::WorkArea;
using namespace schema;

namespace {

const QString standardSection = QStringLiteral("000020");
const QString lockedText = QStringLiteral("Record wordt gewijzigd door een andere gebruiker !");
const QString goneText = QStringLiteral("Dit record werd reeds door een andere gebruiker geschrapt");

// Zeros fill the code to six positions, so 40 becomes 000040 and codes sort as text in the order
// of their numbers.
QString code(int n)
{
    return routines::NullLead(QString::number(n), 6);
}

// For texts the user reads: 00001234 becomes 1234. The last character stays, so 0000 becomes 0.
QString withoutLeadingZeros(const QString& number)
{
    QString n = text::trim(number);
    while (n.size() > 1 && n.startsWith(u'0'))
        n.remove(0, 1);
    return n;
}

// The lines of an order as they are stored (record order), whatever their section.
std::vector<Record> orderLines(data::DataSession& session, const QString& order)
{
    Query q(session.database());
    auto l = q.from(f_dopx);
    q.where(l.col(f_dopx.do_nr) == Value(text::trim(order)));
    return storedRows(q, l, f_dopx);
}

routines::StockSettings stockSettings()
{
    routines::StockSettings s;
    s.updvoor = session::sysvar()[session::sv.updvoor];
    s.user = session::app().user;
    return s;
}

// The order's header under a lock of this session; the area stands on it. Refused with the message shown
// when it is gone or another workstation holds it.
class HeaderLock {
public:
    // A refusal leaves held() false, so callers test it before they use header() or area().
    HeaderLock(data::DataSession& session, const QString& order) : area_(session, f_hopx)
    {
        area_->setOrder(f_hopx.code.index);
        if (!area_->seek(text::trim(order), true) || area_->current().deleted()) {
            session::Dsp_Message(goneText, 2);
            return;
        }
        if (!area_->tryLock()) {
            session::Dsp_Message(lockedText, 2);
            return;
        }
        locked_ = true;
        // Another workstation may have changed or deleted the order between the seek and the lock,
        // so the row is read again now that it is held.
        area_->refresh();
        if (area_->current().deleted()) {
            session::Dsp_Message(goneText, 2);
            release();
        }
    }
    ~HeaderLock() { release(); }
    HeaderLock(const HeaderLock&) = delete;
    HeaderLock& operator=(const HeaderLock&) = delete;
    [[nodiscard]] bool held() const { return locked_; }
    [[nodiscard]] Record header() const { return area_->current(); }
    [[nodiscard]] WorkArea& area() const { return *area_; }
    void release()
    {
        if (locked_)
            area_->unlock();
        locked_ = false;
    }

private:
    routines::PrivateArea area_;
    bool locked_ = false;
};

// The lines of the document an older order goes into, and the fields that keep the order line a document
// line came from; the invoice lines keep no back order.
struct OrderLinks {
    // Two triples can point at the order line. takeOver() fills the order fields for both kinds of
    // document and the from fields on a note; convert() fills just the from fields. giveBack()
    // goes by orderNumber, so it passes over lines made by convert().
    const documents::LineFields& lines;
    data::TextField margin;
    data::TextField fromNumber, fromSection, fromLine;
    data::TextField orderNumber, orderSection, orderLine;
    data::NumField backOrder;
};

const OrderLinks& linksOf(bool invoice)
{
    static const OrderLinks invoiceLinks {sales::invoiceLines(), f_dfpx.df_mc,       f_dfpx.df_bonnr,
                                          f_dfpx.df_bonrub,      f_dfpx.df_bondet,   f_dfpx.df_ordernr,
                                          f_dfpx.df_orderrub,    f_dfpx.df_orderdet, {}};
    static const OrderLinks noteLinks {sales::deliveryLines(), f_dlpx.dl_mc,       f_dlpx.dl_bonnr,
                                       f_dlpx.dl_bonrub,       f_dlpx.dl_bondet,   f_dlpx.dl_ordernr,
                                       f_dlpx.dl_orderrub,     f_dlpx.dl_orderdet, f_dlpx.dl_backorder};
    return invoice ? invoiceLinks : noteLinks;
}

sales::BookedDocument booked(const TargetDocument& t)
{
    // The customer comes before the project here, the reverse of TargetDocument.
    return {t.kind, t.number, t.customer, t.project};
}

// The ledger of the document's lines, booking as its form books them.
documents::Ledger ledgerOf(data::DataSession& session, const TargetDocument& t, const routines::Ask& ask)
{
    // The terms are taken from the target as it stands now. convert() calls this before it has a
    // number and supplies one later through terms.number.
    documents::Ledger ledger(session, sales::linesOf(t.kind), documents::Booking::onEveryChange);
    sales::setBookingTerms(ledger.terms, booked(t));
    ledger.terms.ask = ask;
    return ledger;
}

// The highest line code of the document's section.
int highestLine(const documents::LineStore& store, const TargetDocument& t, const QString& section)
{
    const documents::LineFields& f = store.ledger().fields();
    // Stays zero for a section without lines, so that the first code takeOver() gives out is
    // 000020.
    int highest = 0;
    for (const Record& l : store.lines(t.kind, t.number))
        if (documents::textOf(l, f.section) == section)
            highest = std::max(highest, documents::textOf(l, f.code).toInt());
    return highest;
}

// A line of the document in the standard section, its key set.
Record documentLine(const documents::LineStore& store, const TargetDocument& t, const QString& det)
{
    const documents::LineFields& f = store.ledger().fields();
    Record d = store.blank(t.kind, t.number);
    d.set(f.section, standardSection);
    d.set(f.code, det);
    return d;
}

// The order line's article, text, quantities and prices on the document line.
void copyOrderLine(Record& d, const Record& o, const OrderLinks& to)
{
    // Quantity and pieces are left to the callers, which differ: takeOver() copies the ordered
    // figures, convert() puts in what goes out now. weightLine carries do_hoev along, which tells
    // which of the two counts.
    const documents::LineFields& f = to.lines;
    d.set(f.group, o[f_dopx.do_grc]);
    d.set(f.article, o[f_dopx.do_art]);
    d.set(f.description, o[f_dopx.do_oms]);
    d.set(f.unit, o[f_dopx.do_vke]);
    d.set(f.salePrice, o[f_dopx.do_vkp]);
    d.set(f.discount, o[f_dopx.do_kort]);
    d.set(f.vat, o[f_dopx.do_btw]);
    d.set(f.account, o[f_dopx.do_imp]);
    d.set(to.margin, o[f_dopx.do_mc]);
    d.set(f.commission, o[f_dopx.do_kom]);
    d.set(f.weightLine, o[f_dopx.do_hoev]);
}

// What the order still reserved of the goods that left with its lines goes out of the customers' orders
// (a credit note takes the goods back and leaves the reservation as it is). The articles' locks are held.
void releaseReservation(data::DataSession& session, const TargetDocument& t, const Record& o, const Decimal& cancelled)
{
    const QString article = text::trim(o[f_dopx.do_art]);
    if (article.isEmpty() || cancelled.isZero() || t.kind == QLatin1String("K"))
        return;
    routines::StockMovement m;
    // The stock key is the group padded to 3 positions with the article behind it, so group AB and
    // article 100 give "AB 100".
    m.article = text::padRight(o[f_dopx.do_grc], 3) + article;
    m.quantity = cancelled;
    m.type = QStringLiteral("KO");
    m.document = t.number;
    m.project = t.project;
    m.customer = t.customer;
    // Thrown instead of returned, so that the caller's transaction is undone as a whole and no
    // line remains without its stock movement.
    if (!routines::UpdVrr(session, m, stockSettings()))
        throw Error(ErrorKind::Locked, QStringLiteral("Artikel %1 in gebruik").arg(article));
}

} // namespace

// A line with do_hoev set is counted in pieces, another in do_aant. With do_aant 12.5 and do_stuks
// 4 the first kind orders 4 and the second 12.5.
Decimal orderedCount(const Record& orderLine)
{
    return orderLine[f_dopx.do_hoev] ? orderLine[f_dopx.do_stuks] : orderLine[f_dopx.do_aant];
}

OlderOrders::OlderOrders(data::DataSession& session) : session_(session) { }

// Announces a write of takeOver(), convert() or purgeDelivered() by a step name such as lijn or
// voorraad. An exception from beforeWrite takes the same way out as a failing write.
void OlderOrders::write(const QString& step) const
{
    if (beforeWrite)
        beforeWrite(step);
}

// All four values must be equal, because the lines will join a document with one customer,
// currency, fiscal rate and agent in its header.
std::vector<OlderOrder> OlderOrders::openOrders(const QString& customer, const QString& currency,
                                                const Decimal& fiscalRate, const QString& agent) const
{
    Query q(session_.database());
    auto h = q.from(f_hopx);
    q.where(h.col(f_hopx.ho_klt) == Value(text::trim(customer)) && h.col(f_hopx.ho_mnt) == Value(text::trim(currency))
            && h.col(f_hopx.ho_fiskbtw) == Value(fiscalRate) && h.col(f_hopx.ho_agent) == Value(text::trim(agent)))
        .orderBy(h.col(f_hopx.ho_nr));
    std::vector<OlderOrder> out;
    for (const Record& r : storedRows(q, h, f_hopx))
        out.push_back({text::trim(r[f_hopx.ho_nr]), r[f_hopx.ho_dat], text::trimRight(r[f_hopx.ho_ref])});
    return out;
}

// Each order has its own header lock, ledger and transaction, so one that is refused is skipped
// and the others still go over. The result lists just the orders that were written.
QStringList OlderOrders::takeOver(const TargetDocument& target, const QStringList& orders)
{
    QStringList taken;
    data::Database& db = session_.database();
    const OrderLinks& links = linksOf(target.invoice());
    const documents::LineFields& f = links.lines;
    for (const QString& order : orders) {
        HeaderLock lock(session_, order);
        if (!lock.held())
            continue;
        const Record header = lock.header();
        documents::Ledger ledger = ledgerOf(session_, target, ask);
        documents::LineStore store(ledger);
        // Read again for each order, so that a second one continues after the lines of the first.
        // With 000060 as highest code, the blank line gets 000080, the heading 000100 and the
        // reference, if there is one, 000120.
        int next = highestLine(store, target, standardSection) + 20;
        std::vector<Record> lines;
        std::vector<Record> from; // the order line of each line, none for a text line
        // Keeps lines and from at equal length. The empty record beside a text line shows, when
        // the lines are written, that there is no reservation to release.
        const auto textLine = [&](const QString& text) {
            Record d = documentLine(store, target, code(next));
            next += 20;
            d.set(f.description, text);
            lines.push_back(d);
            from.emplace_back();
        };
        textLine(QString());
        textLine(QStringLiteral("KLANTENORDER : ") + withoutLeadingZeros(header[f_hopx.ho_nr]));
        if (!text::trim(header[f_hopx.ho_ref]).isEmpty())
            textLine(QStringLiteral("Uw Referentie : ") + text::trimRight(header[f_hopx.ho_ref]));
        for (const Record& o : orderLines(session_, header[f_hopx.ho_nr])) {
            const Decimal delivered = o[f_dopx.do_gelev];
            // A line on which nothing was delivered goes along whatever it orders, so a line that
            // holds only text and counts zero is kept.
            if (!delivered.isZero() && !(orderedCount(o) > delivered))
                continue;
            Record d = documentLine(store, target, code(next));
            next += 20;
            copyOrderLine(d, o, links);
            d.set(f.quantity, o[f_dopx.do_aant]);
            d.set(f.pieces, o[f_dopx.do_stuks]);
            if (!target.invoice()) {
                d.set(links.fromNumber, o[f_dopx.do_nr]);
                d.set(links.fromSection, o[f_dopx.do_rnr]);
                d.set(links.fromLine, o[f_dopx.do_det]);
            }
            d.set(links.orderNumber, o[f_dopx.do_nr]);
            d.set(links.orderSection, o[f_dopx.do_rnr]);
            d.set(links.orderLine, o[f_dopx.do_det]);
            lines.push_back(d);
            from.push_back(o);
        }
        // The articles are locked before the transaction, as their bookings lock them: an article that another
        // workstation holds leaves the order as it is, and nothing of it is written.
        try {
            // Declared before the transaction, so that on leaving the block the transaction ends
            // first and the articles come free after it.
            const auto locks = ledger.lockArticlesOf(lines);
            data::Transaction tx(db);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                write(QStringLiteral("lijn"));
                store.insert(lines[i]);
                if (from[i].isValid()) {
                    write(QStringLiteral("voorraad"));
                    releaseReservation(session_, target, from[i], orderedCount(from[i]));
                }
            }
            write(QStringLiteral("order"));
            // Only the header is marked. The order lines stay as they are, so giveBack() has to
            // take the mark away and reserve the goods again, but restores no lines.
            db.setDeleted(f_hopx, lock.area().recno(), true);
            tx.commit();
        } catch (const Error& e) {
            // The transaction was already undone when the exception left the block. The header
            // lock goes at the end of this pass, and the loop moves on to the next order.
            session::Dsp_Message(QStringLiteral("Order %1 werd niet overgenomen: %2")
                                     .arg(withoutLeadingZeros(header[f_hopx.ho_nr]), e.message()),
                                 2);
            continue;
        }
        taken << text::trim(header[f_hopx.ho_nr]);
    }
    return taken;
}

void OlderOrders::giveBack(const std::vector<Record>& documentLines)
{
    // The lines may come from an invoice or from a note; the table a record belongs to tells which
    // set of fields to read.
    const auto linksOfLine = [](const Record& l) -> const OrderLinks& { return linksOf(l.table() == &f_dfpx); };
    // The articles are locked first, as their bookings lock them; one given up moves nothing back.
    QStringList articles;
    for (const Record& l : documentLines) {
        const OrderLinks& links = linksOfLine(l);
        if (!documents::textOf(l, links.orderNumber).isEmpty())
            articles << documents::articleKey(l, links.lines);
    }
    articles.removeAll(QString());
    articles.removeDuplicates();
    // Taken for all lines together and before the first write: if an article is refused, the
    // exception leaves the order headers deleted as they were.
    const auto locks = routines::lockArticles(session_, articles, ask);
    if (!locks)
        throw Error(ErrorKind::Locked, QStringLiteral("Artikel in gebruik: de orders werden niet teruggezet"));

    QStringList orders;
    routines::PrivateArea headers(session_, f_hopx);
    headers->setOrder(f_hopx.code.index);
    const bool showing = session_.showDeleted();
    // The headers looked for carry the deletion mark, so the session must show such rows for
    // seek() to find them. Restore puts the setting back on every way out, exceptions included.
    session_.setShowDeleted(true);
    const struct Restore {
        data::DataSession& s;
        bool showing;
        ~Restore() { s.setShowDeleted(showing); }
    } restore {session_, showing};
    data::Database& db = session_.database();
    // One transaction covers all the orders, unlike in takeOver(), so they come back together or
    // not at all.
    data::Transaction tx(db);
    for (const Record& l : documentLines) {
        const OrderLinks& links = linksOfLine(l);
        const documents::LineFields& f = links.lines;
        const QString order = documents::textOf(l, links.orderNumber);
        if (order.isEmpty())
            continue;
        if (!orders.contains(order)) {
            orders << order;
            if (headers->seek(order, true) && headers->current().deleted())
                db.setDeleted(f_hopx, headers->recno(), false);
        }
        const QString article = documents::articleKey(l, f);
        if (article.isEmpty())
            continue;
        // The order reserves its goods again, as many as it ordered.
        routines::StockMovement m;
        m.article = article;
        m.quantity = documents::numberOf(l, documents::flagOf(l, f.weightLine) ? f.pieces : f.quantity);
        m.type = QStringLiteral("O");
        m.customer = text::trim(headers->current()[f_hopx.ho_klt]);
        if (!routines::UpdVrr(session_, m, stockSettings()))
            throw Error(ErrorKind::Locked, QStringLiteral("Artikel %1 in gebruik").arg(text::trim(article)));
    }
    tx.commit();
}

// Makes a new document and returns its number. Without a yes, a header lock, a line to deliver or
// a lock on the articles the result is empty and no document is made. An exception during the
// writing is passed on after the rollback and the return of the number.
std::optional<QString> OlderOrders::convert(const QString& order, bool invoice)
{
    const QString question = invoice ? QStringLiteral("Wenst u zeken een factuur aan te maken uit dit order ?")
                                     : QStringLiteral("Wenst u zeken een leveringsbon aan te maken uit dit order ?");
    if (!routines::answeredYes(ask, question))
        return std::nullopt;
    HeaderLock lock(session_, order);
    if (!lock.held())
        return std::nullopt;
    const Record h = lock.header();
    std::vector<Record> orderRows;
    // Read while the header is locked. do_nulev holds what goes out this time, so lines at zero
    // wait for a later document.
    for (const Record& o : orderLines(session_, h[f_hopx.ho_nr]))
        if (o[f_dopx.do_nulev] > Decimal())
            orderRows.push_back(o);
    if (orderRows.empty()) {
        session::Dsp_Message(QStringLiteral("Geen lijnen gevonden om te factureren !!"), 2);
        return std::nullopt;
    }

    // The document's lines, each with what the order line delivers now; the number follows.
    TargetDocument target {invoice ? QStringLiteral("F") : QStringLiteral("L"), QString(), text::trim(h[f_hopx.ho_pj]),
                           text::trim(h[f_hopx.ho_klt])};
    const OrderLinks& links = linksOf(invoice);
    const documents::LineFields& f = links.lines;
    documents::Ledger ledger = ledgerOf(session_, target, ask);
    documents::LineStore store(ledger);
    std::vector<Record> lines;
    // The document is new, so the codes run 000020, 000040 and on. lines[i] and orderRows[i]
    // belong together until the end, so neither list may be sorted or filtered alone.
    int next = 20;
    for (const Record& o : orderRows) {
        const Decimal now = o[f_dopx.do_nulev];
        Record d = documentLine(store, target, code(next));
        next += 20;
        copyOrderLine(d, o, links);
        d.set(f.printDetail, o[f_dopx.do_afddet]);
        d.set(links.fromNumber, o[f_dopx.do_nr]);
        d.set(links.fromSection, o[f_dopx.do_rnr]);
        d.set(links.fromLine, o[f_dopx.do_det]);
        // do_nulev counts pieces on a do_hoev line, whose do_aant goes along in full; on other
        // lines it is the quantity itself.
        if (o[f_dopx.do_hoev]) {
            d.set(f.quantity, o[f_dopx.do_aant]);
            d.set(f.pieces, now);
        } else {
            d.set(f.quantity, now);
        }
        // What stays to be delivered, held at zero: 10 ordered and 4 now gives 6, 10 ordered and
        // 12 now gives 0.
        documents::put(d, links.backOrder, std::max(orderedCount(o) - now, Decimal()));
        lines.push_back(d);
    }
    // The articles are locked before the number is drawn and the transaction begins: an article another
    // workstation holds makes no document.
    std::vector<data::WorkArea::RowLock> locks;
    try {
        locks = ledger.lockArticlesOf(lines);
    } catch (const Error& e) {
        session::Dsp_Message(
            QStringLiteral("Order %1 werd niet omgezet: %2").arg(withoutLeadingZeros(h[f_hopx.ho_nr]), e.message()), 2);
        return std::nullopt;
    }

    // A number no document holds, drawn before the transaction so that the series is not held meanwhile.
    const QString series = invoice ? QStringLiteral("FAK") : QStringLiteral("LVB");
    const documents::HeaderFields& hf = invoice ? sales::invoiceHeader() : sales::deliveryHeader();
    const data::TableDef& headers = *hf.table;
    QString number;
    {
        routines::PrivateArea existing(session_, headers);
        existing->setOrder(invoice ? f_hfpx.code.index : f_hlpx.code.index);
        const bool showing = session_.showDeleted();
        // Numbers of deleted documents must be found too, or one could be given out twice. An
        // invoice is sought with its kind in front, as F00000123, a note as 00000123.
        session_.setShowDeleted(true);
        do {
            number = routines::NullLead(QString::number(routines::NieuwNummer(session_, series)), 8);
        } while (existing->seek((invoice ? QStringLiteral("F") : QString()) + number, true));
        session_.setShowDeleted(showing);
    }
    target.number = number;
    // The ledger and the lines were made while the number was still empty, so both receive it now,
    // before the first insert.
    ledger.terms.number = [number] { return number; };
    for (Record& d : lines)
        d.set(f.number, number);
    const QString when = QDate(h[f_hopx.ho_dat]).isValid() ? QDate(h[f_hopx.ho_dat]).toString(u"dd/MM/yy") : QString();
    data::Database& db = session_.database();
    data::Transaction tx(db);
    try {
        const QString title
            = (invoice ? QStringLiteral("FACTUUR VAN BESTELLING ") : QStringLiteral("LEVERINGSBON VAN BESTELLING "))
            + withoutLeadingZeros(h[f_hopx.ho_nr]) + QStringLiteral(" VAN ") + when;
        Record head(headers);
        // The order's header fields that the document takes over: order, invoice, note.
        const std::array<int, 3> same[] = {
            {f_hopx.ho_klt.index, f_hfpx.hf_klt.index, f_hlpx.hl_klt.index},
            {f_hopx.ho_bvw.index, f_hfpx.hf_bvw.index, f_hlpx.hl_bvw.index},
            {f_hopx.ho_ref.index, f_hfpx.hf_ref.index, f_hlpx.hl_ref.index},
            {f_hopx.ho_mnt.index, f_hfpx.hf_mnt.index, f_hlpx.hl_mnt.index},
            {f_hopx.ho_omr.index, f_hfpx.hf_omr.index, f_hlpx.hl_omr.index},
            {f_hopx.ho_naam.index, f_hfpx.hf_naam.index, f_hlpx.hl_naam.index},
            {f_hopx.ho_lvw.index, f_hfpx.hf_lvw.index, f_hlpx.hl_lvw.index},
            {f_hopx.ho_kkon.index, f_hfpx.hf_kkon.index, f_hlpx.hl_kkon.index},
            {f_hopx.ho_agent.index, f_hfpx.hf_agent.index, f_hlpx.hl_agent.index},
            {f_hopx.ho_agcom.index, f_hfpx.hf_agcom.index, f_hlpx.hl_agcom.index},
            {f_hopx.ho_taal.index, f_hfpx.hf_taal.index, f_hlpx.hl_taal.index},
            {f_hopx.ho_bh.index, f_hfpx.hf_bh.index, f_hlpx.hl_bh.index},
            {f_hopx.ho_stbtw.index, f_hfpx.hf_stbtw.index, f_hlpx.hl_stbtw.index},
            {f_hopx.ho_stimp.index, f_hfpx.hf_stimp.index, f_hlpx.hl_stimp.index},
            {f_hopx.ho_stkom.index, f_hfpx.hf_stkom.index, f_hlpx.hl_stkom.index},
            {f_hopx.ho_fisk.index, f_hfpx.hf_fisk.index, f_hlpx.hl_fisk.index},
            {f_hopx.ho_fiskbtw.index, f_hfpx.hf_fiskbtw.index, f_hlpx.hl_fiskbtw.index},
            {f_hopx.ho_pj.index, f_hfpx.hf_pj.index, f_hlpx.hl_pj.index},
            {f_hopx.ho_glkort.index, f_hfpx.hf_glkort.index, f_hlpx.hl_glkort.index},
            {f_hopx.ho_levad.index, -1, f_hlpx.hl_levad.index},
        };
        // An index of -1 means that the document takes no such field, as with ho_levad on an
        // invoice; it must not reach setValue().
        for (const auto& [from, toInvoice, toNote] : same)
            if (const int to = invoice ? toInvoice : toNote; to >= 0)
                head.setValue(to, h.value(from));
        if (invoice) {
            head.set(f_hfpx.hf_doc, QStringLiteral("F"));
            head.set(f_hfpx.hf_bonnr, h[f_hopx.ho_nr]);
        } else {
            head.set(f_hlpx.hl_bonnr, h[f_hopx.ho_nr]);
        }
        head.set(hf.number, number);
        head.set(hf.date, clock::today());
        head.set(invoice ? f_hfpx.hf_oms : f_hlpx.hl_oms, title);
        head.set(invoice ? f_hfpx.hf_detail : f_hlpx.hl_detail, true);
        write(QStringLiteral("document"));
        db.insertRow(headers, head);
        // The new lines all stand in the standard section, so this one row is enough; the order's
        // own sections are not carried over.
        const documents::SectionFields& sf = invoice ? sales::invoiceSections() : sales::deliverySections();
        Record s(*sf.table);
        documents::put(s, sf.kind, QStringLiteral("F"));
        s.set(sf.number, number);
        s.set(sf.code, standardSection);
        s.set(sf.title, QStringLiteral("STANDAARD RUBRIEK"));
        s.set(sf.printPrices, true);
        s.set(sf.printDetail, true);
        write(QStringLiteral("rubriek"));
        db.insertRow(*sf.table, s);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Record o = orderRows[i];
            const Decimal now = o[f_dopx.do_nulev];
            write(QStringLiteral("lijn"));
            store.insert(lines[i]);

            // The order line keeps what is still to deliver.
            const Record before = o;
            // The reservation gives up no more than the line still ordered. With 10 ordered and 4
            // going out, 4 are cancelled and 6 left; with 12 going out, 10 are cancelled. It has
            // to be worked out before the ordered figure is overwritten.
            Decimal cancelled;
            if (o[f_dopx.do_hoev]) {
                cancelled = std::min(now, Decimal(o[f_dopx.do_stuks]));
                Decimal left = o[f_dopx.do_stuks] - now;
                if (invoice)
                    left = std::max(left, Decimal());
                o.set(f_dopx.do_stuks, left);
                // The whole do_aant went to the document with these pieces, so none of it may stay
                // for a next one.
                o.set(f_dopx.do_aant, Decimal());
            } else {
                cancelled = std::min(now, Decimal(o[f_dopx.do_aant]));
                Decimal left = o[f_dopx.do_aant] - now;
                if (invoice)
                    left = std::max(left, Decimal());
                o.set(f_dopx.do_aant, left);
            }
            // The delivery is added to the total and do_nulev is cleared, so that a second
            // conversion does not send the same goods again.
            o.set(f_dopx.do_gelev, o[f_dopx.do_gelev] + now);
            o.set(f_dopx.do_nulev, Decimal());
            write(QStringLiteral("orderlijn"));
            db.updateRow(f_dopx, o, &before);
            write(QStringLiteral("voorraad"));
            releaseReservation(session_, target, o, cancelled);
        }
        // The order header stays, even when nothing is left to deliver; purgeDelivered() takes
        // such orders away.
        tx.commit();
    } catch (...) {
        // The rollback comes first, so that returning the number to its series is not undone with
        // the rest. The header and article locks are freed as the exception leaves the method.
        tx.rollback();
        routines::NieuwReturn(session_, series, number.toLongLong());
        throw;
    }
    return number;
}

// An order counts as delivered when no line has an ordered count above zero, which convert()
// reaches by lowering it; an order without lines qualifies as well. Only headers are marked, and
// the result counts them.
int OlderOrders::purgeDelivered()
{
    routines::PrivateArea headers(session_, f_hopx);
    // Collected first and marked afterwards, so that no row changes under the walk through the
    // headers.
    std::vector<qint64> gone;
    for (headers->goTop(); !headers->eof(); headers->skip()) {
        const Record h = headers->current();
        bool left = false;
        for (const Record& o : orderLines(session_, h[f_hopx.ho_nr]))
            if (orderedCount(o) > Decimal()) {
                left = true;
                break;
            }
        if (!left)
            gone.push_back(headers->recno());
    }
    data::Database& db = session_.database();
    int done = 0;
    for (qint64 recno : gone) {
        if (!headers->goTo(recno) || !headers->tryLock())
            continue; // an order being taken over elsewhere stays
        write(QStringLiteral("order"));
        db.setDeleted(f_hopx, recno, true);
        headers->unlock();
        ++done;
    }
    return done;
}

QStringList ordersBetween(data::DataSession& session, const QString& first, const QString& last)
{
    // Order numbers are compared as text, which agrees with their numeric order once both ends
    // have eight positions: 12 to 20 becomes 00000012 to 00000020. An empty or lower end gives the
    // first number alone.
    const QString from = routines::NullLead(text::trim(first), 8);
    QString to = routines::NullLead(text::trim(last), 8);
    if (text::trim(last).isEmpty() || to < from)
        to = from;
    Query q(session.database());
    auto h = q.from(f_hopx);
    q.where(h.col(f_hopx.ho_nr) >= Value(from) && h.col(f_hopx.ho_nr) <= Value(to)).orderBy(h.col(f_hopx.ho_nr));
    QStringList out;
    for (const Record& r : storedRows(q, h, f_hopx))
        out << text::trim(r[f_hopx.ho_nr]);
    return out;
}

// Works down from the header to its sections, their lines and the components of composite
// articles. An unknown order gives no rows, and a line whose section has no row in f_ropx does not
// appear.
std::vector<PickRow> pickNote(data::DataSession& session, const QString& order)
{
    std::vector<PickRow> rows;
    Query hq(session.database());
    auto h = hq.from(f_hopx);
    hq.where(h.col(f_hopx.ho_nr) == Value(text::trim(order)));
    const std::vector<Record> headers = storedRows(hq, h, f_hopx);
    if (headers.empty())
        return rows;
    QString language;
    {
        Query kq(session.database());
        auto k = kq.from(klpx);
        kq.where(k.col(klpx.kl_cod) == Value(text::trim(headers.front()[f_hopx.ho_klt])));
        const auto customers = storedRows(kq, k, klpx);
        if (!customers.empty())
            language = text::trim(customers.front()[klpx.kl_t]);
    }
    Query sq(session.database());
    auto s = sq.from(f_ropx);
    sq.where(s.col(f_ropx.ro_nr) == Value(text::trim(order))).orderBy(s.col(f_ropx.ro_rnr));
    for (const Record& section : storedRows(sq, s, f_ropx)) {
        Query lq(session.database());
        auto l = lq.from(f_dopx);
        lq.where(l.col(f_dopx.do_nr) == Value(text::trim(order))
                 && l.col(f_dopx.do_rnr) == Value(text::trim(section[f_ropx.ro_rnr])));
        for (const Record& o : storedRows(lq, l, f_dopx)) {
            PickRow r;
            r.section = text::trim(section[f_ropx.ro_rnr]);
            r.line = text::trim(o[f_dopx.do_det]);
            r.sectionTitle = text::trimRight(section[f_ropx.ro_oms]);
            r.language = language;
            r.group = text::trim(o[f_dopx.do_grc]);
            r.article = text::trim(o[f_dopx.do_art]);
            r.vat = text::trim(o[f_dopx.do_btw]);
            r.discount = o[f_dopx.do_kort];
            r.printTitle = section[f_ropx.ro_afdhf];
            r.description = text::trim(o[f_dopx.do_oms]) + u' ';
            // The quantity shows do_aant, so the pieces of such a line are told in its text, for
            // example "(4 stuks)".
            if (o[f_dopx.do_hoev])
                r.description
                    += QStringLiteral(" (") + Decimal(o[f_dopx.do_stuks]).toString() + QStringLiteral(" stuks)");
            r.quantity = o[f_dopx.do_aant];
            r.unit = text::trim(o[f_dopx.do_vke]);
            rows.push_back(r);
            // The components of a composite article, printed small under their line.
            Query aq(session.database());
            auto a = aq.from(f_arpx);
            aq.where(a.col(f_arpx.ar_grc) == Value(r.group) && a.col(f_arpx.ar_cod) == Value(r.article));
            const auto articles = storedRows(aq, a, f_arpx);
            const QString link = articles.empty() ? QString() : text::trim(articles.front()[f_arpx.ar_link]);
            if (link.isEmpty())
                continue;
            Query cq(session.database());
            auto c = cq.from(f_sarpx);
            cq.where(c.col(f_sarpx.sar_cod) == Value(link)).orderBy(c.col(f_sarpx.sar_lnr));
            for (const Record& comp : storedRows(cq, c, f_sarpx)) {
                PickRow cr;
                cr.section = r.section;
                cr.line = r.line.leftJustified(6, u' ', true) + text::trim(comp[f_sarpx.sar_lnr]);
                cr.sectionTitle = r.sectionTitle;
                cr.printDetail = section[f_ropx.ro_afddet];
                cr.language = language;
                cr.group = text::trim(comp[f_sarpx.sar_grc]);
                cr.article = text::trim(comp[f_sarpx.sar_art]);
                cr.printPrices = false;
                cr.vat = r.vat;
                cr.description = text::trimRight(comp[f_sarpx.sar_omn]);
                cr.quantity = comp[f_sarpx.sar_aant];
                cr.unit = text::trim(comp[f_sarpx.sar_vke]);
                cr.small = true;
                rows.push_back(cr);
            }
        }
    }
    // The lines were read without an order, so they are sorted here. A space comes before a digit,
    // so 000020 padded to 12 positions stands above its component 000020001. Rows with equal keys
    // keep the order in which they were added.
    std::stable_sort(rows.begin(), rows.end(), [](const PickRow& a, const PickRow& b) {
        return std::pair(a.section, a.line.leftJustified(12, u' '))
            < std::pair(b.section, b.line.leftJustified(12, u' '));
    });
    return rows;
}

} // namespace orv::quotes
