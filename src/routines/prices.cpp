/*
 * Works out what a customer pays for an article and remembers the prices that were used. A sale
 * price starts from the customer's price category, gives way to a running promotion and then to
 * the customer's special price, and only then passes through VAT, contributions, currency and
 * rounding. Discounts are looked for from the customer's article down to the article group. The
 * update routines shift the remembered prices of a row one generation down; the special price that
 * one of them stores is what the price lookup finds the next time.
 */
#include "routines/prices.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/areaguard.h"
#include "routines/ownarea.h"
#include "routines/report.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"

#include <algorithm>
#include <array>

namespace orv::routines {

using data::DataSession;
using data::Record;
using schema::f_arpx;
using schema::f_grpx;
using schema::f_oprpx;
using schema::klpx;
using schema::lppx;

// ---------------------------------------------------------------- VAT table

VatTable VatTable::fromRates(const std::vector<Decimal>& rates, const std::vector<VatCode>& regimes)
{
    VatTable t;
    // The code is the rate's place in the list, so a rate of zero leaves a gap and does not move
    // the later ones: rates 6, 0 and 21 give the codes "1" and "3". Stopping at nine keeps these
    // codes one digit long.
    for (size_t i = 0; i < rates.size() && i < 9; ++i)
        if (rates[i] > Decimal(0))
            t.codes.push_back({QString::number(i + 1), rates[i], rates[i].toString(2) + QLatin1Char('%')});
    // Regimes come behind the numbered rates; find() takes the first match, so a rate wins from a
    // regime with the same code.
    for (const VatCode& r : regimes)
        t.codes.push_back(r);
    return t;
}

// The result points into `codes` and holds only while that list is left unchanged; null when the
// code is unknown. Only the code asked for is trimmed, so the stored codes have to be without
// blanks.
const VatCode* VatTable::find(const QString& code) const
{
    const QString c = text::trim(code);
    for (const VatCode& v : codes)
        if (v.code == c)
            return &v;
    return nullptr;
}

// An unknown code, a code without a rate and a rate of zero all give nothing, so callers need one
// test before they calculate with VAT.
std::optional<Decimal> VatTable::rate(const QString& code) const
{
    const VatCode* v = find(code);
    if (!v || !v->rate || *v->rate <= Decimal(0))
        return std::nullopt;
    return v->rate;
}

namespace {

// An invalid date stands for today, which lets callers leave the date out.
QDate orToday(QDate date)
{
    return date.isValid() ? date : clock::today();
}

std::optional<Record> articleRow(DataSession& session, const QString& article)
{
    return detail::findRow(detail::ownArea(session, f_arpx), f_arpx.arcod, text::trimRight(article));
}

// The special-price row of a customer and an article (group + code).
std::optional<Record> specialRow(DataSession& session, const QString& customer, const QString& group,
                                 const QString& code)
{
    // The key goes by position: customer and group are padded to their field widths so that the
    // code begins at the same place in every key. The code comes last and needs no padding.
    const QString key = text::padRight(text::trim(customer), f_oprpx.op_klt.def().width)
        + text::padRight(group, f_oprpx.op_grc.def().width) + text::trimRight(code);
    return detail::findRow(detail::ownArea(session, f_oprpx), f_oprpx.code, key);
}

bool stillValid(const Record& special, QDate date)
{
    const QDate until = special[f_oprpx.op_einddatum];
    // The end date itself still counts, and a row without an end date does not run out.
    return !until.isValid() || orToday(date) <= until;
}

// The price category 1 to 9 of a customer code, or of a category given as itself.
int categoryOf(DataSession& session, const PriceSettings& settings, const QString& customer)
{
    // One character is taken as the category itself, anything longer as a customer code to look
    // up. An unknown customer leaves the category empty, which leads to the settings below.
    QString category = text::trim(customer);
    if (category.size() > 1) {
        const auto row = detail::findRow(detail::ownArea(session, klpx), klpx.code, category);
        category = row ? text::trim((*row)[klpx.kl_prijsgroep]) : QString();
    }
    // Callers use the result less one as an index into nine price fields, so nothing outside 1 to
    // 9 may get through. A customer with category "0" and settings that say "2" gets 2.
    auto valid = [](const QString& c) { return c.size() == 1 && c[0] >= QLatin1Char('1') && c[0] <= QLatin1Char('9'); };
    if (!valid(category))
        category = text::trim(settings.klprgroep);
    // Neither the customer nor the settings name a category: the first one is the standard price.
    return valid(category) ? category[0].digitValue() : 1;
}

// The last argument of PrMunt sets the direction: false here, from the base, and true in
// basePrice, towards the base. When PrMunt gives no value the result is zero, not the amount
// unconverted.
Decimal convertFromBase(DataSession& session, const PriceSettings& settings, QDate date, const QString& currency,
                        const Decimal& amount)
{
    return PrMunt(session, settings.currency, date, currency, amount, false).value_or(Decimal());
}

Decimal basePrice(DataSession& session, const PriceSettings& settings, const QString& currency, const Decimal& price)
{
    // No currency means that the price is in the base already. Both ways out round to four
    // decimals.
    if (text::trim(currency).isEmpty())
        return price.round(4);
    return PrMunt(session, settings.currency, clock::today(), currency, price, true).value_or(Decimal()).round(4);
}

} // namespace

// ---------------------------------------------------------------- prices

Decimal KlPrijsArt(DataSession& session, const PriceSettings& settings, const QString& customer, const QString& article,
                   bool withVat, const QString& currency, QDate date, bool contributions, Decimal* discount,
                   int* priceType)
{
    detail::CallerArea caller(session);
    // Both outputs are set before the first return, so that an unknown article does not leave an
    // old value with the caller.
    if (discount)
        *discount = Decimal();
    if (priceType)
        *priceType = GroupPrice;
    const auto art = articleRow(session, article);
    if (!art)
        return {};
    const QString group = (*art)[f_arpx.ar_grc];
    const QString code = (*art)[f_arpx.ar_cod];
    Decimal special;
    // A single character is a price category and not a customer, so it has no special price.
    if (text::trim(customer).size() > 1) {
        const auto row = specialRow(session, customer, group, code);
        if (row && stillValid(*row, date))
            special = (*row)[f_oprpx.op_prijs];
    }
    const int category = categoryOf(session, settings, customer);
    const Decimal fixed = (*art)[f_arpx.avkp[static_cast<size_t>(category - 1)]];
    // A fixed price in `avkp` goes before `vkp`, and zero means that it is not filled in: 0 and
    // 12.50 give 12.50, while 11 and 12.50 give 11.
    Decimal price = fixed.isZero() ? (*art)[f_arpx.vkp[static_cast<size_t>(category - 1)]] : fixed;
    const Decimal promotion = ArtikelPrijsPromotie(session, settings, article, date);
    // The matrix is used only when it is switched on and a function for it is set; otherwise the
    // discount comes from KlKortArt. This has to run before the two blocks below, which clear the
    // discount again.
    if (discount) {
        *discount = settings.kortmatrix && settings.discountMatrix
            ? settings.discountMatrix(text::trim(customer), text::padRight(group, 3) + code)
            : KlKortArt(session, settings, customer, group, code, date);
    }
    // A promotion replaces the category price even when it is higher, and takes no discount on
    // top.
    if (!promotion.isZero()) {
        price = promotion;
        if (priceType)
            *priceType = PromotionPrice;
        if (discount)
            *discount = Decimal();
    }
    // Standing after the promotion, the special price wins from it. A special row with price zero
    // changes nothing here, so a discount that KlKortArt took from that same row stays in force.
    if (!special.isZero()) {
        price = special;
        if (priceType)
            *priceType = SpecialPrice;
        if (discount)
            *discount = Decimal();
    }
    const auto rate = settings.vat.rate((*art)[f_arpx.ar_btw]);
    // With `princl` the prices hold the VAT, which is taken out first so that the steps below
    // start from a net amount: 121 at 21% becomes 100.
    if (settings.princl && rate)
        price = price / (Decimal(1) + *rate / Decimal(100));
    // Contributions are added net, between taking VAT out and putting it on, so they carry VAT as
    // well: 100 plus 2 at 21% gives 123.42.
    if (contributions)
        price += Get_tot_bijdrage(session, group, code).round(2);
    if (withVat && rate)
        price = PlusPercent(price, *rate);
    // Everything up to here is in the base currency, contributions included, so the conversion
    // comes after them and the final rounding applies to the converted amount.
    if (!text::trim(currency).isEmpty())
        price = convertFromBase(session, settings, date, currency, price);
    return price.round(settings.prtdec);
}

Decimal ArtikelPrijsPromotie(DataSession& session, const PriceSettings& settings, const QString& article, QDate date)
{
    // Zero is the answer for "no promotion", here and when no row is found; callers test for it
    // with isZero().
    if (!settings.prijsPromoties)
        return {};
    using schema::artikel_promoties_detail;
    using schema::artikel_promoties_header;
    const detail::ArticleKey key = detail::splitArticle(article);
    data::Query q(session.database());
    auto d = q.from(artikel_promoties_detail);
    const data::Query::TableRef h(&artikel_promoties_header, artikel_promoties_header.name());
    q.join(artikel_promoties_header,
           h.col(artikel_promoties_header.ap_code) == d.col(artikel_promoties_detail.apd_code));
    const QDate day = orToday(date);
    // Both ends of the period count: a promotion from the 1st to the 5th still holds on the 5th.
    q.where(d.col(artikel_promoties_detail.apd_grc) == Value(key.group)
            && d.col(artikel_promoties_detail.apd_art) == Value(key.code)
            && h.col(artikel_promoties_header.ap_van) <= Value(day)
            && h.col(artikel_promoties_header.ap_tot) >= Value(day));
    q.select(d.col(artikel_promoties_detail.apd_vkp), QStringLiteral("vkp"));
    // When several promotions of the article run on the same day, the first by promotion code is
    // taken, not the lowest price.
    q.orderBy(d.col(artikel_promoties_detail.apd_code));
    auto rows = q.run(QStringLiteral("_promotie"));
    rows->goTop();
    return rows->eof() ? Decimal() : rows->value(QStringLiteral("vkp")).number();
}

// The promotion prices of all articles from one query, for callers that go through many articles.
// The map's key is the group padded to three characters followed by the code, as ArticleKey::key()
// builds it, so a lookup must use that form.
std::map<QString, Decimal> runningPromotions(DataSession& session, const PriceSettings& settings, QDate date)
{
    std::map<QString, Decimal> out;
    if (!settings.prijsPromoties)
        return out;
    using schema::artikel_promoties_detail;
    using schema::artikel_promoties_header;
    data::Query q(session.database());
    auto d = q.from(artikel_promoties_detail);
    const data::Query::TableRef h(&artikel_promoties_header, artikel_promoties_header.name());
    q.join(artikel_promoties_header,
           h.col(artikel_promoties_header.ap_code) == d.col(artikel_promoties_detail.apd_code));
    const QDate day = orToday(date);
    q.where(h.col(artikel_promoties_header.ap_van) <= Value(day)
            && h.col(artikel_promoties_header.ap_tot) >= Value(day));
    q.select(d.col(artikel_promoties_detail.apd_grc), QStringLiteral("grc"))
        .select(d.col(artikel_promoties_detail.apd_art), QStringLiteral("art"))
        .select(d.col(artikel_promoties_detail.apd_vkp), QStringLiteral("vkp"));
    // try_emplace below keeps the first price of an article and ignores later ones. This order
    // must therefore stay the same as in ArtikelPrijsPromotie, or a list and a single lookup could
    // show different prices.
    q.orderBy(d.col(artikel_promoties_detail.apd_code));
    auto rows = q.run(QStringLiteral("_promoties"));
    // The first promotion by code wins, as for one article.
    for (rows->goTop(); !rows->eof(); rows->skip())
        out.try_emplace(text::padRight(text::trimRight(rows->value(QStringLiteral("grc")).text()), 3)
                            + text::trimRight(rows->value(QStringLiteral("art")).text()),
                        rows->value(QStringLiteral("vkp")).number());
    return out;
}

// Works on a record the caller already holds and a promotion price found earlier, without any
// lookup of its own. Special prices, contributions and currency play no part, so the result can
// differ from KlPrijsArt for a given customer.
Decimal categoryPrice(const PriceSettings& settings, const Record& article, int category, const Decimal& promotion)
{
    // A category out of range moves to the nearest end, so the index stays within the nine fields:
    // 0 counts as 1, and 12 as 9.
    const size_t n = static_cast<size_t>(std::clamp(category, 1, 9) - 1);
    const Decimal fixed = article[f_arpx.avkp[n]];
    // The same preference as in KlPrijsArt: promotion, then fixed price, then `vkp`, where zero
    // means not filled in.
    Decimal price = promotion.isZero() ? (fixed.isZero() ? Decimal(article[f_arpx.vkp[n]]) : fixed) : promotion;
    const auto rate = settings.vat.rate(article[f_arpx.ar_btw]);
    if (settings.princl && rate)
        price = price / (Decimal(1) + *rate / Decimal(100));
    return price.round(settings.prtdec);
}

// Goes from the narrowest agreement to the widest: customer and article, customer and group, then
// the group's discount for the price category. A zero on the first two levels counts as not filled
// in and passes on to the next one.
Decimal KlKortArt(DataSession& session, const PriceSettings& settings, const QString& customer, const QString& group,
                  const QString& code, QDate date)
{
    detail::CallerArea caller(session);
    const int category = categoryOf(session, settings, customer);
    const bool isCustomer = text::trim(customer).size() > 1;
    // A blank code asks for the discount of the group as a whole, so the article level is passed
    // over.
    if (isCustomer && !text::trim(code).isEmpty()) {
        const auto row = specialRow(session, customer, group, code);
        if (row && !(*row)[f_oprpx.op_kort].isZero() && stillValid(*row, date))
            return (*row)[f_oprpx.op_kort];
    }
    if (isCustomer) {
        const QString key = text::padRight(text::trim(customer), schema::f_klkor.kk_klt.def().width) + group;
        if (const auto row = detail::findRow(detail::ownArea(session, schema::f_klkor), schema::f_klkor.Groep, key)) {
            // A customer has two discounts per group, and a mark on the article chooses between
            // them. Without an article row the first one is used.
            const auto art = articleRow(session, text::padRight(group, 3) + code);
            const bool second = art && (*art)[f_arpx.ar_groepskorting2];
            const Decimal d = (*row)[second ? schema::f_klkor.kk_kort2 : schema::f_klkor.kk_kort];
            if (!d.isZero())
                return d;
        }
    }
    // The last level returns what the group holds for the category, zero included; an unknown
    // group gives zero.
    if (const auto row = detail::findRow(detail::ownArea(session, f_grpx), f_grpx.grcod, text::trim(group)))
        return (*row)[f_grpx.kor[static_cast<size_t>(category - 1)]];
    return {};
}

Decimal KlAkpArt(DataSession& session, const PriceSettings& settings, const QString& article, bool second,
                 const QString& currency)
{
    detail::CallerArea caller(session);
    const auto art = articleRow(session, article);
    if (!art)
        return {};
    const Decimal price = (*art)[second ? f_arpx.ar_nakp : f_arpx.ar_akp];
    // Without a currency the stored price goes back as it is; only a converted price is rounded to
    // two decimals.
    if (text::trim(currency).isEmpty())
        return price;
    return convertFromBase(session, settings, {}, currency, price).round(2);
}

Decimal Get_tot_bijdrage(DataSession& session, const QString& group, const QString& code)
{
    detail::CallerArea caller(session);
    const auto art = articleRow(session, text::padRight(group, 3) + code);
    if (!art)
        return {};
    const auto grp = detail::findRow(detail::ownArea(session, f_grpx), f_grpx.grcod, text::trim(group));
    // The article's own code goes before the group's, separately for each of the two
    // contributions: an article with only a recupel code of its own still takes the second
    // contribution from its group. No code, or a code without a tariff row, counts as zero.
    auto tariff = [&](const data::TextField& own, const data::TextField& ofGroup) {
        QString c = text::trim((*art)[own]);
        if (c.isEmpty() && grp)
            c = text::trim((*grp)[ofGroup]);
        if (c.isEmpty())
            return Decimal();
        const auto row = detail::findRow(detail::ownArea(session, schema::recupel), schema::recupel.code, c);
        return row ? (*row)[schema::recupel.re_tarief] : Decimal();
    };
    return tariff(f_arpx.ar_recupel, f_grpx.gr_recupel) + tariff(f_arpx.ar_bijdrage2, f_grpx.gr_bijdrage2);
}

// ---------------------------------------------------------------- price memory

namespace {

// Three generations of remembered prices in a row, newest first: each value has one field per
// generation, and the whole row shifts one place down when a new price is remembered.
struct Generations {
    const data::TableDef& table;
    const data::Tag& tag;
    const data::TextField& customer;
    const data::TextField& group;
    const data::TextField& article;
    // Each entry lists one value's fields from newest to oldest. The entries run parallel to
    // Remembered::numbers, and the second must be the price in the document currency, because
    // remember() rewrites that one when the row keeps its currency.
    std::vector<std::array<const data::NumField*, 3>> numbers; // the price in the base first
    std::array<const data::DateField*, 3> dates;
    std::array<const data::TextField*, 3> currencies;
    // There is one such field per row; it is overwritten and takes no part in the shift.
    const data::DateField& lastSale;
};

// The values of the newest generation: the first numbers (base price, price in the document currency,
// and further values), the currency and the dates.
struct Remembered {
    // Needs at least as many values as Generations::numbers has entries, since remember() walks
    // both with one index.
    std::vector<Decimal> numbers;
    QString currency;
    bool keepCurrency = false; // the row keeps its currency; the document price follows it
    Decimal base; // the base price, converted into the row's currency when it is kept
    QDate sold;
};

// Adds a row for a new pair of customer and article, or shifts the existing row and fills its
// newest place. After the prices 10, 11 and 12 the row reads 12, 11, 10; a next price of 13 drops
// the 10.
void remember(DataSession& session, const PriceSettings& settings, const Generations& g, const QString& customer,
              const detail::ArticleKey& key, const Remembered& what)
{
    auto& area = detail::ownArea(session, g.table);
    const QString rowKey = text::padRight(text::trim(customer), g.customer.def().width) + key.key();
    const QDate today = clock::today();
    // A successful search leaves the area standing on the row that the locked write below changes,
    // so nothing may move this area in between.
    if (!detail::findRow(area, g.tag, rowKey)) {
        Record r(g.table);
        r.set(g.customer, text::trim(customer));
        r.set(g.group, key.group);
        r.set(g.article, key.code);
        for (size_t i = 0; i < g.numbers.size(); ++i)
            r.set(*g.numbers[i][0], what.numbers[i]);
        r.set(*g.currencies[0], what.currency);
        r.set(*g.dates[0], today);
        r.set(g.lastSale, today);
        area.appendRecord(r);
        return;
    }
    // The lock is tried once. When another holds the row, the price is not remembered and the
    // routine returns without waiting.
    detail::writeLocked(area, [&] {
        // The shift reads from this copy, so a field that has already been overwritten cannot slip
        // into an older generation.
        const Record old = area.current();
        for (const auto& fields : g.numbers) {
            area.set(*fields[2], old[*fields[1]]);
            area.set(*fields[1], old[*fields[0]]);
        }
        area.set(*g.dates[2], old[*g.dates[1]]);
        area.set(*g.dates[1], old[*g.dates[0]]);
        area.set(*g.currencies[2], old[*g.currencies[1]]);
        area.set(*g.currencies[1], old[*g.currencies[0]]);
        for (size_t i = 0; i < g.numbers.size(); ++i)
            area.set(*g.numbers[i][0], what.numbers[i]);
        // The row's currency stays and the base price is converted into it: if 100 in the base is
        // 110 in that currency, 110 is stored. This must follow the loop above, which has just put
        // the price as passed in the same field.
        if (what.keepCurrency)
            area.set(*g.numbers[1][0], convertFromBase(session, settings, today, old[*g.currencies[0]], what.base));
        else
            area.set(*g.currencies[0], what.currency);
        area.set(*g.dates[0], today);
        // The date passed by the caller counts only here; the generation itself is dated today.
        area.set(g.lastSale, what.sold.isValid() ? what.sold : today);
    });
}

Remembered newest(DataSession& session, const PriceSettings& settings, const QString& currency, const Decimal& price,
                  QDate date, bool keepCurrency)
{
    Remembered r;
    r.base = basePrice(session, settings, currency, price);
    // The order is fixed: base price first, price as passed second. Further values are added
    // behind them by the caller.
    r.numbers = {r.base, price};
    r.currency = text::trim(currency);
    // Keeping the row's currency applies only to a price given in the base currency by name. A
    // price in another currency brings its own currency along, and an empty one does not keep
    // anything either.
    r.keepCurrency = keepCurrency && !r.currency.isEmpty() && r.currency == text::trim(settings.currency.munt);
    r.sold = date;
    return r;
}

} // namespace

void UpdKlPrijs(DataSession& session, const PriceSettings& settings, const QString& customer, const QString& article,
                const Decimal& price, const QString& currency, QDate date, bool keepCurrency)
{
    // Three characters or fewer are a group without an article code, for which no price can be
    // remembered.
    if (text::trimRight(article).size() <= 3 || !settings.zelfdeprijs)
        return;
    detail::CallerArea caller(session);
    const detail::ArticleKey key = detail::splitArticle(article);
    Remembered what = newest(session, settings, currency, price, date, keepCurrency);
    // The customer's price is read back through the VAT when prices include it: store it with the VAT.
    if (settings.princl) {
        const auto art = articleRow(session, article);
        // Only the stored number gets the VAT; `what.base` stays net. A base of 100 at 21% is
        // stored as 121, and KlPrijsArt divides it back to 100.
        if (const auto rate = art ? settings.vat.rate((*art)[f_arpx.ar_btw]) : std::nullopt)
            what.numbers[0] = PlusPercent(what.base, *rate).round(4);
    }
    // The proposed price includes a special price remembered earlier, so selling again at that
    // price does not push the older generations out.
    if (KlPrijsArt(session, settings, customer, article, false, currency) == price) {
        // The proposed price again: only the date of the last sale.
        auto& area = detail::ownArea(session, f_oprpx);
        // The search also puts the area on the row to be written. Without a special row nothing is
        // written: a sale at the ordinary price does not create one.
        if (specialRow(session, customer, key.group, key.code))
            detail::writeLocked(area, [&] { area.set(f_oprpx.op_datvk, clock::today()); });
        return;
    }
    // The first field of the first entry, `op_prijs`, is the one KlPrijsArt reads as the special
    // price.
    const Generations g {f_oprpx,
                         f_oprpx.code,
                         f_oprpx.op_klt,
                         f_oprpx.op_grc,
                         f_oprpx.op_art,
                         {{&f_oprpx.op_prijs, &f_oprpx.op_prijs2, &f_oprpx.op_prijs3},
                          {&f_oprpx.op_prijsvv, &f_oprpx.op_prijs2vv, &f_oprpx.op_prijs3vv}},
                         {&f_oprpx.op_dat, &f_oprpx.op_dat2, &f_oprpx.op_dat3},
                         {&f_oprpx.op_munt, &f_oprpx.op_munt2, &f_oprpx.op_munt3},
                         f_oprpx.op_datvk};
    remember(session, settings, g, customer, key, what);
}

void UpdLtPrijs(DataSession& session, const PriceSettings& settings, const QString& customer, const QString& article,
                const Decimal& price, const Decimal& discount, const Decimal& quantity, const QString& currency,
                QDate date, bool keepCurrency)
{
    if (text::trimRight(article).size() <= 3)
        return;
    detail::CallerArea caller(session);
    const detail::ArticleKey key = detail::splitArticle(article);
    // Unless `laatsteprijs` is set, a sale on the proposed terms is not recorded at all, not even
    // its date. Price and discount must both match: the proposed price with another discount is
    // still remembered.
    if (!settings.laatsteprijs && KlPrijsArt(session, settings, customer, article, false, currency) == price
        && KlKortArt(session, settings, customer, key.group, key.code, date) == discount)
        return;
    Remembered what = newest(session, settings, currency, price, date, keepCurrency);
    // Discount, then quantity: the same order as the third and fourth entries of the field list
    // below.
    what.numbers.push_back(discount);
    what.numbers.push_back(quantity);
    const Generations g {lppx,
                         lppx.Code,
                         lppx.lp_klt,
                         lppx.lp_grc,
                         lppx.lp_art,
                         {{&lppx.lp_prijs1, &lppx.lp_prijs2, &lppx.lp_prijs3},
                          {&lppx.lp_prijsvv1, &lppx.lp_prijsvv2, &lppx.lp_prijsvv3},
                          {&lppx.lp_kort1, &lppx.lp_kort2, &lppx.lp_kort3},
                          {&lppx.lp_aant1, &lppx.lp_aant2, &lppx.lp_aant3}},
                         {&lppx.lp_dat1, &lppx.lp_dat2, &lppx.lp_dat3},
                         {&lppx.lp_munt1, &lppx.lp_munt2, &lppx.lp_munt3},
                         lppx.lp_datvk};
    remember(session, settings, g, customer, key, what);
}

// ---------------------------------------------------------------- percentages and small lookups

Decimal MinPercent(const Decimal& amount, const Decimal& percentage)
{
    // 200 less 5% gives 190. The result is rounded to five decimals, which PlusPercent does not
    // do.
    return (amount - amount * percentage / Decimal(100)).round(5);
}

Decimal PlusPercent(const Decimal& amount, const Decimal& percentage)
{
    // Left unrounded, so that callers can go on calculating: KlPrijsArt rounds at its end,
    // UpdKlPrijs to four decimals.
    return amount + amount * percentage / Decimal(100);
}

// The change from the old to the new amount in percent, or with `ratio` the new amount as a
// percentage of the old: from 80 to 100 gives 25, or 125 as a ratio.
Decimal BerekenPercent(const Decimal& oldAmount, const Decimal& newAmount, bool ratio)
{
    // Tested before the old amount, so a new amount of zero gives 0 whatever the old one was.
    if (newAmount.isZero())
        return {};
    // Keeps the division below from a zero divisor; an amount that comes from nothing counts as
    // 100 in both forms.
    if (oldAmount.isZero())
        return Decimal(100);
    const Decimal share = newAmount / oldAmount * Decimal(100);
    return (ratio ? share : share - Decimal(100)).round(2);
}

Decimal ExclBTW(const VatTable& vat, const Decimal& amount, const QString& code)
{
    if (text::trim(code).isEmpty())
        return amount;
    const VatCode* v = vat.find(code);
    // An unknown code gives zero, whereas an empty code gives the amount back unchanged.
    if (!v)
        return {};
    if (!v->rate || *v->rate <= Decimal(0))
        return amount; // a regime holds no VAT to take out
    // The amount holds the VAT, so it is divided and not reduced by the percentage: 121 at 21%
    // gives 100.00.
    return (amount / (Decimal(1) + *v->rate / Decimal(100))).round(2);
}

QString KiesBtw(DataSession& session, const QString& language, const QString& code)
{
    using schema::btwcodes;
    detail::CallerArea caller(session);
    const auto row = detail::findRow(detail::ownArea(session, btwcodes), btwcodes.CODE, text::trim(code));
    if (!row)
        return {};
    const QString l = text::upper(text::trim(language));
    QString chosen;
    if (l == QLatin1String("F"))
        chosen = (*row)[btwcodes.btw_omsf];
    else if (l == QLatin1String("E"))
        chosen = (*row)[btwcodes.btw_omse];
    else if (l == QLatin1String("D"))
        chosen = (*row)[btwcodes.btw_omsd];
    // The fallback serves both a language other than F, E or D and a translation that was left
    // blank.
    return text::trim(chosen).isEmpty() ? (*row)[btwcodes.btw_omsn] : chosen;
}

Decimal PrEH(const PriceSettings& settings, const Decimal& price, const QString& unit)
{
    if (!settings.aant)
        return price;
    // The unit counts only when it reads as a number above zero, which also rules out a division
    // by zero: a price of 50 with unit "100" gives 0.5.
    const auto n = Decimal::parse(text::trim(unit));
    return n && *n > Decimal(0) ? price / *n : price;
}

QString prijstype(int type)
{
    switch (type) {
    case 0:
        return {};
    case 1:
        return QStringLiteral("SPECIALE PRIJS");
    case 2:
        return QStringLiteral("PROMOTIE PRIJS");
    default:
        return QStringLiteral("Onbekend");
    }
}

Decimal prijsbepaling(DataSession& session, const Decimal& price)
{
    using schema::prijsafrondingen;
    detail::CallerArea caller(session);
    auto& area = detail::ownArea(session, prijsafrondingen);
    area.setOrder(prijsafrondingen.code.index);
    area.goTop();
    // An empty table is filled on first use with one row per cent, from 0.00 to 0.99. One
    // transaction holds all hundred rows, because a table that was filled halfway would no longer
    // be empty and would not be completed later.
    if (area.eof()) {
        data::Transaction tx(session.database());
        for (int cents = 0; cents < 100; ++cents) {
            Record r(prijsafrondingen);
            r.set(prijsafrondingen.prijs, Decimal::fromScaled(cents, 2));
            area.appendRecord(r);
        }
        tx.commit();
    }
    // The tag is searched by text, so the price is first put into the form its number field has in
    // a key.
    const QString key = data::keys::segmentText(prijsafrondingen.prijs.def(), false, Value(price));
    const auto row = detail::findRow(area, prijsafrondingen.code, key);
    // Only an exact price is found, not the nearest; otherwise the user gets a message and the
    // result is zero.
    if (!row) {
        showMessage(QStringLiteral("Er is geen afronding gevonden voor deze prijs !"));
        return {};
    }
    return (*row)[prijsafrondingen.afronding];
}

QString getArtikel_Oms(DataSession& session, const QString& article)
{
    detail::CallerArea caller(session);
    const auto art = articleRow(session, article);
    return art ? text::trim((*art)[f_arpx.ar_omn]) : QString();
}

QString AkpEenheid(const QString& method)
{
    const QString m = text::trim(method);
    // The methods are compared as text, leading zero included: "07" gives kg, but "7" does not
    // match.
    for (const char* kg : {"07", "01", "05", "04", "11"})
        if (m == QLatin1String(kg))
            return QStringLiteral("kg");
    if (m == QLatin1String("03") || m == QLatin1String("09"))
        return QStringLiteral("kg/kist");
    if (m == QLatin1String("02") || m == QLatin1String("08"))
        return QStringLiteral("stuk/kist");
    if (m == QLatin1String("06"))
        return QStringLiteral("stuk");
    if (m == QLatin1String("10"))
        return QStringLiteral("Zak");
    // An unknown method gives fifteen blanks and not an empty text, so a caller that tests for
    // emptiness has to trim first.
    return QString(15, QLatin1Char(' '));
}

} // namespace orv::routines
