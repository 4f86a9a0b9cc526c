/*
 * Computes and stores the prices that articles carry, and gathers the settings that the price and
 * composition routines need. recomputeGroup drives the work: it lists the articles with one query,
 * then visits the ordinary ones, whose purchase price comes from their own purchase data, before
 * the composite ones, whose cost rollUp adds up level by level. Sale prices follow from the
 * purchase price on the same row. The functions move through work areas found by alias, so a
 * nested call that uses the same alias moves the position and range its caller sees.
 */
#include "masterdata/articles/prices.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "routines/compositions.h"
#include "routines/prices.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QRandomGenerator>
#include <QSet>

namespace orv::masterdata {

using data::DataSession;
using data::WorkArea;
using schema::f_arpx;
using schema::f_artpg;
using schema::f_sarpx;

namespace {

// A work area of these routines' own, so that the caller's areas keep their order and position.
WorkArea& ownArea(DataSession& session, const data::TableDef& table, const QString& alias)
{
    // The alias identifies the area within the session: the first call opens it, later calls get
    // the same area back with whatever position and order were left on it. Callers therefore set
    // the order themselves.
    if (auto* a = dynamic_cast<WorkArea*>(session.find(alias)))
        return *a;
    WorkArea& a = session.open(table, alias);
    a.setBuffering(data::Buffering::None);
    return a;
}

QString padded(const QString& s, int width)
{
    // Cuts as well as fills: with width 5, "AB" gets three spaces and "ABCDEFG" becomes "ABCDE",
    // so keys made with the same width can be compared as they are.
    return s.leftJustified(width, QLatin1Char(' '), true);
}

// A component line held in memory while its component is costed. The recno leads back to the row
// for writing; the component is the group filled to three characters followed by the article code,
// the form in which arcod is searched.
struct Line {
    qint64 recno;
    QString component;
    bool composite;
    Decimal quantity, price, accessories, labour;
};

// Works depth first and returns the costs for one unit of the article. The path holds the articles
// from the top down to this one, which ends a composition that contains itself: if A holds B and B
// holds A, the line for A inside B counts with its stored costs.
Decimal rollUp(DataSession& session, const QString& article, Decimal& accessories, Decimal& labour, QSet<QString>& path)
{
    accessories = Decimal();
    labour = Decimal();
    WorkArea& arts = ownArea(session, f_arpx, QStringLiteral("md_cost_arpx"));
    arts.setOrder(f_arpx.arcod);
    // An article that is not found costs nothing: the result and both reference values are zero,
    // and the path is left as it was.
    if (!arts.seek(article, true))
        return {};
    const QString key = padded(article, 28);
    path.insert(key);
    const QString link = arts[f_arpx.ar_link];
    // The lines are copied before the first is costed, because the recursive calls use the same
    // two areas and would move the position and replace the range under a loop over the table. The
    // link was read into a string for the same reason.
    std::vector<Line> lines;
    WorkArea& comp = ownArea(session, f_sarpx, QStringLiteral("md_cost_sarpx"));
    comp.setOrder(f_sarpx.code);
    if (!text::trim(link).isEmpty()) {
        comp.setRange(padded(link, 20), padded(link, 20));
        for (comp.goTop(); !comp.eof(); comp.skip())
            lines.push_back({comp.recno(), comp[f_sarpx.sar_grc].leftJustified(3) + comp[f_sarpx.sar_art],
                             comp[f_sarpx.sar_sam], comp[f_sarpx.sar_aant], comp[f_sarpx.sar_akp],
                             comp[f_sarpx.sar_toeb], comp[f_sarpx.sar_mon]});
        comp.clearRange();
    }
    Decimal goods;
    for (Line& l : lines) {
        const bool onPath = path.contains(padded(l.component, 28));
        bool write = false;
        if (l.composite && !onPath) {
            Decimal t;
            Decimal w;
            l.price = rollUp(session, l.component, t, w, path);
            l.accessories = t;
            l.labour = w;
            write = true;
        } else if (!l.composite && !onPath) {
            // An ordinary component supplies only its purchase price; the accessories and labour
            // on the line stay as they are. If the article is not found, the line's stored price
            // is used and nothing is written.
            WorkArea& a = ownArea(session, f_arpx, QStringLiteral("md_cost_arpx"));
            a.setOrder(f_arpx.arcod);
            if (a.seek(l.component, true)) {
                l.price = a[f_arpx.ar_akp];
                write = true;
            }
        }
        if (write && comp.goTo(l.recno)) {
            comp.set(f_sarpx.sar_akp, l.price);
            if (l.composite) {
                comp.set(f_sarpx.sar_toeb, l.accessories);
                comp.set(f_sarpx.sar_mon, l.labour);
            }
        }
        // A line with quantity 2 and unit costs of 5 for goods, 1 for accessories and 10 labour
        // minutes adds 10, 2 and 20.
        goods = goods + l.quantity * l.price;
        accessories = accessories + l.quantity * l.accessories;
        labour = labour + l.quantity * l.labour;
    }
    // Taken off again so that the path describes one branch only: a component that occurs under
    // two different lines is no loop and is rolled up both times.
    path.remove(key);
    return goods;
}

bool hasUsableRate(DataSession& session, const routines::CurrencySettings& currency, const QString& code)
{
    // A blank currency, or the one in the settings, needs no rate. For another currency a rate
    // must be found for today, with a coefficient other than zero.
    const QString c = text::trim(code);
    if (c.isEmpty() || c == text::trim(currency.munt))
        return true;
    const auto row = routines::findRate(session, clock::today(), c);
    if (!row)
        return false;
    const auto coef = routines::PrMuntCoef(session, currency, *row);
    return coef && !coef->isZero();
}

// The articles of a group (every article when empty) in key order, with whether each is composite: one
// query, so that a large group is not stepped through row by row.
std::vector<std::pair<qint64, bool>> articlesOf(DataSession& session, const QString& group)
{
    data::Query q(session.database());
    auto a = q.from(f_arpx, QStringLiteral("a"));
    q.select({a.col(f_arpx.ar_link)});
    if (!group.isEmpty())
        q.where(a.col(f_arpx.ar_grc) == Value(group));
    q.orderBy(a.col(f_arpx.ar_grc)).orderBy(a.col(f_arpx.ar_cod));
    auto rows = q.run(QStringLiteral("md_prices_articles"));
    // The record number is read from the result column _rec_a. Column 0 is the selected link, and
    // a link that is not blank marks the article as composite.
    const int recno = rows->table().fieldIndex(QStringLiteral("_rec_a"));
    std::vector<std::pair<qint64, bool>> out;
    out.reserve(rows->rows().size());
    for (const data::Record& r : rows->rows())
        out.emplace_back(r.value(recno).number().toInt(), !text::trim(r.value(0).text()).isEmpty());
    return out;
}

} // namespace

routines::CurrencySettings currencySettings()
{
    return routines::systemCurrencySettings();
}

routines::PriceSettings priceSettings()
{
    const auto& m = session::msys();
    const auto& v = session::sysvar();
    routines::PriceSettings p;
    p.klprgroep = m[session::ms.ms_klprgroep];
    p.princl = m[session::ms.ms_princl];
    p.prtdec = static_cast<int>(m[session::ms.ms_prtdec].toInt());
    p.zelfdeprijs = m[session::ms.ms_zelfdeprijs];
    p.aant = m[session::ms.ms_aant];
    p.prijsPromoties = v[session::sv.prijs_promoties];
    p.kortmatrix = v[session::sv.kortmatrix];
    p.laatsteprijs = v[session::sv.laatsteprijs];
    std::vector<Decimal> rates;
    // ms_btw counts from 1 and the vector from 0, so rate n lands at index n - 1.
    for (int n = 1; n <= session::ms.ms_btw.count; ++n)
        rates.push_back(m[session::ms.ms_btw(n)]);
    p.vat = routines::VatTable::fromRates(rates);
    p.currency = currencySettings();
    return p;
}

QString newCompositionCode(DataSession& session, const std::function<QString()>& draw)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    WorkArea& comp = ownArea(session, f_sarpx, QStringLiteral("md_code_sarpx"));
    comp.setOrder(f_sarpx.code);
    // Deleted composition lines hold their code too, so it is not handed out again. The flag
    // belongs to the whole session and is put back before returning. The number of draws has no
    // limit: a `draw` that keeps giving a taken code keeps the loop going.
    const bool showDeleted = session.showDeleted();
    session.setShowDeleted(true);
    for (;;) {
        QString code;
        if (draw)
            code = draw();
        else {
            code = QStringLiteral("_");
            for (int i = 0; i < 9; ++i)
                code += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
        }
        // An article that already points to the code holds it as well, even before its first line.
        WorkArea& arts = ownArea(session, f_arpx, QStringLiteral("md_code_arpx"));
        arts.setOrder(-1);
        arts.setFilter(
            data::Filter::predicate([code](const data::Record& r) { return text::trim(r[f_arpx.ar_link]) == code; }));
        arts.goTop();
        const bool usedByArticle = !arts.eof();
        arts.clearFilter();
        if (!comp.seek(padded(code, 20), false) && !usedByArticle) {
            session.setShowDeleted(showDeleted);
            return code;
        }
    }
}

Decimal stBerekenPrijs(DataSession& session, const QString& article, Decimal& accessories, Decimal& labour)
{
    QSet<QString> path;
    return rollUp(session, article, accessories, labour, path);
}

std::optional<Decimal> ordinaryPurchasePrice(DataSession& session, const routines::CurrencySettings& currency,
                                             const data::Record& article)
{
    const QString munt = article[f_arpx.ar_munt];
    if (!hasUsableRate(session, currency, munt))
        return std::nullopt;
    const Decimal how = article[f_arpx.ar_prijsbep];
    // For 0 and 1 the price is ar_akpvv as it stands; for other values it is factor times price,
    // so 12 and 2.50 give 30. The currency conversion comes before the discount.
    const Decimal base = how.isZero() || how == Decimal(1) ? article[f_arpx.ar_akpvv]
                                                           : article[f_arpx.ar_convfact] * article[f_arpx.ar_convakp];
    const auto converted = routines::PrMunt(session, currency, clock::today(), munt, base, true);
    if (!converted)
        return std::nullopt;
    return routines::MinPercent(*converted, article[f_arpx.ar_kort]);
}

void recomputeGroup(DataSession& session, const routines::CurrencySettings& currency, const QString& group, bool sale,
                    bool purchase, const std::function<void(int percent)>& progress)
{
    WorkArea& arts = ownArea(session, f_arpx, QStringLiteral("md_prices_arpx"));
    arts.setOrder(f_arpx.arcod);
    // Kept in two lists because rollUp reads ar_akp of ordinary components, which must be renewed
    // before a composite uses it. Composites need no order among themselves, as rollUp goes down
    // through their lines itself. Ordinary components outside the chosen group are not renewed and
    // count with the price they have.
    std::vector<qint64> ordinary;
    std::vector<qint64> composite;
    for (const auto& [recno, isComposite] : articlesOf(session, text::trimRight(group)))
        (isComposite ? composite : ordinary).push_back(recno);
    WorkArea& groups = ownArea(session, f_artpg, QStringLiteral("md_prices_artpg"));
    groups.setOrder(f_artpg.prijsgroep);
    const size_t total = std::max<size_t>(1, ordinary.size() + composite.size());
    size_t done = 0;
    auto visit = [&](qint64 recno, bool isComposite) {
        // A row that cannot be reached is passed over without being counted, so the reported share
        // can end below 100.
        if (!arts.goTo(recno))
            return;
        // Another workstation holds the row: an ordinary article is left as it is; a composite one keeps
        // its cost, and its sale prices follow the cost it has.
        const bool locked = arts.tryLock();
        if (!locked && !isComposite) {
            ++done;
            if (progress)
                progress(static_cast<int>(done * 100 / total));
            return;
        }
        if (purchase && locked) {
            if (isComposite) {
                Decimal t;
                Decimal w;
                const QString key = arts[f_arpx.ar_grc].leftJustified(3) + arts[f_arpx.ar_cod];
                const Decimal c = stBerekenPrijs(session, key, t, w);
                arts.goTo(recno);
                // The returned cost leaves the accessories out, and ar_akp takes both: goods of
                // 100 and accessories of 15 are stored as 115, with the 15 also in ar_prtoe. The
                // labour minutes go to ar_mont and stay out of the price.
                arts.set(f_arpx.ar_akp, c + t);
                arts.set(f_arpx.ar_prtoe, t);
                arts.set(f_arpx.ar_mont, w);
            } else {
                // Writing 1 for 0 does not change the price, since ordinaryPurchasePrice treats
                // the two alike.
                if (arts[f_arpx.ar_prijsbep].isZero())
                    arts.set(f_arpx.ar_prijsbep, Decimal(1));
                if (auto p = ordinaryPurchasePrice(session, currency, arts.current()))
                    arts.set(f_arpx.ar_akp, *p);
            }
        }
        // Has to follow the purchase step, because the mark-ups apply to the ar_akp just stored.
        // An article with a blank or unknown price group keeps its sale prices.
        if (sale && groups.seek(arts[f_arpx.ar_prgroep], true) && !text::trim(arts[f_arpx.ar_prgroep]).isEmpty()) {
            const Decimal akp = arts[f_arpx.ar_akp];
            for (size_t i = 0; i < 9; ++i)
                arts.set(f_arpx.vkp[i], routines::PlusPercent(akp, groups[f_artpg.verh[i]]));
        }
        if (locked)
            arts.unlock();
        ++done;
        if (progress)
            progress(static_cast<int>(done * 100 / total));
    };
    for (qint64 r : ordinary)
        visit(r, false);
    for (qint64 r : composite)
        visit(r, true);
}

routines::CompositionSettings compositionSettings()
{
    routines::CompositionSettings settings;
    settings.currency = currencySettings();
    // The workstation comes from the running application, the other values from the dossier's
    // system settings.
    settings.workstation = session::app().workstation;
    settings.uurkost = session::msys()[session::ms.ms_uurkost];
    settings.prtdec = static_cast<int>(session::msys()[session::ms.ms_prtdec].toInt());
    return settings;
}

} // namespace orv::masterdata
