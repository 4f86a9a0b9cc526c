/*
 * Opens compositions level by level and turns a composition code into the price of one unit and,
 * on request, into rows for its components. Walk does the priced descent: DetailLijn hands on its
 * components as they come, while the invoice and delivery-note variants share documentVariant,
 * which walks first and then converts the components to print rows. PRJDetailLijn has a descent of
 * its own that multiplies quantities and prices nothing. Both descents read their lines through
 * compositionLines and keep the path of open codes, which ends a composition that contains itself.
 */
#include "sales/print/explosion.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/records.h"
#include "schema/articles.h"

namespace orv::sales::print {

using data::Record;
using schema::f_sarpx;

namespace {

// The lines of a composition in line order; read into a cursor, so that no work area of the caller moves.
std::vector<Record> compositionLines(data::DataSession& session, const QString& code)
{
    // Everything is copied out before the caller goes on, so a deeper level does not start while
    // this cursor is still being read.
    data::Query q(session.database());
    auto s = q.from(f_sarpx);
    q.where(s.col(f_sarpx.sar_cod) == Value(text::trim(code))).orderBy(s.col(f_sarpx.sar_lnr));
    auto rows = q.run(QStringLiteral("_samenstelling"));
    std::vector<Record> out;
    for (rows->goTop(); !rows->eof(); rows->skip())
        out.push_back(rows->current());
    return out;
}

// The unit price of a plain component: its costs with the line's mark-ups, and its labour at the hour rate.
Decimal plainPrice(const Record& c, const ExplosionRates& r)
{
    // The flag moves the purchase price from the material to the accessories, where it takes the
    // other mark-up; it counts under one of the two, not both.
    const bool asAccessory = c[f_sarpx.sar_prtoeb];
    const Decimal purchase = c[f_sarpx.sar_akp];
    const Decimal material = asAccessory ? Decimal() : purchase;
    const Decimal accessories = c[f_sarpx.sar_toeb] + (asAccessory ? purchase : Decimal());
    const Decimal hundred(100);
    const Decimal goods
        = material + material * r.markUpMaterial / hundred + accessories + accessories * r.markUpAccessories / hundred;
    // With an hour cost of 40, 0.50 per km and a distance of 10, the hour costs 40 + 0.50 * 10 * 2
    // = 50. A labour mark-up of 10 % makes it 55, and 30 minutes of it 27.50.
    const Decimal hour = r.hourCost + r.kmCost * r.distance * Decimal(2);
    const Decimal labour = (hour + hour * r.markUpLabour / hundred) * c[f_sarpx.sar_mon] / Decimal(60);
    return (goods + labour).round(r.decimals);
}

// The state of one priced descent. The session and the rates are held by reference and must
// outlive it; rows may be null when just the price is wanted.
struct Walk {
    data::DataSession& session;
    const ExplosionRates& rates;
    bool zeroCountsAsOne;
    std::vector<ExplodedComponent>* rows;
    std::vector<QString> path; // the composition codes being walked

    // Gives the price of one unit, with the sum of this level not rounded. The print and prices
    // arguments steer what is written to rows and do not change the sum.
    Decimal run(const QString& code, int level, bool print, bool prices)
    {
        const QString own = text::trim(code);
        // The path holds the open branch, not every code met: a composition used in two separate
        // branches is priced both times.
        path.push_back(own);
        Decimal sum;
        for (const Record& c : compositionLines(session, own)) {
            size_t at = 0;
            if (print && rows) {
                ExplodedComponent e;
                e.level = level;
                e.lineCode = text::trim(c[f_sarpx.sar_lnr]);
                e.group = text::trim(c[f_sarpx.sar_grc]);
                e.article = text::trim(c[f_sarpx.sar_art]);
                e.unit = text::trim(c[f_sarpx.sar_vke]);
                e.text = text::trimRight(c[f_sarpx.sar_omn]);
                e.description = QString(2 * std::max(level, 0), u' ') + e.text;
                e.quantity = c[f_sarpx.sar_aant];
                // Kept as an index because the nested run appends to the same vector and may move
                // its elements, which would leave a reference dangling.
                at = rows->size();
                rows->push_back(std::move(e));
            }
            // The two print choices can only narrow on the way down: a deeper level is written
            // when this line was written and asks for its detail, but it is priced either way.
            const QString link = text::trim(c[f_sarpx.sar_link]);
            Decimal unit;
            if (!link.isEmpty()) {
                // A component that leads back onto the path would never end: it counts 0.
                if (std::find(path.begin(), path.end(), link) == path.end())
                    unit = run(link, level + 1, print && c[f_sarpx.sar_afddet], prices && c[f_sarpx.sar_afdpr])
                               .round(rates.decimals);
            } else {
                unit = plainPrice(c, rates);
            }
            // The row was added before the descent and gets its price here, since the price of a
            // composite is known only after its own components.
            if (print && prices && rows)
                (*rows)[at].price = unit;
            const Decimal quantity = c[f_sarpx.sar_aant];
            // With a unit price of 12.50 and quantity 0, DetailLijn adds 0 and the document
            // variants add 12.50; the row itself shows the stored quantity.
            sum += unit * (zeroCountsAsOne ? routines::ZeroIsOne(quantity) : quantity);
        }
        path.pop_back();
        return sum;
    }
};

Decimal documentVariant(data::DataSession& session, const QString& code, int level, bool print, bool prices,
                        const ExplosionRates& rates, int choice, const PrintRow& line, std::vector<PrintRow>* rows)
{
    std::vector<ExplodedComponent> components;
    Walk walk {session, rates, true, &components, {}};
    const Decimal unit = walk.run(code, level, print, prices);
    if (rows) {
        QString topLine;
        for (const ExplodedComponent& c : components) {
            // A composite is listed before its own components, so the line code taken here is
            // still the right one for the deeper rows that follow.
            if (c.level == level)
                topLine = c.lineCode;
            PrintRow r;
            r.rnr = line.rnr;
            r.roms = line.roms;
            r.afddet = line.afddet;
            r.afdpr = line.afdpr;
            r.btw = line.btw;
            r.backorder = line.backorder;
            r.taal = line.taal;
            // Sub-components keep the line code of their top component, so that they sort under it.
            r.det = line.det.leftJustified(6, u' ', true) + topLine;
            r.gro = QString(2 * std::max(c.level, 0), u' ') + c.group;
            r.art = c.article;
            r.vke = c.unit;
            r.aant = c.quantity;
            r.prijs = c.price;
            // Takes the stored text and not the indented description, because componentDescription
            // puts in the blanks itself.
            r.doms = componentDescription(choice, c.group, c.article, c.text, c.level);
            r.klein = true;
            rows->push_back(std::move(r));
        }
    }
    return unit;
}

} // namespace

Decimal DetailLijn(data::DataSession& session, const QString& code, int level, bool print, bool prices,
                   const ExplosionRates& rates, std::vector<ExplodedComponent>* rows)
{
    Walk walk {session, rates, false, rows, {}};
    return walk.run(code, level, print, prices);
}

Decimal fkDetailLijn(data::DataSession& session, const QString& code, int level, bool print, bool prices,
                     const ExplosionRates& rates, int descriptionChoice, const PrintRow& line,
                     std::vector<PrintRow>* rows)
{
    return documentVariant(session, code, level, print, prices, rates, descriptionChoice, line, rows);
}

Decimal lbDetailLijn(data::DataSession& session, const QString& code, int level, bool print, bool prices,
                     const ExplosionRates& rates, int descriptionChoice, const PrintRow& line,
                     std::vector<PrintRow>* rows)
{
    return documentVariant(session, code, level, print, prices, rates, descriptionChoice, line, rows);
}

Decimal PRJDetailLijn(data::DataSession& session, const QString& code, const Decimal& quantity,
                      std::vector<ProjectComponent>* rows)
{
    std::vector<QString> path;
    // A std::function, so that the lambda can call itself by name.
    std::function<void(const QString&, const Decimal&)> walk = [&](const QString& composition, const Decimal& n) {
        path.push_back(text::trim(composition));
        for (const Record& c : compositionLines(session, composition)) {
            const QString link = text::trim(c[f_sarpx.sar_link]);
            // For 2 units of a composition with 3 of a sub-composition that holds 4 of an article,
            // the count is 2 * 3 * 4 = 24. A quantity of 0 makes everything below it 0.
            const Decimal count = n * c[f_sarpx.sar_aant];
            if (!link.isEmpty()) {
                if (std::find(path.begin(), path.end(), link) == path.end())
                    walk(link, count);
                continue;
            }
            // The minutes go out as stored on the component; they are not multiplied by the count.
            if (rows)
                rows->push_back({text::trim(c[f_sarpx.sar_grc]), text::trim(c[f_sarpx.sar_art]),
                                 text::trimRight(c[f_sarpx.sar_omn]), text::trim(c[f_sarpx.sar_vke]), count,
                                 c[f_sarpx.sar_mon]});
        }
        path.pop_back();
    };
    walk(code, quantity);
    return Decimal();
}

} // namespace orv::sales::print
