/*
 * Works out the fields of an intervention sheet and of its material and hour lines from the master
 * tables, and deletes lines that a sheet no longer needs. The look-ups write into the Record the
 * caller passes in and leave saving it to the caller, whereas the two delete functions mark rows
 * in the tables at once, by record number. A project leads to a customer, so takeProject() ends in
 * takeCustomer(), and customerRow() serves both that step and the language in takeArticle().
 * minutesOf() decides what counts as no time, for the sums as well as for the test on blank hour
 * lines.
 */
#include "interventions/sheets.h"

#include "masterdata/articles/prices.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "routines/dates.h"
#include "routines/scoped.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/interventions.h"
#include "schema/projects.h"
#include "session/systemsettings.h"

namespace orv::interventions {

using data::Record;
using namespace orv::schema;

QString statusText(int status)
{
    switch (status) {
    case Open:
        return QStringLiteral("Openstaand");
    case ClosedOut:
        return QStringLiteral("Uitgeboekt");
    case Invoiced:
        return QStringLiteral("Verwerkt");
    case Warranty:
        return QStringLiteral("Waarborg");
    default:
        return {};
    }
}

std::vector<ui::ComboBox::Item> statusItems()
{
    std::vector<ui::ComboBox::Item> items;
    // Relies on the statuses being consecutive from Open to Warranty: 1 to 4 give four items, for
    // example "Verwerkt" storing 3. A status added after Warranty needs this bound and
    // statusText() extended, or it will be missing from the drop-down.
    for (int s = Open; s <= Warranty; ++s)
        items.push_back({statusText(s), Value(Decimal(s))});
    return items;
}

std::vector<ui::ComboBox::Item> calibrationItems()
{
    return {{QStringLiteral("Uitgevoerd"), Value(Decimal(1))},
            {QStringLiteral("Niet uitgevoerd"), Value(Decimal(2))},
            {QStringLiteral("Niet noodzakelijk"), Value(Decimal(3))}};
}

const documents::LineFields& materialLines()
{
    // Built on the first call and then shared, so a caller may hold on to the reference. Members
    // that are not named here keep their default values.
    static const documents::LineFields fields {.table = &f_invdpx,
                                               .number = f_invdpx.id_nr,
                                               .code = f_invdpx.id_det,
                                               .group = f_invdpx.id_grc,
                                               .article = f_invdpx.id_art,
                                               .description = f_invdpx.id_oms,
                                               .quantity = f_invdpx.id_aant,
                                               .salePrice = f_invdpx.id_prijs,
                                               .vat = f_invdpx.id_btw,
                                               .account = f_invdpx.id_imp,
                                               .unit = f_invdpx.id_vke};
    return fields;
}

// The code is trimmed for the empty test and again for the seek, so a padded code from a table
// field works as well as a typed one. The order is set first because seek() looks the code up in
// that index.
std::optional<Record> customerRow(data::DataSession& session, const QString& code)
{
    if (text::trim(code).isEmpty())
        return std::nullopt;
    routines::PrivateArea customers(session, klpx);
    customers->setOrder(klpx.code.index);
    if (!customers->seek(text::trim(code), true))
        return std::nullopt;
    return customers->current();
}

bool takeProject(data::DataSession& session, Record& sheet)
{
    // Cleared before the look-up, so that it is gone whether or not the project is found: the list
    // of weighing systems depends on the project.
    sheet.set(f_invpx.if_weeg, QString());
    const QString project = text::trim(sheet[f_invpx.if_pj]);
    routines::PrivateArea projects(session, f_pjhpx);
    projects->setOrder(f_pjhpx.code.index);
    // An empty or unknown project clears only the project description here; the site and customer
    // already on the sheet stay as they are.
    if (project.isEmpty() || !projects->seek(project, true)) {
        sheet.set(f_invpx.if_omspj, QString());
        return false;
    }
    const Record p = projects->current();
    sheet.set(f_invpx.if_omspj, text::trimRight(p[f_pjhpx.ph_oms]));
    sheet.set(f_invpx.if_naam, text::trimRight(p[f_pjhpx.ph_nam]));
    sheet.set(f_invpx.if_straat, text::trimRight(p[f_pjhpx.ph_str]));
    sheet.set(f_invpx.if_pnr, text::trim(p[f_pjhpx.ph_pnr]));
    sheet.set(f_invpx.if_wpl, text::trimRight(p[f_pjhpx.ph_wpl]));
    sheet.set(f_invpx.if_klt, text::trim(p[f_pjhpx.ph_klt]));
    // Has to come after if_klt is set, because takeCustomer() reads the customer code from the
    // sheet and not from the project.
    takeCustomer(session, sheet);
    return true;
}

void takeCustomer(data::DataSession& session, Record& sheet)
{
    const auto c = customerRow(session, sheet[f_invpx.if_klt]);
    // Written even when there is no such customer, so that an old name cannot remain beside a new
    // code. Telephone and distance keep their earlier values in that case.
    sheet.set(f_invpx.if_klnam, c ? text::trimRight((*c)[klpx.kl_nam]) : QString());
    if (c) {
        sheet.set(f_invpx.if_tel, text::trim((*c)[klpx.kl_tel]));
        sheet.set(f_invpx.if_km, (*c)[klpx.kl_km]);
    }
}

QString repairText(data::DataSession& session, const QString& code)
{
    if (text::trim(code).isEmpty())
        return {};
    routines::PrivateArea repairs(session, f_herspx);
    repairs->setOrder(f_herspx.code.index);
    return repairs->seek(text::trim(code).toUpper(), true) ? text::trimRight(repairs->current()[f_herspx.hs_oms])
                                                           : QString();
}

std::unique_ptr<data::Cursor> weighingSystemRows(data::DataSession& session, const QString& project)
{
    data::Query q(session.database());
    auto w = q.from(f_pjwpx);
    q.select(w.col(f_pjwpx.pw_oms)).select(w.col(f_pjwpx.pw_det));
    q.where(w.col(f_pjwpx.pw_pj) == Value(text::trim(project)));
    // Without a project the list is empty, whatever rows have no project.
    if (text::trim(project).isEmpty())
        q.where([](const Record&) { return false; });
    q.orderBy(w.col(f_pjwpx.pw_oms));
    return q.run(QStringLiteral("_weegsystemen"));
}

ui::RowSource weighingSystemList(data::DataSession& session, std::function<QString()> project)
{
    // The session is captured by reference and must outlive the row source. The project is read
    // through the function in the second argument and reaches the query as params.at(0), so the
    // order of the two lists must agree.
    return ui::RowSource::query(
        [&session](const std::vector<Value>& params) { return weighingSystemRows(session, params.at(0).text()); },
        {[project = std::move(project)] { return Value(text::trim(project())); }});
}

std::vector<ui::ComboBox::Item> workers(data::DataSession& session)
{
    std::vector<ui::ComboBox::Item> items;
    data::Query q(session.database());
    auto p = q.from(f_pnpx);
    q.select(p.col(f_pnpx.pn_code)).select(p.col(f_pnpx.pn_naam));
    q.orderBy(p.col(f_pnpx.pn_naam));
    const auto rows = q.run(QStringLiteral("_personeel"));
    // The positions follow the select() calls above: value(0) is the code to store, value(1) the
    // name to show.
    for (const Record& r : rows->rows())
        items.push_back({text::trimRight(r.value(1).text()), Value(text::trim(r.value(0).text()))});
    return items;
}

ArticleTerms ArticleTerms::fromSystem()
{
    const auto& m = session::msys();
    return {.prices = masterdata::priceSettings(),
            .defaultAccount = text::trim(m[session::ms.ms_imp]),
            .defaultVat = text::trim(m[session::ms.ms_btwcode])};
}

bool takeArticle(data::DataSession& session, const ArticleTerms& terms, const QString& customer, Record& line)
{
    const QString group = text::trim(line[f_invdpx.id_grc]);
    const QString code = text::trim(line[f_invdpx.id_art]);
    // The article index holds group and code as one key, with the group filled out to three
    // places: group "AB" and code "123" give "AB 123". The same key goes to the price routine
    // below.
    const QString key = group.leftJustified(3, QLatin1Char(' ')) + code;
    routines::PrivateArea articles(session, f_arpx);
    articles->setOrder(f_arpx.arcod.index);
    if (code.isEmpty() || !articles->seek(key, true)) {
        line.set(f_invdpx.id_oms, QString());
        line.set(f_invdpx.id_vke, QString());
        return false;
    }
    const Record a = articles->current();
    const auto c = customerRow(session, customer);
    const QString language = c ? text::trim((*c)[klpx.kl_t]) : QString();
    const auto pick = [&](const data::TextField& french, const data::TextField& english, const data::TextField& german,
                          const data::TextField& dutch) {
        // F, E and D choose their own language; any other code, or no customer, gives Dutch.
        // Description and unit are chosen separately, so a French customer can get a French unit
        // beside a Dutch description when only the French description is empty.
        const data::TextField& own = language == u"F" ? french
            : language == u"E"                        ? english
            : language == u"D"                        ? german
                                                      : dutch;
        const QString t = text::trimRight(a[own]);
        return t.isEmpty() ? text::trimRight(a[dutch]) : t;
    };
    line.set(f_invdpx.id_oms, pick(f_arpx.ar_omf, f_arpx.ar_ome, f_arpx.ar_omd, f_arpx.ar_omn));
    line.set(f_invdpx.id_vke, pick(f_arpx.ar_fve, f_arpx.ar_eve, f_arpx.ar_dve, f_arpx.ar_nve));
    line.set(f_invdpx.id_prijs, routines::KlPrijsArt(session, terms.prices, text::trim(customer), key, false));
    // The article's own account and VAT code come first; the system defaults are used only where
    // those are blank.
    const QString account = text::trim(a[f_arpx.ar_imp]);
    line.set(f_invdpx.id_imp, account.isEmpty() ? terms.defaultAccount : account);
    const QString vat = text::trim(a[f_arpx.ar_btw]);
    line.set(f_invdpx.id_btw, vat.isEmpty() ? terms.defaultVat : vat);
    return true;
}

namespace {

// Minutes of a time; blank and midnight count as none.
std::optional<Decimal> minutesOf(const QString& time)
{
    const QString t = text::trim(time);
    // No value, rather than zero minutes, lets hourTimes() see that a time is missing and take the
    // other one of the pair.
    if (t.isEmpty() || t == u":" || t == u"00:00")
        return std::nullopt;
    return routines::Uur2Min(t);
}

QString duration(const Decimal& minutes)
{
    return routines::Min2Uur(minutes, true);
}

} // namespace

HourTimes hourTimes(const QString& leftWorkshop, const QString& arrived, const QString& left, const QString& back)
{
    const Decimal out = minutesOf(leftWorkshop).value_or(Decimal());
    const Decimal in = minutesOf(arrived).value_or(Decimal());
    const Decimal away = minutesOf(left).value_or(Decimal());
    const Decimal home = minutesOf(back).value_or(Decimal());
    // With 07:30, 08:15, 16:00 and 16:45 the line runs from 450 to 1005 minutes: 555 in total, of
    // which 45 + 45 = 90 are travel. Without the first time, begin equals the arrival and the
    // outward travel is zero; without the last, the same holds for the way back.
    const Decimal begin = minutesOf(leftWorkshop) ? out : in;
    const Decimal end = minutesOf(back) ? home : away;
    return {duration(end - begin), duration((in - begin) + (end - away))};
}

void computeHours(Record& l)
{
    const HourTimes t = hourTimes(l[f_inupx.inu_vwpl], l[f_inupx.inu_bw], l[f_inupx.inu_ew], l[f_inupx.inu_awpl]);
    l.set(f_inupx.inu_tottijd, t.total);
    // The working time receives the same value as the total, travel included.
    l.set(f_inupx.inu_werktijd, t.total);
    l.set(f_inupx.inu_vpltijd, t.travel);
}

bool isBlankHourLine(const Record& l)
{
    // One loop serves the worker and the four times. The worker is a code, so any text in it makes
    // the line count as filled, while a time of "00:00" does not.
    for (const data::TextField* f :
         {&f_inupx.inu_wkn, &f_inupx.inu_vwpl, &f_inupx.inu_bw, &f_inupx.inu_ew, &f_inupx.inu_awpl})
        if (minutesOf(l[*f]) || (f == &f_inupx.inu_wkn && !text::trim(l[*f]).isEmpty()))
            return false;
    return Decimal(l[f_inupx.inu_km]).isZero();
}

int dropBlankHourLines(data::Database& db, const QString& number)
{
    data::Query q(db);
    auto t = q.from(f_inupx);
    q.select(t.all());
    q.where(t.col(f_inupx.inu_nr) == Value(text::trim(number)));
    const auto rows = q.run(QStringLiteral("_ficheuren"));
    const int rec = rows->table().fieldIndex(QStringLiteral("_rec_") + t.alias());
    int dropped = 0;
    for (const Record& r : rows->rows()) {
        Record l(f_inupx);
        // t.all() delivers the columns in table order, so column i loads field i. The record
        // number is a separate column, found by its name above.
        for (int i = 0; i < f_inupx.fieldCount(); ++i)
            l.load(i, r.value(i));
        if (isBlankHourLine(l)) {
            db.setDeleted(f_inupx, r.value(rec).number().toInt(), true);
            ++dropped;
        }
    }
    return dropped;
}

void deleteSheetLines(data::Database& db, const QString& number)
{
    const QString n = text::trim(number);
    // Without this return an empty number would select the lines that carry no number and delete
    // those.
    if (n.isEmpty())
        return;
    const auto drop = [&](const data::TableDef& table, const data::TextField& field) {
        data::Query q(db);
        auto t = q.from(table);
        q.select(t.col(field));
        q.where(t.col(field) == Value(n));
        const auto rows = q.run(QStringLiteral("_fichelijnen"));
        const int rec = rows->table().fieldIndex(QStringLiteral("_rec_") + t.alias());
        for (const Record& r : rows->rows())
            db.setDeleted(table, r.value(rec).number().toInt(), true);
    };
    drop(f_invdpx, f_invdpx.id_nr);
    drop(f_inupx, f_inupx.inu_nr);
}

} // namespace orv::interventions
