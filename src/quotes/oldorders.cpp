#include "quotes/oldorders.h"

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
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/quotes.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/messages.h"
#include "session/sysvar.h"

#include <algorithm>

namespace orv::quotes {

using data::Query;
using data::Record;
using data::WorkArea;
using namespace schema;

namespace {

const QString standardSection = QStringLiteral("000020");
const QString lockedText = QStringLiteral("Record wordt gewijzigd door een andere gebruiker !");
const QString goneText = QStringLiteral("Dit record werd reeds door een andere gebruiker geschrapt");

QString code(int n)
{
    return routines::NullLead(QString::number(n), 6);
}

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

// The highest line code of the document's section.
int highestLine(data::DataSession& session, const TargetDocument& t, const QString& section)
{
    Query q(session.database());
    int highest = 0;
    if (t.invoice()) {
        auto l = q.from(f_dfpx);
        q.where(l.col(f_dfpx.df_doc) == Value(t.kind) && l.col(f_dfpx.df_nr) == Value(t.number)
                && l.col(f_dfpx.df_rnr) == Value(section))
            .select(l.col(f_dfpx.df_det));
    } else {
        auto l = q.from(f_dlpx);
        q.where(l.col(f_dlpx.dl_nrl) == Value(t.number) && l.col(f_dlpx.dl_rub) == Value(section))
            .select(l.col(f_dlpx.dl_det));
    }
    auto rows = q.run(QStringLiteral("_hoogstelijn"));
    for (rows->goTop(); !rows->eof(); rows->skip())
        highest = std::max(highest, rows->current().value(0).text().toInt());
    return highest;
}

// A line of the document, its key set.
Record documentLine(const TargetDocument& t, const QString& det)
{
    if (t.invoice()) {
        Record d(f_dfpx);
        d.set(f_dfpx.df_doc, t.kind);
        d.set(f_dfpx.df_nr, t.number);
        d.set(f_dfpx.df_rnr, standardSection);
        d.set(f_dfpx.df_det, det);
        return d;
    }
    Record d(f_dlpx);
    d.set(f_dlpx.dl_nrl, t.number);
    d.set(f_dlpx.dl_rub, standardSection);
    d.set(f_dlpx.dl_det, det);
    return d;
}

// The order line's article, text, quantities and prices on the document line; the note and invoice tables
// share the names after their prefix.
void copyOrderLine(Record& d, const Record& o, const TargetDocument& t)
{
    const QString p = t.invoice() ? QStringLiteral("df_") : QStringLiteral("dl_");
    const auto put = [&](const char* name, const Value& v) { d.setValue(p + QLatin1String(name), v); };
    put("grc", o[f_dopx.do_grc]);
    put("art", o[f_dopx.do_art]);
    put("oms", o[f_dopx.do_oms]);
    put("vke", o[f_dopx.do_vke]);
    put("vkp", o[f_dopx.do_vkp]);
    put("kort", o[f_dopx.do_kort]);
    put("btw", o[f_dopx.do_btw]);
    put("imp", o[f_dopx.do_imp]);
    put("mc", o[f_dopx.do_mc]);
    put("kom", o[f_dopx.do_kom]);
    put("hoev", o[f_dopx.do_hoev]);
}

void book(data::DataSession& session, const TargetDocument& t, const Record& o, const Decimal& quantity,
          const Decimal& cancelled)
{
    const QString article = text::trim(o[f_dopx.do_art]);
    if (article.isEmpty() || quantity.isZero())
        return;
    routines::StockMovement m;
    m.article = QString(o[f_dopx.do_grc]).leftJustified(3, u' ', true) + article;
    m.quantity = quantity;
    m.type = t.invoice() ? QStringLiteral("F") : QStringLiteral("L");
    if (t.kind == QLatin1String("K"))
        m.type = QStringLiteral("K");
    m.document = t.number;
    m.project = t.project;
    m.customer = t.customer;
    m.cancelled = cancelled;
    routines::UpdVrr(session, m, stockSettings());
}

} // namespace

Decimal orderedCount(const Record& orderLine)
{
    return orderLine[f_dopx.do_hoev] ? orderLine[f_dopx.do_stuks] : orderLine[f_dopx.do_aant];
}

OlderOrders::OlderOrders(data::DataSession& session) : session_(session) { }

void OlderOrders::write(const QString& step) const
{
    if (beforeWrite)
        beforeWrite(step);
}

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

QStringList OlderOrders::takeOver(const TargetDocument& target, const QStringList& orders)
{
    QStringList taken;
    data::Database& db = session_.database();
    for (const QString& order : orders) {
        HeaderLock lock(session_, order);
        if (!lock.held())
            continue;
        const Record header = lock.header();
        int next = highestLine(session_, target, standardSection) + 20;
        const auto textLine = [&](const QString& text) {
            Record d = documentLine(target, code(next));
            next += 20;
            d.setValue((target.invoice() ? QStringLiteral("df_") : QStringLiteral("dl_")) + QStringLiteral("oms"),
                       Value(text));
            write(QStringLiteral("lijn"));
            db.insertRow(*d.table(), d);
        };
        data::Transaction tx(db);
        textLine(QString());
        textLine(QStringLiteral("KLANTENORDER : ") + withoutLeadingZeros(header[f_hopx.ho_nr]));
        if (!text::trim(header[f_hopx.ho_ref]).isEmpty())
            textLine(QStringLiteral("Uw Referentie : ") + text::trimRight(header[f_hopx.ho_ref]));
        for (const Record& o : orderLines(session_, header[f_hopx.ho_nr])) {
            const Decimal delivered = o[f_dopx.do_gelev];
            if (!delivered.isZero() && !(orderedCount(o) > delivered))
                continue;
            Record d = documentLine(target, code(next));
            next += 20;
            copyOrderLine(d, o, target);
            const QString p = target.invoice() ? QStringLiteral("df_") : QStringLiteral("dl_");
            d.setValue(p + QStringLiteral("aant"), Value(o[f_dopx.do_aant]));
            d.setValue(p + QStringLiteral("stuks"), Value(o[f_dopx.do_stuks]));
            if (!target.invoice()) {
                d.set(f_dlpx.dl_bonnr, o[f_dopx.do_nr]);
                d.set(f_dlpx.dl_bonrub, o[f_dopx.do_rnr]);
                d.set(f_dlpx.dl_bondet, o[f_dopx.do_det]);
            }
            d.setValue(p + QStringLiteral("ordernr"), Value(o[f_dopx.do_nr]));
            d.setValue(p + QStringLiteral("orderrub"), Value(o[f_dopx.do_rnr]));
            d.setValue(p + QStringLiteral("orderdet"), Value(o[f_dopx.do_det]));
            write(QStringLiteral("lijn"));
            db.insertRow(*d.table(), d);
            // A weight line books its pieces.
            const Decimal count = orderedCount(o);
            write(QStringLiteral("voorraad"));
            book(session_, target, o, count, count);
        }
        write(QStringLiteral("order"));
        db.setDeleted(f_hopx, lock.area().recno(), true);
        tx.commit();
        taken << text::trim(header[f_hopx.ho_nr]);
    }
    return taken;
}

void OlderOrders::giveBack(const std::vector<Record>& documentLines)
{
    QStringList orders;
    routines::PrivateArea headers(session_, f_hopx);
    headers->setOrder(f_hopx.code.index);
    const bool showing = session_.showDeleted();
    session_.setShowDeleted(true);
    data::Database& db = session_.database();
    for (const Record& l : documentLines) {
        const QString p = l.table()->name() == f_dfpx.name() ? QStringLiteral("df_") : QStringLiteral("dl_");
        const QString order = text::trim(l.value(p + QStringLiteral("ordernr")).text());
        if (order.isEmpty())
            continue;
        if (!orders.contains(order)) {
            orders << order;
            if (headers->seek(order, true) && headers->current().deleted())
                db.setDeleted(f_hopx, headers->recno(), false);
        }
        const QString article = text::trim(l.value(p + QStringLiteral("art")).text());
        if (article.isEmpty())
            continue;
        const bool weight = l.value(p + QStringLiteral("hoev")).logical();
        routines::StockMovement m;
        m.article = l.value(p + QStringLiteral("grc")).text().leftJustified(3, u' ', true) + article;
        m.quantity = (weight ? l.value(p + QStringLiteral("stuks")) : l.value(p + QStringLiteral("aant"))).number();
        m.type = QStringLiteral("O");
        m.customer = text::trim(headers->current()[f_hopx.ho_klt]);
        routines::UpdVrr(session_, m, stockSettings());
    }
    session_.setShowDeleted(showing);
}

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
    std::vector<Record> lines;
    for (const Record& o : orderLines(session_, h[f_hopx.ho_nr]))
        if (o[f_dopx.do_nulev] > Decimal())
            lines.push_back(o);
    if (lines.empty()) {
        session::Dsp_Message(QStringLiteral("Geen lijnen gevonden om te factureren !!"), 2);
        return std::nullopt;
    }

    // A number no document holds, drawn before the transaction so that the series is not held meanwhile.
    const QString series = invoice ? QStringLiteral("FAK") : QStringLiteral("LVB");
    const data::TableDef& headers = invoice ? static_cast<const data::TableDef&>(f_hfpx) : f_hlpx;
    QString number;
    {
        routines::PrivateArea existing(session_, headers);
        existing->setOrder(invoice ? f_hfpx.code.index : f_hlpx.code.index);
        const bool showing = session_.showDeleted();
        session_.setShowDeleted(true);
        do {
            number = routines::NullLead(QString::number(routines::NieuwNummer(session_, series)), 8);
        } while (existing->seek((invoice ? QStringLiteral("F") : QString()) + number, true));
        session_.setShowDeleted(showing);
    }
    const TargetDocument target {invoice ? QStringLiteral("F") : QStringLiteral("L"), number,
                                 text::trim(h[f_hopx.ho_pj]), text::trim(h[f_hopx.ho_klt])};
    const QString when = QDate(h[f_hopx.ho_dat]).isValid() ? QDate(h[f_hopx.ho_dat]).toString(u"dd/MM/yy") : QString();
    data::Database& db = session_.database();
    data::Transaction tx(db);
    try {
        const QString title
            = (invoice ? QStringLiteral("FACTUUR VAN BESTELLING ") : QStringLiteral("LEVERINGSBON VAN BESTELLING "))
            + withoutLeadingZeros(h[f_hopx.ho_nr]) + QStringLiteral(" VAN ") + when;
        const QString p = invoice ? QStringLiteral("hf_") : QStringLiteral("hl_");
        Record head(headers);
        const auto from = [&](const char* name) {
            head.setValue(p + QLatin1String(name), h.value(QStringLiteral("ho_") + QLatin1String(name)));
        };
        for (const char* name : {"klt", "bvw", "ref", "mnt", "omr", "naam", "lvw", "kkon", "agent", "agcom", "taal",
                                 "bh", "stbtw", "stimp", "stkom", "fisk", "fiskbtw", "pj", "glkort"})
            from(name);
        if (invoice) {
            head.set(f_hfpx.hf_doc, QStringLiteral("F"));
            head.set(f_hfpx.hf_nr, number);
            head.set(f_hfpx.hf_dat, clock::today());
            head.set(f_hfpx.hf_oms, title);
            head.set(f_hfpx.hf_detail, true);
            head.set(f_hfpx.hf_bonnr, h[f_hopx.ho_nr]);
        } else {
            from("levad");
            head.set(f_hlpx.hl_nrl, number);
            head.set(f_hlpx.hl_dat, clock::today());
            head.set(f_hlpx.hl_oms, title);
            head.set(f_hlpx.hl_detail, true);
            head.set(f_hlpx.hl_bonnr, h[f_hopx.ho_nr]);
        }
        write(QStringLiteral("document"));
        db.insertRow(headers, head);
        if (invoice) {
            Record s(f_rfpx);
            s.set(f_rfpx.rf_doc, QStringLiteral("F"));
            s.set(f_rfpx.rf_nr, number);
            s.set(f_rfpx.rf_rnr, standardSection);
            s.set(f_rfpx.rf_oms, QStringLiteral("STANDAARD RUBRIEK"));
            s.set(f_rfpx.rf_afdpr, true);
            s.set(f_rfpx.rf_afddet, true);
            write(QStringLiteral("rubriek"));
            db.insertRow(f_rfpx, s);
        } else {
            Record s(f_rlpx);
            s.set(f_rlpx.rl_lnr, number);
            s.set(f_rlpx.rl_rnr, standardSection);
            s.set(f_rlpx.rl_oms, QStringLiteral("STANDAARD RUBRIEK"));
            s.set(f_rlpx.rl_afdpr, true);
            s.set(f_rlpx.rl_afddet, true);
            write(QStringLiteral("rubriek"));
            db.insertRow(f_rlpx, s);
        }
        int next = 20;
        for (Record o : lines) {
            const Decimal now = o[f_dopx.do_nulev];
            const bool weight = o[f_dopx.do_hoev];
            Record d = documentLine(target, code(next));
            next += 20;
            copyOrderLine(d, o, target);
            const QString lp = invoice ? QStringLiteral("df_") : QStringLiteral("dl_");
            d.setValue(lp + QStringLiteral("afddet"), Value(o[f_dopx.do_afddet]));
            d.setValue(lp + QStringLiteral("bonnr"), Value(o[f_dopx.do_nr]));
            d.setValue(lp + QStringLiteral("bonrub"), Value(o[f_dopx.do_rnr]));
            d.setValue(lp + QStringLiteral("bondet"), Value(o[f_dopx.do_det]));
            if (weight) {
                d.setValue(lp + QStringLiteral("aant"), Value(o[f_dopx.do_aant]));
                d.setValue(lp + QStringLiteral("stuks"), Value(now));
            } else {
                d.setValue(lp + QStringLiteral("aant"), Value(now));
            }
            // The invoice lines keep no back order.
            if (d.table()->fieldIndex(lp + QStringLiteral("backorder")) >= 0)
                d.setValue(lp + QStringLiteral("backorder"), Value(std::max(orderedCount(o) - now, Decimal())));
            write(QStringLiteral("lijn"));
            db.insertRow(*d.table(), d);

            // The order line keeps what is still to deliver.
            const Record before = o;
            Decimal cancelled;
            if (weight) {
                cancelled = std::min(now, Decimal(o[f_dopx.do_stuks]));
                Decimal left = o[f_dopx.do_stuks] - now;
                if (invoice)
                    left = std::max(left, Decimal());
                o.set(f_dopx.do_stuks, left);
                o.set(f_dopx.do_aant, Decimal());
            } else {
                cancelled = std::min(now, Decimal(o[f_dopx.do_aant]));
                Decimal left = o[f_dopx.do_aant] - now;
                if (invoice)
                    left = std::max(left, Decimal());
                o.set(f_dopx.do_aant, left);
            }
            o.set(f_dopx.do_gelev, o[f_dopx.do_gelev] + now);
            o.set(f_dopx.do_nulev, Decimal());
            write(QStringLiteral("orderlijn"));
            db.updateRow(f_dopx, o, &before);
            write(QStringLiteral("voorraad"));
            book(session_, target, o, now, cancelled);
        }
        tx.commit();
    } catch (...) {
        tx.rollback();
        routines::NieuwReturn(session_, series, number.toLongLong());
        throw;
    }
    return number;
}

int OlderOrders::purgeDelivered()
{
    routines::PrivateArea headers(session_, f_hopx);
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
    std::stable_sort(rows.begin(), rows.end(), [](const PickRow& a, const PickRow& b) {
        return std::pair(a.section, a.line.leftJustified(12, u' '))
            < std::pair(b.section, b.line.leftJustified(12, u' '));
    });
    return rows;
}

} // namespace orv::quotes
