/*
 * Fills quote lines from the article and material tables, keeps each line's cost build-up and sale
 * price, and deletes a quote's lines. Most functions change only the Record they are given, so the
 * caller has to store it; repricing and deleting write to the database themselves. The field
 * od_link ties a line to its composition: taking an article deletes the old composition and copies
 * the article's own, so later edits never touch the master. Costs come first, from the
 * composition, and applyPrice then turns them into a unit price and an amount with the quote's
 * rates.
 */
#include "quotes/quotelines.h"

#include "masterdata/articles/prices.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "quotes/rows.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/quotes.h"

namespace orv::quotes {

using data::Query;
using data::Record;
using namespace schema;

namespace {

// With several matches the first row wins, and no order is asked for here, so callers should pass
// a condition that identifies one row.
std::optional<Record> firstRow(Query& q, const Query::TableRef& from, const data::TableDef& table)
{
    auto rows = storedRows(q, from, table);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::optional<Record> article(data::DataSession& session, const QString& group, const QString& code)
{
    // An empty code counts as no article, without a query that might match a row whose code is
    // blank.
    if (code.isEmpty())
        return std::nullopt;
    Query q(session.database());
    auto a = q.from(f_arpx);
    q.where(a.col(f_arpx.ar_grc) == Value(group) && a.col(f_arpx.ar_cod) == Value(code));
    return firstRow(q, a, f_arpx);
}

std::optional<Record> material(data::DataSession& session, const QString& code)
{
    if (code.isEmpty())
        return std::nullopt;
    Query q(session.database());
    auto m = q.from(f_mapx);
    q.where(m.col(f_mapx.ma_cod) == Value(code));
    return firstRow(q, m, f_mapx);
}

// The material found (or none): its code and description, and when found its three mark-ups.
void putMaterial(Record& line, const std::optional<Record>& m)
{
    // When nothing is found the mark-ups already in the line stay, while code and description are
    // emptied below.
    if (m) {
        line.set(f_ofdpx.od_verhmat, (*m)[f_mapx.ma_verhmat]);
        line.set(f_ofdpx.od_verhtoe, (*m)[f_mapx.ma_verhtoe]);
        line.set(f_ofdpx.od_verhwer, (*m)[f_mapx.ma_verhwer]);
    }
    line.set(f_ofdpx.od_mat, m ? text::trim((*m)[f_mapx.ma_cod]) : QString());
    line.set(f_ofdpx.od_matoms, m ? text::trimRight((*m)[f_mapx.ma_oms]) : QString());
}

// The group is padded or cut to exactly three characters before the code: group "AB" with article
// "X1" gives "AB X1", and "ABCD" gives "ABCX1".
QString articleKey(const Record& line)
{
    return QString(line[f_ofdpx.od_grc]).leftJustified(3, u' ', true) + text::trim(line[f_ofdpx.od_art]);
}

} // namespace

// Only article, description, quantity and cost count: a line with just a quantity of 2 is not
// blank, one with just a material is.
bool isBlankLine(const Record& line)
{
    return text::trim(line[f_ofdpx.od_art]).isEmpty() && text::trim(line[f_ofdpx.od_oms]).isEmpty()
        && Decimal(line[f_ofdpx.od_aant]).isZero() && Decimal(line[f_ofdpx.od_akp]).isZero();
}

void takeArticle(data::DataSession& session, const routines::CompositionSettings& settings, Record& line,
                 const QString& language, const QDate& date)
{
    // The old composition has to go before the link is overwritten, since the line is the only
    // place here that names it.
    const QString old = text::trim(line[f_ofdpx.od_link]);
    if (!old.isEmpty())
        routines::LinkDel(session, old);
    // A plain article leaves no code of the deleted copy behind.
    line.set(f_ofdpx.od_link, QString());
    const auto a = article(session, text::trim(line[f_ofdpx.od_grc]), text::trim(line[f_ofdpx.od_art]));
    // An unknown article empties description and unit, but costs and material stay as they were.
    if (!a) {
        line.set(f_ofdpx.od_oms, QString());
        line.set(f_ofdpx.od_vke, QString());
        return;
    }
    QString description;
    // Starts from the line's own unit because E and D set none: that unit then stays, and only a
    // blank one is replaced by ar_nve.
    QString unit = line[f_ofdpx.od_vke];
    if (language == u"F") {
        description = (*a)[f_arpx.ar_omf];
        unit = (*a)[f_arpx.ar_fve];
    } else if (language == u"E") {
        description = (*a)[f_arpx.ar_ome];
    } else if (language == u"D") {
        description = (*a)[f_arpx.ar_omd];
    } else {
        description = (*a)[f_arpx.ar_omn];
        unit = (*a)[f_arpx.ar_nve];
    }
    if (text::trim(description).isEmpty())
        description = (*a)[f_arpx.ar_omn];
    if (text::trim(unit).isEmpty())
        unit = (*a)[f_arpx.ar_nve];
    line.set(f_ofdpx.od_oms, text::trimRight(description));
    line.set(f_ofdpx.od_vke, text::trim(unit));
    // The link is set before the costs are taken, so that LinkKost works on the line's own copy
    // rather than on the master.
    const QString master = text::trim((*a)[f_arpx.ar_link]);
    if (!master.isEmpty())
        line.set(f_ofdpx.od_link, routines::LinkCopy(session, settings, master));
    Decimal accessories;
    Decimal minutes;
    const Decimal cost = routines::LinkKost(session, settings, date, articleKey(line),
                                            text::trim(line[f_ofdpx.od_link]), accessories, minutes, true);
    // A negative cost is stored as zero: -1 becomes 0, 12.50 stays 12.50.
    line.set(f_ofdpx.od_akp, std::max(cost, Decimal()));
    line.set(f_ofdpx.od_toeb, accessories);
    line.set(f_ofdpx.od_mont, minutes);
    putMaterial(line, material(session, text::trim((*a)[f_arpx.ar_mat])));
}

void takeMaterial(data::DataSession& session, Record& line)
{
    putMaterial(line, material(session, text::trim(line[f_ofdpx.od_mat])));
}

void costsFromComposition(data::DataSession& session, const routines::CompositionSettings& settings, Record& line,
                          const QDate& date)
{
    // A line without a composition keeps the costs it has.
    const QString link = text::trim(line[f_ofdpx.od_link]);
    if (link.isEmpty())
        return;
    Decimal accessories;
    Decimal minutes;
    const Decimal cost
        = routines::LinkKost(session, settings, date, articleKey(line), link, accessories, minutes, false);
    line.set(f_ofdpx.od_akp, std::max(cost, Decimal()));
    line.set(f_ofdpx.od_toeb, accessories);
    line.set(f_ofdpx.od_mont, minutes);
}

// Returns the existing code, or gives the line a new one and resets both flags. The new code is
// only in the record until the caller stores the line.
QString startComposition(data::DataSession& session, Record& line)
{
    QString link = text::trim(line[f_ofdpx.od_link]);
    if (link.isEmpty()) {
        link = masterdata::newCompositionCode(session);
        line.set(f_ofdpx.od_link, link);
        line.set(f_ofdpx.od_afd, false);
        line.set(f_ofdpx.od_prijzen, false);
    }
    return link;
}

// Only the link is cleared; the costs last taken from the composition remain in the line.
void dropComposition(data::DataSession& session, Record& line)
{
    const QString link = text::trim(line[f_ofdpx.od_link]);
    if (!link.isEmpty())
        routines::LinkDel(session, link);
    line.set(f_ofdpx.od_link, QString());
}

// For a line copied from another, whose link still names the source's composition. Call it once
// per copy: a second call copies again and the line loses track of the first copy.
void ownComposition(data::DataSession& session, const routines::CompositionSettings& settings, Record& line)
{
    const QString link = text::trim(line[f_ofdpx.od_link]);
    if (!link.isEmpty())
        line.set(f_ofdpx.od_link, routines::LinkCopy(session, settings, link));
}

void applyPrice(Record& line, const QuoteRates& rates)
{
    const ScreenPrice p = screenPrice(costsOf(line), rates);
    line.set(f_ofdpx.od_vkp, p.unit);
    line.set(f_ofdpx.od_prijs, p.amount);
}

int repriceQuoteLines(data::DataSession& session, const QString& quote, const QuoteRates& rates)
{
    Query q(session.database());
    auto l = q.from(f_ofdpx);
    q.where(l.col(f_ofdpx.od_nr) == Value(text::trim(quote)));
    int changed = 0;
    for (Record line : storedRows(q, l, f_ofdpx)) {
        // The row as read serves twice: to see whether a price moved, and as the old values for
        // updateRow.
        const Record before = line;
        applyPrice(line, rates);
        // Unchanged lines are neither written nor counted: if one price out of three lines moves,
        // the result is 1.
        if (Decimal(line[f_ofdpx.od_vkp]) == Decimal(before[f_ofdpx.od_vkp])
            && Decimal(line[f_ofdpx.od_prijs]) == Decimal(before[f_ofdpx.od_prijs]))
            continue;
        session.database().updateRow(f_ofdpx, line, &before);
        ++changed;
    }
    return changed;
}

// An empty rubric means the whole quote: all its lines and then its rubrics. With a rubric given,
// only that rubric's lines go and the rubric row itself stays.
void deleteQuoteLines(data::DataSession& session, const QString& quote, const QString& rubric)
{
    data::Database& db = session.database();
    Query q(session.database());
    auto l = q.from(f_ofdpx);
    data::Cond which = l.col(f_ofdpx.od_nr) == Value(text::trim(quote));
    if (!rubric.isEmpty())
        which = which && l.col(f_ofdpx.od_rnr) == Value(text::trim(rubric));
    q.where(which);
    const std::vector<Record> lines = storedRows(q, l, f_ofdpx);
    for (const Record& line : lines) {
        // The composition is deleted along with its line, or nothing would point to it any more.
        const QString link = text::trim(line[f_ofdpx.od_link]);
        if (!link.isEmpty())
            routines::LinkDel(session, link);
        db.setDeleted(f_ofdpx, line.recno(), true);
    }
    if (!rubric.isEmpty())
        return;
    Query rq(session.database());
    auto r = rq.from(f_ofrpx);
    rq.where(r.col(f_ofrpx.or_nr) == Value(text::trim(quote)));
    for (const Record& rubric : storedRows(rq, r, f_ofrpx))
        db.setDeleted(f_ofrpx, rubric.recno(), true);
}

} // namespace orv::quotes
