/*
 * Applies one set of changes to many articles and their supplier lines. bulkUpdate first collects
 * the row numbers, then takes the articles one by one: it locks the rows, reads them again,
 * changes copies through changeArticle and changeLine and writes them. The writes gather in a
 * transaction, and their locks pass to a holder that lets go only after the commit. An article
 * whose rows cannot all be locked is left unchanged and listed in the result.
 */
#include "masterdata/articles/bulkupdate.h"

#include "masterdata/articles/prices.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "routines/prices.h"
#include "schema/articles.h"
#include "schema/codes.h"

#include <map>

namespace orv::masterdata {

using data::Record;
using schema::f_arpx;
using schema::f_larpx;

namespace {

// Also cuts off what is longer than the width, so the result has exactly that many characters.
QString padded(const QString& s, int width)
{
    return s.leftJustified(width, QLatin1Char(' '), true);
}

// Three positions of group and twenty-five of code. The supplier lines are grouped under a key
// built in the same way, and bulkUpdate splits it again at position three for its messages.
QString keyOf(const Record& r, const data::TextField& group, const data::TextField& code)
{
    return padded(r[group], 3) + padded(r[code], 25);
}

// The bounds and the text to contain arrive trimmed, and an empty one sets no condition. The
// comparison distinguishes capitals from small letters.
bool selected(const Record& a, const BulkSelection& sel, const QString& from, const QString& to,
              const QString& contains)
{
    const QString code = a[f_arpx.ar_cod];
    if (!contains.isEmpty() && !code.contains(contains))
        return false;
    if (!text::trim(sel.material).isEmpty() && text::trim(a[f_arpx.ar_mat]) != text::trim(sel.material))
        return false;
    // The range is one of code prefixes: only as many leading characters as each bound has count.
    if (!from.isEmpty() && padded(code, 25).left(from.size()) < from)
        return false;
    // With bounds "AB" and "AD" the code "ADZ9" is cut to "AD" and falls inside, while "AE1"
    // becomes "AE" and falls outside.
    if (!to.isEmpty() && padded(code, 25).left(to.size()) > to)
        return false;
    return true;
}

// The rows one article's update locks, and releases whatever happens.
class Locks {
public:
    Locks(data::Database& db, data::LockOwner owner) : db_(db), owner_(owner) { }
    ~Locks() { release(); }
    void release()
    {
        for (const auto& [table, recno] : held_)
            db_.unlockRecord(owner_, *table, recno);
        held_.clear();
    }
    // The rows stay held until the other's release (the commit of what was written).
    void moveTo(Locks& other)
    {
        // The own list is emptied after the copy, so that the destructor of this holder does not
        // release rows the other now holds.
        other.held_.insert(other.held_.end(), held_.begin(), held_.end());
        held_.clear();
    }
    // Two holders with the same rows would release them twice, the first time too early.
    Locks(const Locks&) = delete;
    Locks& operator=(const Locks&) = delete;
    bool take(const data::TableDef& table, qint64 recno)
    {
        if (!db_.tryLockRecord(owner_, table, recno))
            return false;
        // Noted only once the lock is obtained, so release() never gives back a row that was
        // refused. The table is kept as a pointer and must outlive the holder.
        held_.emplace_back(&table, recno);
        return true;
    }

private:
    data::Database& db_;
    data::LockOwner owner_;
    std::vector<std::pair<const data::TableDef*, qint64>> held_;
};

// Works on a copy in memory; the caller writes it. The order counts: the discount can give a new
// ar_akp, and the sale prices of the price group are calculated from it afterwards.
void changeArticle(data::DataSession& session, const routines::CurrencySettings& currency, const BulkChanges& c,
                   Record& a, const std::vector<Record>& lines, const std::optional<Record>& priceGroup)
{
    // 2 switches the stock mark on and 3 switches it off; any other value leaves it as it is.
    if (c.stock == 2)
        a.set(f_arpx.ar_voorraad, true);
    else if (c.stock == 3)
        a.set(f_arpx.ar_voorraad, false);
    // A blank input means "leave as it is", so this run cannot empty a field.
    auto put = [&a](const data::TextField& f, const QString& v) {
        if (!text::trim(v).isEmpty())
            a.set(f, v);
    };
    put(f_arpx.ar_mat, c.material);
    put(f_arpx.ar_btw, c.vat);
    put(f_arpx.ar_nve, c.unitNl);
    put(f_arpx.ar_fve, c.unitFr);
    put(f_arpx.ar_imp, c.account);
    if (!text::trim(c.supplier).isEmpty()) {
        // Only a supplier that offers the article becomes its preferred one.
        for (const Record& l : lines)
            if (text::trim(l[f_larpx.lar_lev]) == text::trim(c.supplier)) {
                a.set(f_arpx.ar_lev, c.supplier);
                break;
            }
    }
    if (!c.discount.isZero()) {
        // Set before the price is calculated, because ordinaryPurchasePrice gets the record and
        // not the discount.
        a.set(f_arpx.ar_kort, c.discount);
        // A composite article's price is the cost of its components; without a usable rate the price
        // cannot be known and stays.
        if (text::trim(a[f_arpx.ar_link]).isEmpty())
            if (auto p = ordinaryPurchasePrice(session, currency, a))
                a.set(f_arpx.ar_akp, *p);
    }
    if (!text::trim(c.priceGroup).isEmpty()) {
        a.set(f_arpx.ar_prgroep, c.priceGroup);
        // A group code that was not found is still stored, but the sale prices then stay.
        if (priceGroup) {
            const Decimal akp = a[f_arpx.ar_akp];
            for (size_t i = 0; i < 9; ++i)
                a.set(f_arpx.vkp[i], routines::PlusPercent(akp, (*priceGroup)[schema::f_artpg.verh[i]]));
        }
    }
}

// A zero means no change here, so a discount cannot be set back to zero this way.
void changeLine(const BulkChanges& c, Record& l)
{
    if (c.increase.isZero() && c.lineDiscount.isZero())
        return;
    Decimal btp = l[f_larpx.lar_btp];
    if (!c.increase.isZero()) {
        // A price of 80.000 with an increase of 5 becomes 84.000; with a discount of 10 the net
        // price below is then 75.600.
        btp = (btp + btp * c.increase / Decimal(100)).round(3);
        l.set(f_larpx.lar_btp, btp);
    }
    if (!c.lineDiscount.isZero())
        l.set(f_larpx.lar_kor, c.lineDiscount);
    // Read back from the line, so it is the new discount if one was given and otherwise the one
    // already there.
    const Decimal kor = l[f_larpx.lar_kor];
    l.set(f_larpx.lar_ntp, (btp - btp * kor / Decimal(100)).round(3));
}

} // namespace

// Returns an empty text when the bounds fit and otherwise the message to show. Two empty bounds
// fit, but one empty and one filled do not. bulkUpdate does not call it.
QString checkRange(const QString& from, const QString& to)
{
    if (text::trim(from).size() != text::trim(to).size())
        return QStringLiteral("Lengte van selectie artikelcode 'van begint met' moet gelijk zijn aan lengte van 'tot "
                              "begint met' !!");
    return {};
}

BulkResult bulkUpdate(data::DataSession& session, const routines::CurrencySettings& currency,
                      const BulkSelection& selection, const BulkChanges& changes, const BulkProgress& progress)
{
    BulkResult result;
    data::Database& db = session.database();
    const QString group = text::trimRight(selection.group);
    const QString from = text::trim(selection.from);
    const QString to = text::trim(selection.to);
    const QString contains = text::trim(selection.contains);

    // The selected articles, in table order, and the supplier lines of the group: one query each.
    std::vector<std::pair<qint64, QString>> articles;
    {
        data::Query q(db);
        auto a = q.from(f_arpx, QStringLiteral("a"));
        q.select({a.col(f_arpx.ar_grc), a.col(f_arpx.ar_cod), a.col(f_arpx.ar_mat)});
        if (!group.isEmpty())
            q.where(a.col(f_arpx.ar_grc) == Value(group));
        auto rows = q.run(QStringLiteral("md_bulk_arpx"));
        const int recno = rows->table().fieldIndex(QStringLiteral("_rec_a"));
        // One record is filled again for each row, so that selected() and keyOf() can read the
        // query's columns as article fields.
        Record probe(f_arpx);
        for (const Record& r : rows->rows()) {
            probe.set(f_arpx.ar_grc, r.value(0).text());
            probe.set(f_arpx.ar_cod, r.value(1).text());
            probe.set(f_arpx.ar_mat, r.value(2).text());
            if (selected(probe, selection, from, to, contains))
                articles.emplace_back(r.value(recno).number().toInt(), keyOf(probe, f_arpx.ar_grc, f_arpx.ar_cod));
        }
    }
    // Set before the early return, so a call without any changes only counts the selection.
    result.selected = static_cast<qint64>(articles.size());
    if (!changes.articles && !changes.lines)
        return result;
    std::map<QString, std::vector<qint64>> linesOf;
    {
        data::Query q(db);
        auto l = q.from(f_larpx, QStringLiteral("l"));
        q.select({l.col(f_larpx.lar_grc), l.col(f_larpx.lar_cod)});
        if (!group.isEmpty())
            q.where(l.col(f_larpx.lar_grc) == Value(group));
        auto rows = q.run(QStringLiteral("md_bulk_larpx"));
        const int recno = rows->table().fieldIndex(QStringLiteral("_rec_l"));
        for (const Record& r : rows->rows())
            linesOf[padded(r.value(0).text(), 3) + padded(r.value(1).text(), 25)].push_back(
                r.value(recno).number().toInt());
    }
    std::optional<Record> priceGroup;
    if (!text::trim(changes.priceGroup).isEmpty()) {
        auto& g = session.open(schema::f_artpg, QStringLiteral("md_bulk_artpg"));
        g.setOrder(schema::f_artpg.prijsgroep);
        if (g.seek(changes.priceGroup, true))
            priceGroup = g.current();
    }
    const QString onlySupplier = text::trim(changes.lineSupplier);

    // One durable commit per article would make a large run last minutes: a transaction holds a batch,
    // and is committed before anybody is asked anything.
    std::optional<data::Transaction> batch;
    Locks written(db, &session);
    int inBatch = 0;
    // The commit comes before the release: a row let go earlier could be locked by another user
    // while its new contents are not yet stored. Without an open batch it only resets the counters
    // and locks.
    auto flush = [&] {
        if (batch)
            batch->commit();
        batch.reset();
        written.release();
        inBatch = 0;
    };
    for (const auto& [recno, key] : articles) {
        ++result.visited;
        {
            Locks locks(db, &session);
            // Read after the lock, as the row may have changed since the query. A refused lock and
            // a row that can no longer be read both end in the locked list; a deleted article is
            // passed over silently.
            auto article = locks.take(f_arpx, recno) ? db.readRow(f_arpx, recno) : std::nullopt;
            if (!article) {
                result.locked << text::trim(key.left(3)) + QLatin1Char(' ') + text::trim(key.mid(3));
            } else if (!article->deleted()) {
                // Every line of the article is held before anything is written, so that an article is
                // changed wholly or not at all.
                std::vector<Record> lines;
                bool held = false;
                for (qint64 l : linesOf[key]) {
                    auto line = db.readRow(f_larpx, l);
                    if (!line || line->deleted())
                        continue;
                    // The other lines are not locked but are still collected, since changeArticle
                    // needs all suppliers of the article.
                    const bool concerned = changes.lines
                        && (onlySupplier.isEmpty() || text::trim((*line)[f_larpx.lar_lev]) == onlySupplier);
                    if (concerned && !locks.take(f_larpx, l)) {
                        held = true;
                        break;
                    }
                    // The first reading only served to decide on the lock; the contents to change
                    // are those read while it is held.
                    if (concerned)
                        line = db.readRow(f_larpx, l);
                    if (line)
                        lines.push_back(*line);
                }
                if (held) {
                    result.locked << text::trim(key.left(3)) + QLatin1Char(' ') + text::trim(key.mid(3));
                } else {
                    // Opened at the first article that is really written, so a stretch of locked
                    // articles opens no transaction.
                    if (!batch)
                        batch.emplace(db);
                    ++inBatch;
                    if (changes.articles) {
                        // The row as read is kept beside the changed copy, since updateRow is
                        // given both.
                        Record changed = *article;
                        changeArticle(session, currency, changes, changed, lines, priceGroup);
                        db.updateRow(f_arpx, changed, &*article);
                    }
                    if (changes.lines)
                        for (const Record& line : lines) {
                            if (!onlySupplier.isEmpty() && text::trim(line[f_larpx.lar_lev]) != onlySupplier)
                                continue;
                            Record changed = line;
                            changeLine(changes, changed);
                            db.updateRow(f_larpx, changed, &line);
                        }
                    // Otherwise the locks would end with this block, before the batch is
                    // committed.
                    locks.moveTo(written);
                }
            }
        }
        if (inBatch >= 200)
            flush();
        if (progress.shown)
            progress.shown(result.visited, result.selected);
        if (progress.interrupted && progress.interrupted()) {
            flush();
            // Without a confirmStop function an interruption stops the run at once; if the user
            // chooses to go on, the next article opens a new batch. What was committed before
            // stays.
            if (!progress.confirmStop || progress.confirmStop()) {
                result.cancelled = true;
                break;
            }
        }
    }
    // Stores the last, incomplete batch.
    flush();
    return result;
}

} // namespace orv::masterdata
