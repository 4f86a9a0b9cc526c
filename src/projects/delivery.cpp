/*
 * Lists the open lines of a customer's projects and turns the quantities chosen for them into
 * delivery notes. `deliverProjectLines` works in three stages that must keep their order: lock and
 * check each affected line, draw the note numbers, then write notes and lines in one transaction.
 * A refusal in the first stage returns before anything is written, and the locks go with the local
 * list that owns them. `refuseQuantity` is the shared limit on a quantity, applied here to the
 * line as it stands under its lock.
 */
#include "projects/delivery.h"

#include "documents/kinds.h"
#include "documents/ledger.h"
#include "documents/store.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "routines/numbering.h"
#include "routines/ownarea.h"
#include "schema/projects.h"
#include "schema/sales.h"

#include <map>
#include <memory>
#include <set>

namespace orv::projects {

using data::Record;
using routines::detail::findRow;
using routines::detail::ownArea;
using routines::detail::rowsFrom;
using namespace orv::schema;

std::vector<ProjectLine> deliverableLines(data::DataSession& session, const QString& customer)
{
    std::vector<ProjectLine> out;
    const QString code = text::trim(customer);
    if (code.isEmpty())
        return out;
    // The customer's projects, by number.
    std::vector<Record> projects;
    // The whole project table is walked in code order and compared by customer. The matches are
    // collected first, and that order carries through to the resulting list.
    auto& pj = ownArea(session, f_pjhpx);
    pj.setOrder(f_pjhpx.code);
    for (pj.goTop(); !pj.eof(); pj.skip())
        if (text::trim(pj.current()[f_pjhpx.ph_klt]) == code)
            projects.push_back(pj.current());
    auto& lines = ownArea(session, f_pjdpx);
    auto& sections = ownArea(session, f_pjrpx);
    for (const Record& p : projects) {
        // Padded to the full field width because it is the front part of a longer key: the section
        // number appended below has to start at its own position.
        const QString nr = text::padRight(text::trimRight(p[f_pjhpx.ph_nr]), f_pjdpx.pd_nr.def().width);
        for (const Record& l : rowsFrom(lines, f_pjdpx.code, nr)) {
            if (l[f_pjdpx.pd_uitgelev])
                continue;
            // A line whose section is not found is still listed, with a blank section record in
            // its place.
            const auto s = findRow(sections, f_pjrpx.code, nr + QString(l[f_pjdpx.pd_rnr]));
            out.push_back({l, p, s ? *s : Record(f_pjrpx)});
        }
    }
    return out;
}

QString refuseQuantity(const Decimal& now, const Decimal& toDeliver)
{
    // Zero passes, and so does the exact remainder: with 5 to deliver, 5 is accepted and 5.001 is
    // refused.
    if (now.sign() < 0)
        return QStringLiteral("Het te leveren aantal mag niet negatief zijn");
    if (compare(now, toDeliver) > 0)
        return QStringLiteral("Er kan niet meer geleverd worden dan er te leveren is (%1)").arg(toDeliver.toString());
    return {};
}

namespace {

// Told both when the lock is not obtained and when the line turns out to be gone, deleted or
// closed since it was listed.
const QString lockedText = QStringLiteral("Record wordt gewijzigd door een andere gebruiker !");

// A record lock taken by tryLock, released at the end of the scope wherever the area then stands.
class Held {
public:
    // Takes no lock itself: it may be made only after `tryLock` succeeded for this record, and the
    // session has to outlive it.
    Held(data::DataSession& session, qint64 recno) : session_(&session), recno_(recno) { }
    ~Held()
    {
        try {
            session_->database().unlockRecord(session_, f_pjdpx, recno_);
        } catch (...) { // unlocking never throws out of a destructor
        }
    }
    // A copy would release the same lock a second time. Without copy or move, the object is kept
    // behind a pointer in `Touched`, so that the vector can grow.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    data::DataSession* session_;
    qint64 recno_;
};

QString withoutLeadingZeros(const QString& number)
{
    QString t = text::trim(number);
    // The last character is kept even when it is a zero: "000123" gives "123" and "000" gives "0".
    while (t.size() > 1 && t.front() == u'0')
        t.remove(0, 1);
    return t;
}

// One line to be changed, with all that the writing stage needs: the entry, the records read under
// the lock, and the lock itself, which lasts as long as this element.
struct Touched {
    LineDelivery entry;
    Record line;
    Record project;
    Record section;
    std::unique_ptr<Held> lock;
};

} // namespace

DeliveryOutcome deliverProjectLines(data::DataSession& session, const std::vector<LineDelivery>& entries)
{
    DeliveryOutcome out;
    auto& lines = ownArea(session, f_pjdpx);
    auto& projects = ownArea(session, f_pjhpx);
    auto& sections = ownArea(session, f_pjrpx);

    // Every line OK changes, locked and read again: what was typed meets the line as it is now.
    std::vector<Touched> touched;
    for (const LineDelivery& e : entries) {
        // A line with neither a quantity nor a tick is passed over without being locked, so
        // someone else editing it does not stop the delivery.
        if (e.now.sign() <= 0 && !e.close)
            continue;
        if (!lines.goTo(e.recno) || !lines.tryLock()) {
            out.message = lockedText;
            return out;
        }
        Touched t;
        t.entry = e;
        // Made directly after the lock is obtained and before the checks, so that each refusal
        // below releases it.
        t.lock = std::make_unique<Held>(session, e.recno);
        t.line = lines.current();
        if (t.line.deleted() || t.line[f_pjdpx.pd_uitgelev]) {
            out.message = lockedText;
            return out;
        }
        // Checked against the quantity just read, not the one that was listed: if the list showed
        // 10 and 6 have gone out since, an entry of 5 is refused against the remaining 4.
        const QString refused = refuseQuantity(e.now, t.line[f_pjdpx.pd_aant]);
        if (!refused.isEmpty()) {
            out.message = refused;
            return out;
        }
        const QString nr = text::padRight(text::trimRight(t.line[f_pjdpx.pd_nr]), f_pjdpx.pd_nr.def().width);
        if (const auto p = findRow(projects, f_pjhpx.code, text::trim(nr)))
            t.project = *p;
        else
            t.project = Record(f_pjhpx);
        if (const auto s = findRow(sections, f_pjrpx.code, nr + QString(t.line[f_pjdpx.pd_rnr])))
            t.section = *s;
        else
            t.section = Record(f_pjrpx);
        touched.push_back(std::move(t));
    }

    // A note per project that delivers, drawn before the transaction: the draw waits while another workstation
    // holds the series. A number that a note already holds is passed over and stray rows of it are cleared.
    std::map<QString, QString> noteOf;
    // Lines that are merely closed draw no number, so a project without any quantity to deliver
    // gets no note.
    for (const Touched& t : touched)
        if (t.entry.now.sign() > 0) {
            const QString nr = text::trim(t.line[f_pjdpx.pd_nr]);
            if (!noteOf.count(nr)) {
                noteOf[nr] = routines::NewDoc(session, QStringLiteral("LVB"));
                out.notes.push_back(noteOf[nr]);
            }
        }

    // Declared after `touched` and therefore destroyed before it: the line locks are held until
    // the transaction has ended.
    data::Transaction tx(session.database());
    documents::Ledger ledger(session, documents::deliveryNoteLines(), documents::Booking::never);
    documents::LineStore store(ledger);
    auto& headers = ownArea(session, f_hlpx);
    auto& noteSections = ownArea(session, f_rlpx);
    std::set<QString> headed;
    std::set<std::pair<QString, QString>> sectioned;
    for (Touched& t : touched) {
        Record& l = t.line;
        const Record& p = t.project;
        const Decimal now = t.entry.now;
        if (now.sign() > 0) {
            const QString nr = text::trim(l[f_pjdpx.pd_nr]);
            const QString note = noteOf[nr];
            // The insert succeeds for the first delivering line of a project alone, which gives
            // one header per note however many lines follow.
            if (headed.insert(nr).second) {
                Record h(f_hlpx);
                h.set(f_hlpx.hl_nrl, note);
                h.set(f_hlpx.hl_ref, QStringLiteral("Project nummer ") + withoutLeadingZeros(nr));
                h.set(f_hlpx.hl_dat, p[f_pjhpx.ph_dat]);
                h.set(f_hlpx.hl_klt, p[f_pjhpx.ph_klt]);
                h.set(f_hlpx.hl_mnt, p[f_pjhpx.ph_mnt]);
                h.set(f_hlpx.hl_omr, p[f_pjhpx.ph_omr]);
                h.set(f_hlpx.hl_taal, p[f_pjhpx.ph_taal]);
                h.set(f_hlpx.hl_naam, p[f_pjhpx.ph_naam]);
                h.set(f_hlpx.hl_afst, p[f_pjhpx.ph_afst]);
                h.set(f_hlpx.hl_beheer, p[f_pjhpx.ph_beheer]);
                h.set(f_hlpx.hl_uurkost, p[f_pjhpx.ph_uurkost]);
                h.set(f_hlpx.hl_vastekost, p[f_pjhpx.ph_vastekost]);
                h.set(f_hlpx.hl_kmkost, p[f_pjhpx.ph_kmkost]);
                h.set(f_hlpx.hl_oms, p[f_pjhpx.ph_oms]);
                // The note has lines: its form keeps the customer and the currency as they are.
                h.set(f_hlpx.hl_detail, true);
                headers.appendRecord(h);
            }
            // Without a section record the line's own section number is used, so the note still
            // gets a section row, with a blank description.
            const QString sectionCode = text::trim(t.section[f_pjrpx.pr_rnr]).isEmpty()
                ? QString(l[f_pjdpx.pd_rnr])
                : QString(t.section[f_pjrpx.pr_rnr]);
            // The project number is part of the key because two projects can use the same section
            // number.
            if (sectioned.insert({nr, text::trim(sectionCode)}).second) {
                Record r(f_rlpx);
                r.set(f_rlpx.rl_lnr, note);
                r.set(f_rlpx.rl_rnr, sectionCode);
                r.set(f_rlpx.rl_oms, t.section[f_pjrpx.pr_oms]);
                noteSections.appendRecord(r);
            }
            Record d(f_dlpx);
            d.set(f_dlpx.dl_nrl, note);
            d.set(f_dlpx.dl_rub, l[f_pjdpx.pd_rnr]);
            d.set(f_dlpx.dl_det, l[f_pjdpx.pd_lnr]);
            d.set(f_dlpx.dl_grc, l[f_pjdpx.pd_grc]);
            d.set(f_dlpx.dl_art, l[f_pjdpx.pd_art]);
            d.set(f_dlpx.dl_vke, l[f_pjdpx.pd_vke]);
            d.set(f_dlpx.dl_oms, l[f_pjdpx.pd_oms]);
            d.set(f_dlpx.dl_aant, now);
            // Calculated before the line's quantities move below. With 10 to deliver and 4 now,
            // the note line gets 4 and a backorder of 6; after that the project line has 4 more
            // delivered and 6 left.
            d.set(f_dlpx.dl_backorder, l[f_pjdpx.pd_aant] - now);
            d.set(f_dlpx.dl_bonnr, p[f_pjhpx.ph_nr]);
            d.set(f_dlpx.dl_bonrub, sectionCode);
            d.set(f_dlpx.dl_bondet, l[f_pjdpx.pd_lnr]);
            d.set(f_dlpx.dl_akp, l[f_pjdpx.pd_akp]);
            d.set(f_dlpx.dl_mont, l[f_pjdpx.pd_mont]);
            d.set(f_dlpx.dl_toeb, l[f_pjdpx.pd_toeb]);
            d.set(f_dlpx.dl_verhtoe, l[f_pjdpx.pd_verhtoe]);
            d.set(f_dlpx.dl_verhwer, l[f_pjdpx.pd_verhwer]);
            d.set(f_dlpx.dl_link, l[f_pjdpx.pd_link]);
            d.set(f_dlpx.dl_prijzen, l[f_pjdpx.pd_prijzen]);
            d.set(f_dlpx.dl_mat, l[f_pjdpx.pd_mat]);
            d.set(f_dlpx.dl_matoms, l[f_pjdpx.pd_matoms]);
            store.insert(d);

            l.set(f_pjdpx.pd_gelev, l[f_pjdpx.pd_gelev] + now);
            l.set(f_pjdpx.pd_aant, l[f_pjdpx.pd_aant] - now);
            if (Decimal(l[f_pjdpx.pd_aant]).sign() <= 0)
                l.set(f_pjdpx.pd_uitgelev, true);
        }
        // Stands outside the quantity branch, so a tick also works together with a delivery: 4 of
        // 10 with a tick puts 4 on the note and closes the line with 6 undelivered.
        if (t.entry.close)
            l.set(f_pjdpx.pd_uitgelev, true);
        l.set(f_pjdpx.pd_nulev, Decimal(0));
        l.set(f_pjdpx.pd_levtot, false);
        l.set(f_pjdpx.pd_annul, false);
        // The area is put back on the line first, since `gather` writes to the row where the area
        // stands.
        if (lines.goTo(t.entry.recno))
            lines.gather(l);
    }
    tx.commit();
    // Set after the commit, so an exception on the way never yields an outcome marked as done.
    out.done = true;
    return out;
}

} // namespace orv::projects
