/*
 * Folds dated time registrations up to a given day into one running row per worker, project and
 * module, then deletes the rows it took in. A first pass gathers record numbers; a second locks,
 * checks again and merges them one at a time, each in its own transaction, so an error later on
 * leaves earlier merges stored. The returned run counts what was merged or skipped and lists rows
 * that were locked; two functions turn it into messages for the user.
 */
#include "hours/cumulation.h"

#include "hours/registrations.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "routines/dates.h"
#include "schema/projects.h"

#include <QStringList>

namespace orv::hours {

using data::Record;
using data::WorkArea;
using schema::f_rgpx;

namespace {

const QString cumulated = QStringLiteral("J");

// The last day counts: with upTo 31 March, a row of 31 March is taken and one of 1 April is not.
// Rows without a date or project stay out, as do rows already marked as cumulated, which would
// otherwise be merged into themselves.
bool mergeable(const Record& r, const QDate& upTo)
{
    const QDate day = r[f_rgpx.rg_dat];
    return day.isValid() && day <= upTo && !text::trim(r[f_rgpx.rg_pj]).isEmpty()
        && text::trim(r[f_rgpx.rg_cumm]) != cumulated;
}

bool closed(const Record& r)
{
    return !text::trim(r[f_rgpx.rg_werktijd]).isEmpty() && !text::trim(r[f_rgpx.rg_ew]).isEmpty();
}

} // namespace

CumulationRun cumulate(data::DataSession& session, const QDate& upTo, const std::function<void()>& beforeWrite)
{
    CumulationRun run;
    WorkArea& rg = ownArea(session, f_rgpx);
    // The rows to merge are taken before the run: the cumulated rows it appends are not walked again.
    std::vector<qint64> rows;
    rg.setOrder(f_rgpx.Datum);
    // In date order the first later day ends the walk. Rows without a valid date do not end it;
    // mergeable turns them down.
    for (rg.goTop(); !rg.eof(); rg.skip()) {
        const QDate day = rg[f_rgpx.rg_dat];
        if (day.isValid() && day > upTo)
            break;
        if (mergeable(rg.current(), upTo))
            rows.push_back(rg.recno());
    }
    // A second work area on the same table, under its own alias, so that seeking the cumulated row
    // does not move rg off the row being merged.
    WorkArea& sum = session.open(f_rgpx, QStringLiteral("_h_cumul"));
    sum.setOrder(f_rgpx.cummul);
    const auto once = [](int) { return false; };
    // Runs before each of the two writes of a merge; an exception thrown by the hook undoes that
    // merge and ends the run.
    const auto write = [&] {
        if (beforeWrite)
            beforeWrite();
    };
    const auto held = [&run](const Record& r) {
        run.held.push_back({text::trim(r[f_rgpx.rg_wkn]), r[f_rgpx.rg_dat], text::trimRight(r[f_rgpx.rg_pj]),
                            text::trimRight(r[f_rgpx.rg_mod])});
    };
    try {
        for (const qint64 recno : rows) {
            if (!rg.goTo(recno) || rg.isDeleted())
                continue;
            if (!closed(rg.current())) {
                ++run.skipped;
                continue;
            }
            // Copied before locking, so that the row can still be reported when the lock is
            // refused.
            const Record seen = rg.current();
            const WorkArea::RowLock rowLock = rg.lockWaiting(once);
            if (!rowLock) {
                held(seen);
                continue;
            }
            // Read again under the lock: another workstation may have merged or changed it meanwhile.
            const Record row = rg.current();
            if (rg.isDeleted() || !mergeable(row, upTo))
                continue;
            if (!closed(row)) {
                ++run.skipped;
                continue;
            }
            // The date is not part of the key, so registrations of different days end up in the
            // same row.
            Record key(f_rgpx);
            key.set(f_rgpx.rg_cumm, cumulated);
            key.set(f_rgpx.rg_pj, row[f_rgpx.rg_pj]);
            key.set(f_rgpx.rg_mod, row[f_rgpx.rg_mod]);
            key.set(f_rgpx.rg_wkn, row[f_rgpx.rg_wkn]);
            const Decimal t2 = routines::Uur2Min(row[f_rgpx.rg_werktijd]);
            const Decimal k2 = row[f_rgpx.rg_kpu];
            // Declared outside the branch and before the transaction, so the lock is held until
            // after the commit.
            WorkArea::RowLock sumLock;
            const bool found = sum.seek(sum.keyOf(f_rgpx.cummul, key), true);
            if (found) {
                sumLock = sum.lockWaiting(once);
                if (!sumLock) {
                    held(row);
                    continue;
                }
            }
            // Raising the cumulated row and deleting the merged one stand or fall together: a break between
            // them would count the time again at the next run.
            data::Transaction tx(session.database());
            if (found) {
                const Decimal t1 = routines::Uur2Min(sum[f_rgpx.rg_werktijd]);
                const Decimal k1 = sum[f_rgpx.rg_kpu];
                const Decimal total = t1 + t2;
                sum.setBuffering(data::Buffering::Row);
                // The rate is averaged by minutes: 120 at 10.00 plus 60 at 16.00 gives 2160 / 180
                // = 12.00. With a total of zero the old rate stays, which avoids a division by
                // zero.
                if (total.sign() > 0)
                    sum.set(f_rgpx.rg_kpu, ((t1 * k1 + t2 * k2) / total).round(2));
                sum.set(f_rgpx.rg_werktijd, routines::Min2Uur(total, true));
                write();
                sum.commit();
                // Back to None after the commit: the catch block takes any other mode as a sign of
                // an unfinished change to revert.
                sum.setBuffering(data::Buffering::None);
            } else {
                Record merged(f_rgpx);
                merged.set(f_rgpx.rg_cumm, cumulated);
                merged.set(f_rgpx.rg_wkn, row[f_rgpx.rg_wkn]);
                merged.set(f_rgpx.rg_pj, row[f_rgpx.rg_pj]);
                merged.set(f_rgpx.rg_mod, row[f_rgpx.rg_mod]);
                merged.set(f_rgpx.rg_werktijd, row[f_rgpx.rg_werktijd]);
                merged.set(f_rgpx.rg_kpu, k2);
                write();
                sum.appendRecord(merged);
            }
            write();
            rg.remove();
            tx.commit();
            ++run.merged;
        }
    } catch (...) {
        // The failed merge was rolled back: what the areas cached of it is read again.
        if (sum.buffering() != data::Buffering::None) {
            sum.revert();
            sum.setBuffering(data::Buffering::None);
        }
        sum.refresh();
        rg.refresh();
        session.close(QStringLiteral("_h_cumul"));
        throw;
    }
    session.close(QStringLiteral("_h_cumul"));
    return run;
}

// Empty when nothing was skipped, so the caller can tell there is nothing to show.
QString skippedMessage(const CumulationRun& run)
{
    if (run.skipped <= 0)
        return {};
    return QStringLiteral("Er werden %1 ongeldige registraties overgeslaan !! Druk ENTER voor vervolg.")
        .arg(run.skipped);
}

QString heldMessage(const CumulationRun& run)
{
    if (run.held.empty())
        return {};
    QStringList lines {QStringLiteral("In gebruik op een andere werkpost, niet gecumuleerd:")};
    for (const HeldRegistration& h : run.held) {
        QString line = h.worker + QLatin1Char(' ') + h.day.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(" project ") + h.project;
        // The module part is left out for a registration without one.
        if (!h.module.isEmpty())
            line += QStringLiteral(" module ") + h.module;
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace orv::hours
