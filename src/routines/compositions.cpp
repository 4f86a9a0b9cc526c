/*
 * Copies, deletes and prices compositions: sets of article lines under one code, in which a line
 * can link to a nested composition. The tree is walked by recursion, and a detail::Path of what is
 * being visited stops a composition that contains itself. Lines are read into a vector before the
 * walk goes deeper, and writers go back to their record by number. Costing takes supplier offers
 * and can write its results into the lines; StandardCosting takes the price on the article and
 * writes nothing. UpdatePrijzen runs Costing over the article table and stores the outcome there.
 */
#include "routines/compositions.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/areaguard.h"
#include "routines/ownarea.h"
#include "routines/prices.h"
#include "schema/articles.h"

#include <QRandomGenerator>

namespace orv::routines {

using data::DataSession;
using data::Record;
using schema::f_arpx;
using schema::f_larpx;
using schema::f_sarpx;

namespace {

QString padded(const QString& code)
{
    return text::padRight(text::trimRight(code), f_sarpx.sar_cod.def().width);
}

std::vector<Record> linesOf(DataSession& session, const QString& code)
{
    // The rows are returned as a vector, so callers can append to, remove from or move in this
    // same area while they loop.
    return detail::rowsFrom(detail::ownArea(session, f_sarpx), f_sarpx.code, padded(code));
}

QString componentOf(const Record& line)
{
    // The group is filled to 3 characters so that the article code starts at a fixed place: group
    // "A" and code "X1" give "A  X1". articleRow searches with this form.
    return text::padRight(line[f_sarpx.sar_grc], 3) + line[f_sarpx.sar_art];
}

std::optional<Record> articleRow(DataSession& session, const QString& article)
{
    return detail::findRow(detail::ownArea(session, f_arpx), f_arpx.arcod, text::trimRight(article));
}

// The net prices of the article's supplier offers that count in the average.
std::vector<Decimal> supplierPrices(DataSession& session, const Record& article, bool gross)
{
    // Both parts are padded to full width here, unlike the key for articleRow, whose trailing
    // blanks are cut.
    const QString key
        = text::padRight(article[f_arpx.ar_grc], 3) + text::padRight(article[f_arpx.ar_cod], f_arpx.ar_cod.def().width);
    std::vector<Decimal> prices;
    // Offers without lar_gem are left out. With `gross` the discount is taken as 0, so the list
    // price counts.
    for (const Record& offer : detail::rowsFrom(detail::ownArea(session, f_larpx), f_larpx.LARLEV, key))
        if (offer[f_larpx.lar_gem])
            prices.push_back(PrLevArt(offer[f_larpx.lar_btp], gross ? Decimal() : offer[f_larpx.lar_kor]));
    return prices;
}

Decimal average(const std::vector<Decimal>& prices)
{
    Decimal sum;
    for (const Decimal& p : prices)
        sum += p;
    // An empty list gives 0 instead of a division by zero. A caller that must tell "no offers"
    // from a price of 0 has to look at the list itself, as UpdatePrijzen does. 10, 11 and 11 give
    // 10.6667.
    return prices.empty() ? sum : (sum / Decimal(static_cast<long long>(prices.size()))).round(4);
}

// The lowest price that is not 0; 0 when all are.
Decimal lowestOf(const std::vector<Decimal>& prices)
{
    std::optional<Decimal> low;
    for (const Decimal& p : prices)
        if (!p.isZero() && (!low || p < *low))
            low = p;
    return low.value_or(Decimal());
}

// Copies a composition and, depth first, the ones nested in it, each under a fresh code. It holds
// the session and the settings by reference, so both must outlive it.
class Copier {
public:
    Copier(DataSession& session, const CompositionSettings& settings, QString target, QString source)
        : session_(session), settings_(settings), target_(std::move(target)), source_(std::move(source))
    { }

    QString copy(const QString& code)
    {
        const QString fresh = newCode();
        for (const Record& line : linesOf(session_, code)) {
            Record r(f_sarpx);
            r.copyByName(line);
            r.set(f_sarpx.sar_cod, fresh);
            // Without a target currency the amounts and the currency of the line stay as they are.
            // Otherwise the source currency is the one given, else that of the line, else that of
            // the settings.
            if (!text::trim(target_).isEmpty()) {
                QString from = text::trim(source_);
                if (from.isEmpty())
                    from = text::trim(line[f_sarpx.sar_munt]);
                if (from.isEmpty())
                    from = text::trim(settings_.currency.munt);
                // Price and accessories are converted. Labour in sar_mon is not, because it is a
                // time: ArtPrijs multiplies it by uurkost / 60.
                r.set(f_sarpx.sar_akp, convert(from, line[f_sarpx.sar_akp]));
                r.set(f_sarpx.sar_toeb, convert(from, line[f_sarpx.sar_toeb]));
                r.set(f_sarpx.sar_munt, text::trim(target_));
            }
            const QString nested = text::trimRight(line[f_sarpx.sar_link]);
            if (!nested.isEmpty()) {
                // The nested copy is complete before this line is appended with its new code. If
                // the nested code is already on the path, the link is cleared and the line is
                // copied as a plain one; otherwise the recursion would not end.
                const detail::PathStep step(path_, nested);
                r.set(f_sarpx.sar_link, step.entered() ? copy(nested) : QString());
            }
            detail::ownArea(session_, f_sarpx).appendRecord(r);
        }
        return fresh;
    }

    detail::Path& path() { return path_; }

private:
    Decimal convert(const QString& from, const Decimal& amount)
    {
        return convertCurrency(session_, settings_.currency, from, target_, amount);
    }

    // Drawn again while the table holds it, so that workstations of like names never share a copy.
    QString newCode()
    {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        const QString station = text::trim(settings_.workstation).left(10);
        for (;;) {
            // A drawn name is "_" and nine characters; with at most ten of the workstation the
            // code has up to 20. The loop ends only on a code without lines, so drawName must give
            // another name when its last one was taken.
            QString name = QStringLiteral("_");
            if (settings_.drawName)
                name = settings_.drawName().left(10);
            else
                for (int i = 0; i < 9; ++i)
                    name += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
            const QString code = name + station;
            if (linesOf(session_, code).empty())
                return code;
        }
    }

    DataSession& session_;
    const CompositionSettings& settings_;
    QString target_;
    QString source_;
    detail::Path path_;
};

void deleteComposition(DataSession& session, const QString& code, detail::Path& path)
{
    const detail::PathStep step(path, code);
    // A code that is already being deleted higher up ends the recursion here.
    if (!step.entered())
        return;
    for (const Record& line : linesOf(session, code)) {
        const QString nested = text::trimRight(line[f_sarpx.sar_link]);
        if (!nested.isEmpty())
            deleteComposition(session, nested, path);
        auto& area = detail::ownArea(session, f_sarpx);
        // Deleting the nested composition has moved this area, so the line is looked up again by
        // its record number; without that another record could be removed.
        if (area.goTo(line.recno()))
            area.remove();
    }
}

// Costs a composition from the bottom up. Amounts are added in the base currency and written back
// in the currency of the line. One object serves one calculation, as the path is shared by the
// whole recursion.
class Costing {
public:
    Costing(DataSession& session, const CompositionSettings& settings) : session_(session), settings_(settings) { }

    Decimal price(const QString& article, const QString& code, Decimal& accessories, Decimal& labour, bool recompute,
                  bool gross, bool lowest);

private:
    Decimal plain(const QString& article, Decimal& accessories, Decimal& labour, bool gross, bool lowest);
    void store(const Record& line, bool nested, const Decimal& price, const Decimal& accessories,
               const Decimal& labour);

    DataSession& session_;
    const CompositionSettings& settings_;
    detail::Path path_;
};

Decimal Costing::plain(const QString& article, Decimal& accessories, Decimal& labour, bool gross, bool lowest)
{
    accessories = Decimal();
    labour = Decimal();
    const auto art = articleRow(session_, article);
    // -1 marks an unknown article, while 0 means that no offer gave a price. Callers rely on the
    // difference, so the sign has to be tested before the result is used as an amount.
    if (!art)
        return Decimal(-1);
    accessories = (*art)[f_arpx.ar_prtoe];
    labour = (*art)[f_arpx.ar_mont];
    const auto prices = supplierPrices(session_, *art, gross);
    return lowest ? lowestOf(prices) : average(prices);
}

void Costing::store(const Record& line, bool nested, const Decimal& price, const Decimal& accessories,
                    const Decimal& labour)
{
    // The recursion has moved the area since the line was read. A record that can no longer be
    // reached is skipped.
    auto& area = detail::ownArea(session_, f_sarpx);
    if (!area.goTo(line.recno()))
        return;
    // A line held by another workstation keeps its values.
    detail::writeLocked(area, [&] {
        area.set(f_sarpx.sar_akp, price);
        // A plain line keeps its own accessories and labour; only for a nested one do they follow
        // from the lines below.
        if (nested) {
            area.set(f_sarpx.sar_toeb, accessories);
            area.set(f_sarpx.sar_mon, labour);
        }
    });
}

Decimal Costing::price(const QString& article, const QString& code, Decimal& accessories, Decimal& labour,
                       bool recompute, bool gross, bool lowest)
{
    if (text::trim(code).isEmpty())
        return plain(article, accessories, labour, gross, lowest);
    accessories = Decimal();
    labour = Decimal();
    Decimal cost;
    const detail::PathStep step(path_, code);
    if (!step.entered())
        return cost;
    const CurrencySettings& money = settings_.currency;
    for (const Record& line : linesOf(session_, code)) {
        // A nested composition that is already being costed higher up counts as a plain line.
        QString link = text::trimRight(line[f_sarpx.sar_link]);
        // Must come before the call below: with the link cleared, that call prices the component
        // as a plain article instead of returning 0 for a composition already on the path.
        if (path_.contains(link))
            link.clear();
        const QString currency = line[f_sarpx.sar_munt];
        const Decimal quantity = line[f_sarpx.sar_aant];
        Decimal partAccessories;
        Decimal partLabour;
        // `lowest` is not passed down: it works only for an article priced without a composition,
        // and components take the average of their offers.
        const Decimal partCost = price(componentOf(line), link, partAccessories, partLabour, recompute, gross, false);
        const bool nested = !link.isEmpty();
        Decimal linePrice;
        if (nested)
            linePrice = partCost;
        else if (recompute && partCost > Decimal(0))
            linePrice = partCost;
        else
            linePrice = toBase(session_, money, currency, line[f_sarpx.sar_akp]);
        // Rounded before it is multiplied: 3 pieces at 1.23456 count as 3 * 1.2346 = 3.7038. The
        // next sum goes to the accessories instead of the cost for a line with sar_prtoeb: 2 at 10
        // without it and 1 at 5 with it give cost 20 and accessories 5.
        linePrice = linePrice.round(4);
        partAccessories = partAccessories.round(4);
        (line[f_sarpx.sar_prtoeb] ? accessories : cost) += quantity * linePrice;
        // Accessories from below are already in the base currency; those stored on a plain line
        // still have to be converted.
        if (nested) {
            accessories += quantity * partAccessories;
            labour += quantity * partLabour;
        } else {
            accessories += quantity * toBase(session_, money, currency, line[f_sarpx.sar_toeb]);
            labour += quantity * line[f_sarpx.sar_mon];
        }
        const Decimal ownPrice = fromBase(session_, money, currency, linePrice);
        // Nested lines are written even without `recompute`, plain ones only with it. A negative
        // price is not stored.
        if ((recompute || nested) && ownPrice.sign() >= 0)
            store(line, nested, ownPrice, fromBase(session_, money, currency, partAccessories), partLabour);
    }
    return cost.round(4);
}

// Costs a composition from the purchase price on each article, without supplier offers, currencies
// or writing to the lines.
class StandardCosting {
public:
    explicit StandardCosting(DataSession& session) : session_(session) { }

    Decimal price(const QString& article, const QString& code, Decimal& accessories, Decimal& labour, bool recompute,
                  bool net)
    {
        accessories = Decimal();
        labour = Decimal();
        if (text::trim(code).isEmpty()) {
            const auto art = articleRow(session_, article);
            if (!art)
                return Decimal(-1);
            accessories = (*art)[f_arpx.ar_prtoe];
            labour = (*art)[f_arpx.ar_mont];
            const Decimal akp = (*art)[f_arpx.ar_akp];
            const Decimal discount = (*art)[f_arpx.ar_kort];
            // ar_akp is a net price, and the gross one is worked back from it: 90 with a discount
            // of 10 gives 90 / 90 * 100 = 100. A discount of 100 would divide by zero, so the net
            // price is returned.
            if (net || discount == Decimal(100))
                return akp;
            return akp / (Decimal(100) - discount) * Decimal(100);
        }
        Decimal cost;
        const detail::PathStep step(path_, code);
        if (!step.entered())
            return cost;
        for (const Record& line : linesOf(session_, code)) {
            Decimal partAccessories;
            Decimal partLabour;
            QString link = text::trimRight(line[f_sarpx.sar_link]);
            if (path_.contains(link))
                link.clear();
            const Decimal partCost = price(componentOf(line), link, partAccessories, partLabour, recompute, net);
            Decimal linePrice = line[f_sarpx.sar_akp];
            Decimal lineAccessories = line[f_sarpx.sar_toeb];
            Decimal lineLabour = line[f_sarpx.sar_mon];
            // Here a component price of 0 does replace the stored one; only an unknown article
            // (-1) keeps the values of the line. Without `recompute` a nested line also counts at
            // its stored values, which Costing does not do.
            if (recompute && partCost.sign() >= 0) {
                linePrice = partCost;
                lineAccessories = partAccessories;
                lineLabour = partLabour;
            }
            const Decimal quantity = line[f_sarpx.sar_aant];
            (line[f_sarpx.sar_prtoeb] ? accessories : cost) += quantity * linePrice.round(4);
            accessories += quantity * lineAccessories;
            labour += quantity * lineLabour;
        }
        return cost.round(4);
    }

private:
    DataSession& session_;
    detail::Path path_;
};

Decimal averageCost(DataSession& session, const QString& article, detail::Path& path)
{
    const auto art = articleRow(session, article);
    if (!art)
        return {};
    // The composition counts only for an article with ar_bvkp and without ar_voorraad; any other
    // is priced by the average of its offers, net of discount.
    if (!(*art)[f_arpx.ar_bvkp] || (*art)[f_arpx.ar_voorraad])
        return average(supplierPrices(session, *art, false));
    // The path holds article keys here, not composition codes, because the walk goes from article
    // to article through ar_link. The sar_link of a line is not used.
    const detail::PathStep step(path, text::padRight((*art)[f_arpx.ar_grc], 3) + (*art)[f_arpx.ar_cod]);
    if (!step.entered())
        return {};
    Decimal sum;
    for (const Record& line : linesOf(session, (*art)[f_arpx.ar_link]))
        sum += line[f_sarpx.sar_aant] * averageCost(session, componentOf(line), path);
    return sum;
}

Decimal salePrice(DataSession& session, const QString& code, detail::Path& path)
{
    using schema::f_lnpx;
    const detail::PathStep step(path, code);
    if (!step.entered())
        return {};
    data::Query q(session.database());
    auto l = q.from(f_lnpx);
    q.where(l.col(f_lnpx.ln_cod) == Value(text::trimRight(code)));
    auto lines = q.run(QStringLiteral("_verkoopprijs"));
    // The rows are taken out before the recursion, which runs a query under the same name.
    std::vector<Record> rows;
    for (lines->goTop(); !lines->eof(); lines->skip())
        rows.push_back(lines->current());
    Decimal sum;
    for (const Record& r : rows) {
        const QString nested = text::trimRight(r.value(QStringLiteral("ln_link")).text());
        if (!nested.isEmpty()) {
            sum += salePrice(session, nested, path);
            continue;
        }
        // A quantity of 0 counts as 1; a quantity of 3 stays 3.
        const Decimal quantity = std::max(r.value(QStringLiteral("ln_aant")).number(), Decimal(1));
        sum += quantity
            * MinPercent(r.value(QStringLiteral("ln_evv")).number(), r.value(QStringLiteral("ln_kort")).number());
    }
    return sum;
}

} // namespace

QString LinkCopy(DataSession& session, const CompositionSettings& settings, const QString& code,
                 const QString& targetCurrency, const QString& sourceCurrency)
{
    detail::CallerArea caller(session);
    data::Transaction tx(session.database());
    // One transaction spans the whole tree, and the commit is reached only when every nested copy
    // has been written.
    Copier copier(session, settings, targetCurrency, sourceCurrency);
    // copy() puts only nested codes on the path, so the top code is entered here. Without it a
    // link back to the top would be followed once more.
    const detail::PathStep step(copier.path(), code);
    const QString fresh = copier.copy(code);
    tx.commit();
    return fresh;
}

void LinkDel(DataSession& session, const QString& code)
{
    detail::CallerArea caller(session);
    data::Transaction tx(session.database());
    // The path starts empty, as deleteComposition enters the top code itself.
    detail::Path path;
    deleteComposition(session, code, path);
    tx.commit();
}

Decimal LinkPrijs(DataSession& session, const CompositionSettings& settings, const QString& article,
                  const QString& code, Decimal& accessories, Decimal& labour, bool recompute, bool gross, bool lowest)
{
    detail::CallerArea caller(session);
    // No transaction is opened here: lines are stored one by one during the calculation, and one
    // that is locked elsewhere does not stop the rest.
    Costing costing(session, settings);
    return costing.price(article, code, accessories, labour, recompute, gross, lowest);
}

Decimal LinkKost(DataSession& session, const CompositionSettings& settings, const QDate& /*date*/,
                 const QString& article, const QString& code, Decimal& accessories, Decimal& labour, bool recompute,
                 bool gross, bool lowest)
{
    return LinkPrijs(session, settings, article, code, accessories, labour, recompute, gross, lowest);
}

Decimal StLinkPrijs(DataSession& session, const QString& article, const QString& code, Decimal& accessories,
                    Decimal& labour, bool recompute, bool net)
{
    detail::CallerArea caller(session);
    StandardCosting costing(session);
    return costing.price(article, code, accessories, labour, recompute, net);
}

Decimal ArtPrijs(DataSession& session, const CompositionSettings& settings, const QDate& date, const QString& article,
                 const Decimal& margin)
{
    detail::CallerArea caller(session);
    const auto art = articleRow(session, article);
    // A missing article gives an empty link, so the cost comes back as -1 and is set to 0 below.
    const QString link = art ? (*art)[f_arpx.ar_link] : QString();
    Decimal accessories;
    Decimal labour;
    Decimal cost = LinkKost(session, settings, date, article, link, accessories, labour);
    if (cost.sign() < 0)
        cost = Decimal(); // an unknown article has no cost
    // Labour is in minutes and uurkost per hour: cost 10, accessories 2 and 30 minutes at 40 give
    // 10 + 2 + 20 = 32, before the margin.
    Decimal price = cost + accessories + labour * settings.uurkost / Decimal(60);
    if (!margin.isZero())
        price = PlusPercent(price, margin);
    return price.round(settings.prtdec);
}

Decimal ArtikelPrijs(DataSession& session, const QString& article)
{
    detail::CallerArea caller(session);
    detail::Path path;
    return averageCost(session, article, path);
}

Decimal BerekenKost(DataSession& session, const QDate& /*date*/, const QString& article)
{
    return ArtikelPrijs(session, article);
}

void UpdatePrijzen(DataSession& session, const CompositionSettings& settings,
                   const std::function<void(int percent)>& progress)
{
    detail::CallerArea caller(session);
    const QString alias = QStringLiteral("rt_updprijzen");
    // A work area left open under this alias by an earlier run is used again instead of opening a
    // second one.
    auto* own = dynamic_cast<data::WorkArea*>(session.find(alias));
    data::WorkArea& arts = own ? *own : session.open(f_arpx, alias);
    arts.setOrder(f_arpx.arcod);
    // The record numbers are collected first, so the list of articles is fixed before the first
    // one is written.
    std::vector<qint64> rows;
    for (arts.goTop(); !arts.eof(); arts.skip())
        rows.push_back(arts.recno());
    const size_t total = std::max<size_t>(1, rows.size());
    size_t done = 0;
    const QDate today = clock::today();
    for (const qint64 recno : rows) {
        // A row can have been deleted since the numbers were collected.
        if (arts.goTo(recno) && !arts.isDeleted()) {
            const Record article = arts.current();
            const QString key = text::padRight(article[f_arpx.ar_grc], 3) + article[f_arpx.ar_cod];
            const QString link = text::trimRight(article[f_arpx.ar_link]);
            Decimal accessories;
            Decimal labour;
            // With `recompute` on, this also rewrites the prices in the composition lines.
            // Component prices come from the offers or from the lines, not from the ar_akp being
            // updated here.
            const Decimal cost = LinkKost(session, settings, today, key, link, accessories, labour, true);
            // Without an offer in the average a plain article has no cost to take: its price stays.
            const bool keepCost = link.isEmpty() && supplierPrices(session, article, false).empty();
            const Decimal gak = article[f_arpx.ar_gak];
            // Based on ar_gak, not on the cost just calculated: 50 with ar_bwp 20 gives 60.
            const Decimal sale = (gak + gak * article[f_arpx.ar_bwp] / Decimal(100)).round(3);
            arts.goTo(recno);
            detail::writeCurrent(arts, [&] {
                // Only the purchase price depends on this test; accessories, labour and sale price
                // are written in either case.
                if (!keepCost && cost.sign() >= 0)
                    arts.set(f_arpx.ar_akp, cost);
                arts.set(f_arpx.ar_prtoe, accessories);
                arts.set(f_arpx.ar_mont, labour);
                arts.set(f_arpx.ar_vkp, sale);
            });
        }
        // Skipped rows count too, so the last report is 100. Three articles report 33, 66 and 100.
        ++done;
        if (progress)
            progress(static_cast<int>(done * 100 / total));
    }
}

Decimal PrLevArt(const Decimal& gross, const Decimal& discount)
{
    return MinPercent(gross, discount).round(4);
}

Decimal PrDagArt(const Decimal& price, const Decimal& discount)
{
    return PrLevArt(price, discount);
}

Decimal LinkVkp(DataSession& session, const QString& code)
{
    detail::Path path;
    // Nested totals are added unrounded; only the final sum is rounded to two decimals.
    return salePrice(session, code, path).round(2);
}

} // namespace orv::routines
