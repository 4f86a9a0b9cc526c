/*
 * Turns cash tickets into invoices and reads such invoices back as a list with day totals.
 * invoiceTickets picks the candidate tickets, locks and rereads each one, has groupsOf cut its
 * lines into amounts per VAT code, sorts these by currency and payment, and then writes numbers,
 * ticket marks and invoices in one transaction. The settings it works with come in as
 * InvoicingTerms, so invoicingTerms must run first. cashInvoiceRows needs no run before it: it
 * selects stored documents marked hf_voldaan and adds the totals in memory. The two meet in the
 * header fields, where hf_kas and hf_totin written by the run are what the list sums.
 */
#include "stock/invoicing.h"

#include "documents/store.h"
#include "masterdata/articles/prices.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "routines/currency.h"
#include "routines/numbering.h"
#include "routines/records.h"
#include "routines/scoped.h"
#include "schema/codes.h"
#include "schema/counter.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "schema/shell.h"
#include "session/systemsettings.h"
#include "stock/tickets.h"

#include <QScopeGuard>
#include <algorithm>
#include <map>

namespace orv::stock {

using data::Query;
using data::Record;
using namespace orv::schema;

InvoicingTerms invoicingTerms()
{
    const auto& m = session::msys();
    InvoicingTerms t;
    t.cashCustomer = text::trim(m[session::ms.ms_kasklt]);
    t.account = text::trim(m[session::ms.ms_imp]);
    t.cashAccount = text::trim(m[session::ms.ms_kasimp]);
    // Without a cash account of its own the general account serves, so lines and header always get
    // the same fallback.
    if (t.cashAccount.isEmpty())
        t.cashAccount = t.account;
    t.defaultVat = text::trim(m[session::ms.ms_btwcode]);
    std::vector<Decimal> rates;
    for (int n = 1; n <= session::ms.ms_btw.count; ++n)
        rates.push_back(m[session::ms.ms_btw(n)]);
    t.vat = routines::VatTable::fromRates(rates);
    t.currency = masterdata::currencySettings();
    t.today = clock::today();
    return t;
}

namespace {

// The condition of a leftJoin is written before that join has returned its reference, so the
// columns of the joined table are named through one made here from the table's own name.
Query::TableRef ref(const data::TableDef& t)
{
    return Query::TableRef(&t, t.name());
}

// Record locks of the tickets taken, held until the run ends.
class TicketLocks {
public:
    explicit TicketLocks(data::DataSession& session) : session_(session) { }
    ~TicketLocks()
    {
        // The try stands inside the loop, so one record that fails to unlock does not keep the
        // others locked.
        for (qint64 r : held_) {
            try {
                session_.database().unlockRecord(&session_, f_khpx, r);
            } catch (...) { // unlocking never throws out of a destructor
            }
        }
    }
    TicketLocks(const TicketLocks&) = delete;
    TicketLocks& operator=(const TicketLocks&) = delete;
    // Answers false at once when the lock is refused; a record is remembered only after its lock
    // is held, so the destructor never unlocks one that was not obtained.
    bool take(qint64 recno)
    {
        if (!session_.database().tryLockRecord(&session_, f_khpx, recno))
            return false;
        held_.push_back(recno);
        return true;
    }
    void release(qint64 recno)
    {
        // Unlocking comes before forgetting: if it throws, the record is still in held_ and the
        // destructor tries again.
        session_.database().unlockRecord(&session_, f_khpx, recno);
        held_.erase(std::remove(held_.begin(), held_.end(), recno), held_.end());
    }

private:
    data::DataSession& session_;
    std::vector<qint64> held_;
};

QString shortDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

QString lineCode(int n)
{
    return routines::NullLead(QString::number(n), 6);
}

// The ticket's lines grouped by runs of one VAT code; an empty list when a foreign currency has no rate.
std::optional<std::vector<TicketGroup>> groupsOf(data::DataSession& session, const InvoicingTerms& terms,
                                                 const Record& ticket, const std::vector<Record>& lines)
{
    // Everything that is the same for all groups of the ticket is set once here and copied into
    // each group.
    TicketGroup base;
    base.date = ticket[f_khpx.kh_dat];
    base.ticket = text::trim(ticket[f_khpx.kh_nr]);
    base.currency = text::trim(ticket[f_khpx.kh_munt]);
    if (base.currency.isEmpty())
        base.currency = terms.currency.munt;
    base.register_ = text::trim(ticket[f_khpx.kh_pc]);
    base.payment = static_cast<int>(ticket[f_khpx.kh_betaling].toInt());
    const bool standard = base.currency == terms.currency.munt;
    std::optional<routines::RateRow> rate;
    if (!standard) {
        // One rate, that of the ticket's date, serves all its lines. A missing rate gives nullopt,
        // which the caller tells apart from the empty vector of a ticket without lines.
        rate = routines::findRate(session, base.date, base.currency);
        if (!rate)
            return std::nullopt;
    }
    std::vector<TicketGroup> groups;
    Decimal amount;
    // Rounds once per group, on the finished sum, so that cents lost per line do not add up. It
    // must run before a new group is pushed and once after the loop, or a group would keep no
    // amount.
    auto store = [&] {
        if (!groups.empty())
            groups.back().amount = amount.round(2);
    };
    for (const Record& l : lines) {
        QString vat = text::trim(l[f_kdpx.kd_btw]);
        // The default is filled in before the comparison, so a line without a code joins a
        // neighbouring run of the default code.
        if (vat.isEmpty())
            vat = terms.defaultVat;
        // Only neighbouring lines are joined: codes 1, 1, 2, 1 give three groups, not two.
        if (groups.empty() || groups.back().vat != vat) {
            store();
            TicketGroup g = base;
            g.vat = vat;
            groups.push_back(g);
            amount = Decimal();
        }
        Decimal a = lineAmount(l);
        // The line amount includes VAT: at a rate of 21 an amount of 121.00 becomes 100.00. A code
        // without a rate leaves the amount as it is.
        if (const auto r = terms.vat.rate(vat))
            a = a / (Decimal(1) + *r / Decimal(100));
        if (!standard)
            a = routines::PrMunt(session, terms.currency, rate, base.currency, a, false).value_or(Decimal());
        amount += a;
    }
    store();
    return groups;
}

// True for exactly one digit from 1 to 9; an empty code, "0" or "10" is not numbered, and such a
// line adds no VAT to the invoice total.
bool isNumberedVat(const QString& code)
{
    return code.size() == 1 && code.at(0) >= QLatin1Char('1') && code.at(0) <= QLatin1Char('9');
}

} // namespace

InvoicingRun invoiceTickets(data::DataSession& session, const InvoicingTerms& terms, const QDate& from, const QDate& to,
                            const QString& onlyRegister)
{
    InvoicingRun run;
    data::Database& db = session.database();
    Query q(db);
    auto h = q.from(f_khpx);
    q.select(h.col(f_khpx.kh_nr));
    q.where(h.col(f_khpx.kh_dat) >= Value(from)).where(h.col(f_khpx.kh_dat) <= Value(to));
    q.where(h.col(f_khpx.kh_fact) == Value(false));
    if (!text::trim(onlyRegister).isEmpty())
        q.where(h.col(f_khpx.kh_pc) == Value(registerName(onlyRegister)));
    // The order by ticket number matters later: the stable sort keeps it within each invoice.
    q.orderBy(h.col(f_khpx.kh_nr));
    const auto candidates = q.run(QStringLiteral("_kas_fact"));

    // Declared before the transaction and so destroyed after it: the tickets stay locked until the
    // transaction has ended, also when an exception leaves the function.
    TicketLocks locks(session);
    routines::PrivateArea tickets(session, f_khpx);
    tickets->setOrder(f_khpx.code.index);
    std::vector<Record> taken;
    std::vector<TicketGroup> rows;
    for (const Record& c : candidates->rows()) {
        const QString number = text::trim(c[f_khpx.kh_nr]);
        if (!tickets->seek(number, true))
            continue;
        const qint64 recno = tickets->recno();
        if (!locks.take(recno)) {
            run.passedOver << number;
            continue;
        }
        // The query ran without locks, so the ticket may have been changed, deleted or invoiced
        // since. It is read again under the lock, and one that no longer qualifies is let go
        // without being listed as passed over.
        tickets->refresh();
        const Record t = tickets->current();
        if (t.deleted() || t[f_khpx.kh_fact]) {
            locks.release(recno);
            continue;
        }
        const auto groups = groupsOf(session, terms, t, documents::storedLines(db, ticketLines(), {}, number));
        if (!groups) {
            locks.release(recno);
            run.passedOver << number;
            continue;
        }
        taken.push_back(t);
        rows.insert(rows.end(), groups->begin(), groups->end());
    }
    if (taken.empty())
        return run;
    // Brings the rows of one invoice together. Tickets 5 (EUR, 1), 6 (EUR, 2) and 7 (EUR, 1)
    // become 5, 7, 6 and so two invoices.
    std::stable_sort(rows.begin(), rows.end(), [](const TicketGroup& a, const TicketGroup& b) {
        return std::pair(a.currency, a.payment) < std::pair(b.currency, b.payment);
    });

    QString customer;
    QString customerName;
    // Customer and name stay empty when none is set or the code is not found; the invoices are
    // made all the same.
    if (!terms.cashCustomer.isEmpty()) {
        routines::PrivateArea customers(session, klpx);
        customers->setOrder(klpx.code.index);
        if (customers->seek(terms.cashCustomer, true)) {
            customer = text::trim(customers->current()[klpx.kl_cod]);
            customerName = text::trim(customers->current()[klpx.kl_nam]);
        }
    }

    data::Transaction tx(db);
    // The invoice numbers are drawn in the run's own transaction: a run that fails leaves no number used
    // without its invoice, and the counter is held only for the few writes of the run.
    std::vector<QString> numbers;
    {
        routines::PrivateArea invoices(session, f_hfpx);
        invoices->setOrder(f_hfpx.code.index);
        const bool showing = session.showDeleted();
        const auto restore = qScopeGuard([&] { session.setShowDeleted(showing); });
        // Deleted invoices must be visible to the seek below, or the number of one could be given
        // out again. The guard puts the session's setting back, also after an exception.
        session.setShowDeleted(true);
        for (size_t i = 0; i < rows.size(); ++i) {
            // One number per change of currency or payment. This test must match the one in the
            // writing loop, which takes the numbers in the same order; with too few, numbers.at
            // would throw.
            if (i > 0 && rows[i].currency == rows[i - 1].currency && rows[i].payment == rows[i - 1].payment)
                continue;
            QString number;
            do {
                number = routines::NullLead(QString::number(routines::NieuwNummer(session, QStringLiteral("FAK"))), 8);
            } while (invoices->seek(QStringLiteral("F") + number, true));
            numbers.push_back(number);
        }
    }
    for (Record t : taken) {
        // Earlier change marks are dropped so that the invoiced mark is the only change this
        // update carries.
        t.clearChanges();
        t.set(f_khpx.kh_fact, true);
        db.updateRow(f_khpx, t, nullptr, true);
    }
    size_t invoice = 0;
    Record header;
    int line = 20;
    // A header is inserted only after its last line, since its totals grow with each line. It is
    // therefore called at the start of the next invoice and once after the loop; the validity test
    // covers the first call, when there is no header yet.
    auto writeHeader = [&] {
        if (header.isValid())
            db.insertRow(f_hfpx, header);
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const TicketGroup& g = rows[i];
        if (i == 0 || g.currency != rows[i - 1].currency || g.payment != rows[i - 1].payment) {
            writeHeader();
            const QString number = numbers.at(invoice++);
            header = Record(f_hfpx);
            header.set(f_hfpx.hf_doc, QStringLiteral("F"));
            header.set(f_hfpx.hf_nr, number);
            header.set(f_hfpx.hf_klt, customer);
            header.set(f_hfpx.hf_naam, customerName);
            header.set(f_hfpx.hf_ref, QStringLiteral("KASSAVERKOPEN ") + g.register_);
            header.set(f_hfpx.hf_pc, g.register_);
            header.set(f_hfpx.hf_oms, QStringLiteral("KASSAVERKOPEN"));
            header.set(f_hfpx.hf_mnt, g.currency);
            header.set(f_hfpx.hf_omr, Decimal(1));
            header.set(f_hfpx.hf_bet, Decimal(g.payment));
            header.set(f_hfpx.hf_dat, terms.today);
            header.set(f_hfpx.hf_taal, QStringLiteral("N"));
            header.set(f_hfpx.hf_imp, terms.account);
            header.set(f_hfpx.hf_stimp, terms.cashAccount);
            header.set(f_hfpx.hf_stbtw, terms.defaultVat);
            header.set(f_hfpx.hf_detail, true);
            header.set(f_hfpx.hf_voldaan, true);
            // Each invoice gets one section, and its lines refer to it by the same "000020".
            Record section(f_rfpx);
            section.set(f_rfpx.rf_doc, QStringLiteral("F"));
            section.set(f_rfpx.rf_nr, number);
            section.set(f_rfpx.rf_rnr, QStringLiteral("000020"));
            section.set(f_rfpx.rf_oms, QStringLiteral("STANDAARD RUBRIEK"));
            section.set(f_rfpx.rf_afdpr, true);
            section.set(f_rfpx.rf_afddet, true);
            section.set(f_rfpx.rf_afdhf, false);
            db.insertRow(f_rfpx, section);
            line = 20;
            run.invoices << number;
        }
        Record l(f_dfpx);
        l.set(f_dfpx.df_doc, QStringLiteral("F"));
        l.set(f_dfpx.df_nr, header[f_hfpx.hf_nr]);
        l.set(f_dfpx.df_rnr, QStringLiteral("000020"));
        l.set(f_dfpx.df_det, lineCode(line));
        l.set(f_dfpx.df_oms,
              QStringLiteral("Kassaticket ") + routines::NullLead(g.ticket, 8) + QStringLiteral(" VAN ")
                  + shortDate(g.date));
        l.set(f_dfpx.df_imp, terms.cashAccount);
        l.set(f_dfpx.df_btw, g.vat);
        l.set(f_dfpx.df_vkp, g.amount);
        db.insertRow(f_dfpx, l);
        // Lines are numbered 20, 40, 60 and start again at 20 on each invoice.
        line += 20;
        const Decimal ex = header[f_hfpx.hf_totex] + g.amount;
        Decimal vat = header[f_hfpx.hf_totbtw];
        // VAT is rounded per line, not on the total: two lines of 10.03 at 21 give 2.11 each,
        // together 4.22, where 20.06 at once would give 4.21.
        if (isNumberedVat(g.vat))
            vat += (g.amount * terms.vat.rate(g.vat).value_or(Decimal()) / Decimal(100)).round(2);
        header.set(f_hfpx.hf_totex, ex);
        header.set(f_hfpx.hf_totbtw, vat);
        header.set(f_hfpx.hf_totin, ex + vat);
        // The whole total counts as cash received, so the list of cash documents shows these
        // invoices in full.
        header.set(f_hfpx.hf_kas, ex + vat);
    }
    writeHeader();
    tx.commit();
    // Filled only after the commit, so a ticket is reported as invoiced only once its mark is
    // stored.
    for (const Record& t : taken)
        run.invoiced << text::trim(t[f_khpx.kh_nr]);
    return run;
}

std::unique_ptr<data::Cursor> cashInvoiceRows(data::Database& db, const QDate& from, const QDate& to,
                                              const QString& onlyRegister, const QString& cursorName)
{
    Query q(db);
    auto h = q.from(f_hfpx);
    auto k = q.leftJoin(klpx, ref(klpx).col(klpx.kl_cod) == h.col(f_hfpx.hf_klt));
    auto u = q.leftJoin(users, ref(users).col(users.us_init) == h.col(f_hfpx.hf_beheer));
    auto m = q.leftJoin(mntpx, ref(mntpx).col(mntpx.mt_cod) == h.col(f_hfpx.hf_mnt));
    q.select(h.all()).select(k.all());
    // The columns selected here become those of the returned cursor, so the password is left out
    // at this point.
    for (const data::Col& c : u.all())
        if (c.field != users.us_paswoord.index)
            q.select(c);
    q.select(m.all());
    q.where(h.col(f_hfpx.hf_dat) >= Value(from)).where(h.col(f_hfpx.hf_dat) <= Value(to));
    q.where(h.col(f_hfpx.hf_voldaan) == Value(true));
    if (const QString whole = text::trim(onlyRegister); !whole.isEmpty()) {
        const QString cut = registerName(whole);
        q.where(h.col(f_hfpx.hf_pc) == Value(whole) || h.col(f_hfpx.hf_pc) == Value(cut));
    }
    // The date must come first: the loop closes a day as soon as the date changes, and scattered
    // dates would give several totals for one day.
    q.orderBy(h.col(f_hfpx.hf_dat)).orderBy(h.col(f_hfpx.hf_nr));
    const auto docs = q.run(QStringLiteral("_kas_facturen"));

    auto out = std::make_unique<data::Cursor>(data::CursorDef::like(docs->table(), cursorName, false), cursorName);
    const data::TableDef& def = out->table();
    const int kind = def.fieldIndex(f_hfpx.hf_doc.name());
    const int nr = def.fieldIndex(f_hfpx.hf_nr.name());
    const int date = def.fieldIndex(f_hfpx.hf_dat.name());
    const int currency = def.fieldIndex(f_hfpx.hf_mnt.name());
    const int payment = def.fieldIndex(f_hfpx.hf_bet.name());
    const int kept = def.fieldIndex(f_hfpx.hf_kas.name());
    const int total = def.fieldIndex(f_hfpx.hf_totin.name());
    // Positions of the currency table's fields in the joined result, so that a total row can show
    // the currency's data too; a negative position is skipped there.
    std::vector<int> currencyFields;
    for (int i = 0; i < mntpx.fieldCount(); ++i)
        currencyFields.push_back(def.fieldIndex(mntpx.field(i).name));

    struct DayTotal {
        Record row;
        Decimal kept, total;
    };
    // Running totals of the current date only. The map's order puts the total rows by currency,
    // then by payment.
    std::map<std::pair<QString, int>, DayTotal> day;
    QDate current;
    auto closeDay = [&] {
        for (auto& [key, t] : day) {
            t.row.setValue(kept, Value(t.kept));
            t.row.setValue(total, Value(t.total));
            out->addRow(t.row);
        }
        day.clear();
    };
    for (const Record& d : docs->rows()) {
        if (d.deleted())
            continue;
        const QDate on = d.value(date).date();
        if (on != current) {
            closeDay();
            current = on;
        }
        Record r(def);
        for (int i = 0; i < def.fieldCount(); ++i)
            r.load(i, d.value(i));
        const Decimal docTotal = d.value(total).number();
        // Cash above the total is cut: 50.00 kept on a total of 43.20 counts as 43.20, while 20.00
        // stays 20.00. This comes before the sign change, because with negative amounts the
        // minimum would pick -50.00.
        Decimal cash = std::min(d.value(kept).number(), docTotal);
        Decimal signedTotal = docTotal;
        if (text::trim(d.value(kind).text()) == QLatin1String("K")) {
            cash = -cash;
            signedTotal = -signedTotal;
        }
        r.load(kept, Value(cash));
        r.load(total, Value(signedTotal));
        out->addRow(r);
        const std::pair key {text::trim(d.value(currency).text()), static_cast<int>(d.value(payment).number().toInt())};
        // The first document of a key on this date makes the total row, labelled "TOTAAL" and of
        // kind "F" even if it is a credit note. The sums below take signed amounts: an invoice of
        // 100.00 and a credit note of 30.00 give 70.00.
        auto [it, made] = day.try_emplace(key);
        if (made) {
            it->second.row = Record(def);
            it->second.row.setValue(nr, Value(QStringLiteral("TOTAAL")));
            it->second.row.setValue(kind, Value(QStringLiteral("F")));
            it->second.row.setValue(date, Value(on));
            it->second.row.setValue(currency, d.value(currency));
            it->second.row.setValue(payment, d.value(payment));
            for (int f : currencyFields)
                if (f >= 0)
                    it->second.row.setValue(f, d.value(f));
        }
        it->second.kept += cash;
        it->second.total += signedTotal;
    }
    // No later date follows to close the last one, so its totals are added here; without documents
    // this adds nothing.
    closeDay();
    out->goTop();
    return out;
}

} // namespace orv::stock
