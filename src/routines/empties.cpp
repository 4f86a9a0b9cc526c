/*
 * Books packaging movements against three tables: a balance per customer, a balance per supplier
 * and the own count on the packaging row. UpdLG and UpdLGLV follow one path: they first change the
 * own count for the types that move it, then pass addToBalance a Balance naming the table, key and
 * fields to work on. The own count moves against the quantity for customers and with it for
 * suppliers. A balance row is created by the first booking that is not 0 and physically deleted
 * when its sum returns to 0, so a missing row means a balance of 0.
 */
#include "routines/empties.h"

#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "routines/areaguard.h"
#include "routines/ownarea.h"
#include "schema/stock.h"

namespace orv::routines {

using data::DataSession;
using schema::f_lgklpx;
using schema::f_lglvpx;
using schema::f_lgpx;

namespace {

// Compared after trimming but with case kept. The default types "O" and "I" of the two booking
// functions are not among these, so such a booking touches the balance only.
bool movesOwnCount(const QString& type)
{
    const QString t = text::trim(type);
    return t == QLatin1String("L") || t == QLatin1String("DL");
}

// `change` is already signed by the caller. A packaging code that is not found is passed over
// silently, and the caller still books the balance.
void changeOwnCount(DataSession& session, const QString& packaging, const Decimal& change)
{
    auto& area = detail::ownArea(session, f_lgpx);
    if (!detail::findRow(area, f_lgpx.code, text::trim(packaging)))
        return;
    const auto lock = area.lockWaiting();
    area.set(f_lgpx.lg_voorraad, area[f_lgpx.lg_voorraad] + change);
}

// A balance row of one packaging and one holder, kept only while it is not 0.
struct Balance {
    const data::TableDef& table;
    // The key is the packaging padded to its field width, followed by the holder, as addToBalance
    // builds it.
    const data::Tag& tag;
    const data::TextField& packaging;
    const data::TextField& holder;
    const data::NumField& count;
    // Null for a table whose balance is not dated; otherwise every write to the row stamps today's
    // date here.
    const data::DateField* date;
};

// Removes the row holding the key only if it is marked deleted. A live row, added by another
// workstation in the meantime, stays, and addToBalance finds it on its next pass.
void freeDeletedKey(DataSession& session, data::WorkArea& area, const Balance& b, const QString& key)
{
    // Rows marked deleted take part in the search only while this setting is on; the session's own
    // setting is put back straight after the lookup.
    const bool showing = session.showDeleted();
    session.setShowDeleted(true);
    const auto row = detail::findRow(area, b.tag, key);
    session.setShowDeleted(showing);
    if (row && row->deleted()) {
        session.database().deleteRowForGood(b.table, row->recno());
        session.tableWritten(b.table, nullptr);
    }
}

// Looks for the row and adds to it, or appends a new one, starting again when another workstation
// interferes. A balance of 5 booked with 3 becomes 8; booked with -5 it becomes 0 and the row
// goes.
void addToBalance(DataSession& session, const Balance& b, const QString& packaging, const QString& holder,
                  const Decimal& quantity)
{
    auto& area = detail::ownArea(session, b.table);
    // The padding keeps the two parts apart: without it packaging "A1" with holder "23" and
    // packaging "A12" with holder "3" would share the key "A123".
    const QString key = text::padRight(text::trim(packaging), b.packaging.def().width) + text::trim(holder);
    for (int attempt = 0;; ++attempt) {
        if (detail::findRow(area, b.tag, key)) {
            const auto lock = area.lockWaiting();
            if (!lock)
                continue; // removed meanwhile: look again
            const Decimal balance = area[b.count] + quantity;
            if (balance.isZero()) {
                // Gone for good, so that the key is free for the holder's next balance.
                session.database().deleteRowForGood(b.table, area.recno());
                session.tableWritten(b.table, nullptr);
                return;
            }
            detail::writeCurrent(area, [&] {
                area.set(b.count, balance);
                if (b.date)
                    area.set(*b.date, clock::today());
            });
            return;
        }
        if (quantity.isZero())
            return;
        // The quantity itself is the opening balance, so a first booking of -4 creates a row of
        // -4.
        data::Record r(b.table);
        r.set(b.packaging, text::trim(packaging));
        r.set(b.holder, text::trim(holder));
        r.set(b.count, quantity);
        if (b.date)
            r.set(*b.date, clock::today());
        try {
            area.appendRecord(r);
            return;
        } catch (const Error& e) {
            // Another workstation added the balance at the same moment (add to that one), or a row
            // marked deleted still holds the key (remove it for good).
            if (e.kind() != ErrorKind::DuplicateKey || attempt > 0)
                throw;
            // With the key freed, the loop searches again and either adds to a live row or appends
            // once more. A duplicate key on any later pass is thrown to the caller.
            freeDeletedKey(session, area, b, key);
        }
    }
}

} // namespace

void UpdLG(DataSession& session, const QString& packaging, const QString& customer, const Decimal& quantity,
           const QString& type)
{
    detail::CallerArea caller(session);
    if (movesOwnCount(type))
        changeOwnCount(session, packaging, -quantity);
    addToBalance(session, {f_lgklpx, f_lgklpx.Code, f_lgklpx.lk_cod, f_lgklpx.lk_klt, f_lgklpx.lk_aantal, nullptr},
                 packaging, customer, quantity);
}

// Must build the key exactly as addToBalance does, or the lock would fall on another row than the
// one UpdLG changes.
data::WorkArea::RowLock lockBalance(DataSession& session, const QString& packaging, const QString& customer)
{
    detail::CallerArea caller(session);
    auto& area = detail::ownArea(session, f_lgklpx);
    const QString key = text::padRight(text::trim(packaging), f_lgklpx.lk_cod.def().width) + text::trim(customer);
    if (!detail::findRow(area, f_lgklpx.Code, key))
        return {};
    return area.lockWaiting();
}

void UpdLGLV(DataSession& session, const QString& packaging, const QString& supplier, const Decimal& quantity,
             const QString& type)
{
    detail::CallerArea caller(session);
    if (movesOwnCount(type))
        changeOwnCount(session, packaging, quantity);
    addToBalance(
        session,
        {f_lglvpx, f_lglvpx.Code, f_lglvpx.lglv_cod, f_lglvpx.lglv_lev, f_lglvpx.lglv_aantal, &f_lglvpx.lglv_datum},
        packaging, supplier, quantity);
}

QString VerpakkingOmschrijving(DataSession& session, const QString& packaging)
{
    detail::CallerArea caller(session);
    const auto row = detail::findRow(detail::ownArea(session, f_lgpx), f_lgpx.code, text::trim(packaging));
    return row ? text::trim((*row)[f_lgpx.lg_oms]) : QString();
}

Decimal VerpakkingGewicht(DataSession& session, const QString& packaging)
{
    detail::CallerArea caller(session);
    const auto row = detail::findRow(detail::ownArea(session, f_lgpx), f_lgpx.code, text::trim(packaging));
    return row ? (*row)[f_lgpx.lg_gewicht] : Decimal();
}

} // namespace orv::routines
