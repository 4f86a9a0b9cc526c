/*
 * Changes article stock and special prices in the database. Articles are found by the key that
 * warehouseKey builds, through seekArticle. The stock functions take the article's lock first,
 * then read the figures they count from, and write within a transaction, so that two users cannot
 * count from the same old stock. bookWithdrawal gives up at once on a locked article, while
 * correctStock waits and asks through lockArticles. Special prices are handled row by row, with
 * changedPrice working out each new price.
 */
#include "stock/warehouse.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "routines/scoped.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/stock.h"

#include <QScopeGuard>

namespace orv::stock {

using data::Query;
using data::Record;
using namespace orv::schema;

QString warehouseKey(const QString& group, const QString& code)
{
    // The group fills three places, so "A" with "123" gives "A  123" and an empty group gives "
    // 123". Only blanks on the right are dropped, as a leading blank belongs to the code.
    return text::trimRight(text::padRight(text::trimRight(group), 3) + text::trimRight(code));
}

namespace {

// Stands the area on the article; false when there is none.
bool seekArticle(data::WorkArea& area, const QString& group, const QString& code)
{
    area.setOrder(f_arpx.arcod.index);
    const QString key = warehouseKey(group, code);
    // An empty code finds nothing, whatever the group, as the key would then hold the group alone.
    return !text::trim(code).isEmpty() && area.seek(key, true);
}

} // namespace

// An article that is not found gives 0, which the caller cannot tell from an empty stock.
Decimal actualStock(data::DataSession& session, const QString& group, const QString& code)
{
    routines::PrivateArea articles(session, f_arpx);
    if (!seekArticle(*articles, group, code))
        return {};
    return articles->current()[f_arpx.ar_actvr];
}

WithdrawalResult bookWithdrawal(data::DataSession& session, const Withdrawal& w)
{
    WithdrawalResult result;
    routines::PrivateArea articles(session, f_arpx);
    if (!seekArticle(*articles, w.group, w.code))
        return result;
    // Does not wait for the lock. The stock handed back with Locked is the figure read without it,
    // and may be changing.
    if (!articles->tryLock()) {
        result.outcome = WithdrawalResult::Locked;
        result.stock = articles->current()[f_arpx.ar_actvr];
        return result;
    }
    data::Database& db = session.database();
    try {
        // Read again under the lock, since the row may have changed after the seek. If 10 was
        // found and another user has taken 4 since, taking 5 must leave 1, not 5.
        articles->refresh();
        Record a = articles->current();
        const Decimal stock = a[f_arpx.ar_actvr] - w.quantity;
        // Ties the new stock and its movement row together: an exception before commit() leaves
        // neither.
        data::Transaction tx(db);
        // Makes the new stock the only change that the record carries into updateRow.
        a.clearChanges();
        a.set(f_arpx.ar_actvr, stock);
        db.updateRow(f_arpx, a, nullptr, true);
        // A quantity of 0 leaves no movement row, but still counts as Booked and reports the
        // stock.
        if (!w.quantity.isZero()) {
            Record m(f_bvpx);
            m.set(f_bvpx.bv_dat, w.date);
            m.set(f_bvpx.bv_user, text::trim(w.person));
            // The code as it is kept: one that begins with a blank is another article than the same without it.
            m.set(f_bvpx.bv_grc, text::trimRight(a[f_arpx.ar_grc]));
            m.set(f_bvpx.bv_art, text::trimRight(a[f_arpx.ar_cod]));
            // The movement is signed by its effect on the stock: 5 taken out is stored as -5 with
            // "O", and -2 as 2 with "I". bv_actvr holds the stock after the movement.
            m.set(f_bvpx.bv_aant, -w.quantity);
            m.set(f_bvpx.bv_actvr, stock);
            m.set(f_bvpx.bv_bew, w.quantity > Decimal() ? QStringLiteral("O") : QStringLiteral("I"));
            const QString order = text::trim(w.order);
            m.set(f_bvpx.bv_dok, order.isEmpty() ? QStringLiteral("K") : QStringLiteral("O"));
            m.set(f_bvpx.bv_nrd, order);
            m.set(f_bvpx.bv_oms, w.comment);
            db.insertRow(f_bvpx, m);
        }
        tx.commit();
        articles->refresh();
        result.outcome = WithdrawalResult::Booked;
        result.stock = stock;
        // A stock equal to the minimum is not below it.
        result.belowMinimum = stock < a[f_arpx.ar_gwvr];
        result.moved = !w.quantity.isZero();
    } catch (...) {
        // Frees the article before the exception goes on, as otherwise it would stay locked for
        // the next booking.
        articles->unlock();
        throw;
    }
    articles->unlock();
    return result;
}

CorrectionResult correctStock(data::DataSession& session, const routines::StockSettings& settings, const Correction& c,
                              const routines::LockQuestion& ask)
{
    // The result tells three cases apart: done, skipped with the key when the lock or the movement
    // failed, and neither of them when the article was not found.
    CorrectionResult result;
    const QString key = warehouseKey(c.group, c.code);
    {
        routines::PrivateArea articles(session, f_arpx);
        if (!seekArticle(*articles, c.group, c.code))
            return result;
    }
    // With no figure to correct, the call counts as done without taking a lock.
    if (!c.stock && !c.reserved && !c.ordered) {
        result.done = true;
        return result;
    }
    // The lock is waited for (and asked about) before the transaction, which then finds it held.
    const auto locks = routines::lockArticles(session, {key}, ask);
    if (!locks) {
        result.skipped = key;
        return result;
    }
    data::Database& db = session.database();
    routines::PrivateArea articles(session, f_arpx);
    // Sought afresh in a new area now that the lock is held, so the figures below are current. The
    // article may also have gone while the lock was waited for.
    if (!seekArticle(*articles, c.group, c.code))
        return result;
    data::Transaction tx(db);
    Record a = articles->current();
    a.clearChanges();
    if (c.reserved)
        a.set(f_arpx.ar_ibo, *c.reserved);
    if (c.ordered)
        a.set(f_arpx.ar_ilb, *c.ordered);
    if (a.anyChanged())
        db.updateRow(f_arpx, a, nullptr, true);
    const Decimal now = a[f_arpx.ar_vor];
    if (c.stock && *c.stock != now) {
        routines::StockMovement m;
        m.article = key;
        // Counted as pieces leaving: from 10 to 7 is 3, from 7 to 10 is -3. The comparison is with
        // ar_vor, not with the ar_actvr that bookWithdrawal lowers.
        m.quantity = now - *c.stock;
        m.type = QStringLiteral("W");
        if (!routines::UpdVrr(session, m, settings, ask)) {
            // Also takes back the reserved and ordered figures written above, so a correction is
            // made whole or not at all.
            tx.rollback();
            result.skipped = key;
            return result;
        }
    }
    tx.commit();
    articles->refresh();
    result.done = true;
    return result;
}

Decimal changedPrice(const Decimal& price, const PriceUpdate& u)
{
    // An amount goes before a percentage: a price of 100 with amount 5 and percentage 10 becomes
    // 105, and only with amount 0 does it become 110.
    if (!u.amount.isZero())
        return price + u.amount;
    return routines::PlusPercent(price, u.percentage);
}

PriceUpdateRun updateSpecialPrices(data::DataSession& session, const routines::PriceSettings& settings,
                                   const PriceUpdate& u, const QDate& today)
{
    const QString customer = text::trim(u.customer);
    const QString group = text::trim(u.group);
    const QString article = text::trim(u.article);
    data::Database& db = session.database();
    PriceUpdateRun run;
    if (!u.create) {
        Query q(db);
        auto p = q.from(f_oprpx);
        if (!customer.isEmpty())
            q.where(p.col(f_oprpx.op_klt) == Value(customer));
        // The article narrows the choice only together with a group; an empty customer or group
        // means all of them.
        if (!group.isEmpty()) {
            q.where(p.col(f_oprpx.op_grc) == Value(group));
            if (!article.isEmpty())
                q.where(p.col(f_oprpx.op_art) == Value(article));
        }
        const auto rows = q.run(QStringLiteral("_klprijs_upd"));
        // The query's column with the record number, by which the loop finds each row again in the
        // area it locks and writes through.
        const int recCol = rows->table().fieldIndex(QStringLiteral("_rec_") + p.alias());
        routines::PrivateArea prices(session, f_oprpx);
        for (const Record& r : rows->rows()) {
            if (!prices->goTo(r.value(recCol).number().toInt()))
                continue;
            // A row held by someone else is left unchanged and counted, and the run goes on.
            if (!prices->tryLock()) {
                ++run.passedOver;
                continue;
            }
            const auto held = qScopeGuard([&] { prices->unlock(); });
            prices->refresh();
            // The price as it stands now; a row that only holds a discount keeps selling at the list price.
            const Decimal price = prices->current()[f_oprpx.op_prijs];
            prices->setBuffering(data::Buffering::Row);
            // Guards run in reverse order, so buffered changes are dropped and buffering ends
            // before the row is unlocked, also when commit throws.
            const auto unbuffered = qScopeGuard([&] {
                prices->revert();
                prices->setBuffering(data::Buffering::None);
            });
            if (!price.isZero())
                prices->set(f_oprpx.op_prijs, changedPrice(price, u));
            // The date is set even where the price is 0 and stays so.
            prices->set(f_oprpx.op_dat, today);
            prices->commit(false);
            ++run.handled;
        }
        return run;
    }

    Query a(db);
    auto t = a.from(f_arpx);
    a.select(t.col(f_arpx.ar_grc)).select(t.col(f_arpx.ar_cod));
    if (!group.isEmpty()) {
        a.where(t.col(f_arpx.ar_grc) == Value(group));
        if (!article.isEmpty())
            a.where(t.col(f_arpx.ar_cod) == Value(article));
    }
    a.orderBy(t.col(f_arpx.ar_grc)).orderBy(t.col(f_arpx.ar_cod));
    const auto articles = a.run(QStringLiteral("_klprijs_art"));
    Query k(db);
    auto c = k.from(klpx);
    k.select(c.col(klpx.kl_cod));
    if (!customer.isEmpty())
        k.where(c.col(klpx.kl_cod) == Value(customer));
    const auto customers = k.run(QStringLiteral("_klprijs_klt"));
    // Goes through every chosen customer with every chosen article: 3 customers and 200 articles
    // make 600 prices, and handled counts each.
    for (const Record& kr : customers->rows()) {
        const QString code = text::trim(kr.value(0).text());
        for (const Record& ar : articles->rows()) {
            const QString key = warehouseKey(ar.value(0).text(), ar.value(1).text());
            // The new price starts from what KlPrijsArt gives for this customer and article.
            const Decimal p = routines::KlPrijsArt(session, settings, code, key);
            routines::UpdKlPrijs(session, settings, code, key, changedPrice(p, u), {}, today);
            ++run.handled;
        }
    }
    return run;
}

} // namespace orv::stock
