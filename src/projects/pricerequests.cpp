/*
 * Turns a project's lines into price requests and lists those requests per supplier.
 * makePriceRequests sets the quantities of the existing requests to 0 and counts them again from
 * the project lines, adding a request where an article has none yet. priceRequestRows only reads:
 * it spreads each request over the suppliers asked and adds their address and article reference.
 * Both find a project's requests through the same padded project key, and new requests are
 * numbered on from the highest code in use.
 */
#include "projects/pricerequests.h"

#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "routines/ownarea.h"
#include "routines/purchasing.h"
#include "schema/articles.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/suppliers.h"

#include <algorithm>

namespace orv::projects {

using data::Record;
using routines::detail::findRow;
using routines::detail::ownArea;
using routines::detail::rowsFrom;
using schema::f_arpx;
using schema::f_larpx;
using schema::f_papx;
using schema::f_pjdpx;
using schema::f_pjhpx;
using schema::lvpx;

namespace {

// Padding to the full field width keeps project 12 apart from 123 in keys that begin with the
// project.
QString projectKey(const QString& project)
{
    return text::padRight(text::trim(project), f_papx.pa_pj.def().width);
}

// Zeros in front make codes sort as text in the order of their numbers: 20 becomes 000020 and
// comes before 000100. A number of more than six digits is not cut.
QString codeText(long long code)
{
    return QString::number(code).rightJustified(6, QLatin1Char('0'));
}

// Gives 0 for a project without requests, and a code that is not a number counts as 0 too.
long long highestCode(data::DataSession& session, const QString& project)
{
    long long highest = 0;
    for (const Record& r : rowsFrom(ownArea(session, f_papx), f_papx.pacode, projectKey(project)))
        highest = std::max(highest, text::trim(r[f_papx.pa_code]).toLongLong());
    return highest;
}

} // namespace

// With 000040 as the highest code the next is 000060; the first request of a project gets 000020.
QString nextRequestCode(data::DataSession& session, const QString& project)
{
    return codeText(highestCode(session, project) + 20);
}

// Can be run again on the same project: an existing request keeps its code, text and suppliers and
// only has its quantity counted anew. A request whose article has left the project stays, with
// quantity 0. Two project lines of the same article, for 3 and 5, end up in one request for 8.
void makePriceRequests(data::DataSession& session, const QString& project)
{
    const QString nr = text::trim(project);
    if (nr.isEmpty())
        return;
    const auto header = findRow(ownArea(session, f_pjhpx), f_pjhpx.code, nr);
    const QString description
        = header ? text::trim((*header)[f_pjhpx.ph_oms]).left(f_papx.pa_omspj.def().width) : QString();

    // The zeros and the new quantities share one transaction, so the zeros are not committed
    // without the recount.
    data::Transaction tx(session.database());
    auto& requests = ownArea(session, f_papx);
    for (const Record& r : rowsFrom(requests, f_papx.pacode, projectKey(nr))) {
        // The write below goes to the area's current row, so the area is first moved to the row
        // read; a row that can no longer be reached is skipped.
        if (!requests.goTo(r.recno()))
            continue;
        const auto lock = requests.lockWaiting();
        requests.set(f_papx.pa_aant, Decimal(0));
    }
    // Read once from the table and then raised in memory by 20 for each request added below.
    QString lineCode = codeText(highestCode(session, nr));

    auto& articles = ownArea(session, f_arpx);
    const std::vector<Record> lines
        = rowsFrom(ownArea(session, f_pjdpx), f_pjdpx.code, text::padRight(nr, f_pjdpx.pd_nr.def().width));
    // The project's lines in the order they were stored.
    std::vector<Record> ordered(lines);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Record& a, const Record& b) { return a.recno() < b.recno(); });
    for (const Record& line : ordered) {
        const QString group = text::trimRight(line[f_pjdpx.pd_grc]);
        const QString code = text::trimRight(line[f_pjdpx.pd_art]);
        const Decimal quantity = line[f_pjdpx.pd_aant];
        const auto article = code.isEmpty()
            ? std::nullopt
            : findRow(articles, f_arpx.arcod, text::padRight(group, f_arpx.ar_grc.def().width) + code);
        // An article with ar_voorraad set is requested itself. For other lines, an unknown article
        // included, the composition goes to Bestel; a line without one adds nothing.
        if (article && (*article)[f_arpx.ar_voorraad]) {
            const QString key = projectKey(nr) + text::padRight(group, f_papx.pa_grc.def().width) + code;
            // findRow leaves the area on the row it finds, and the lock, the read and the write
            // below depend on that position.
            if (findRow(requests, f_papx.artikel, key)) {
                const auto lock = requests.lockWaiting();
                requests.set(f_papx.pa_aant, requests[f_papx.pa_aant] + quantity);
                continue;
            }
            lineCode = codeText(text::trim(lineCode).toLongLong() + 20);
            Record r(f_papx);
            r.set(f_papx.pa_pj, nr);
            r.set(f_papx.pa_code, lineCode);
            r.set(f_papx.pa_omspj, description);
            r.set(f_papx.pa_grc, group);
            r.set(f_papx.pa_art, code);
            r.set(f_papx.pa_oms, text::trimRight((*article)[f_arpx.ar_omn]));
            r.set(f_papx.pa_aant, quantity);
            r.set(f_papx.pa_lev1, (*article)[f_arpx.ar_lev]);
            requests.appendRecord(r);
            continue;
        }
        const QString link = text::trim(line[f_pjdpx.pd_link]);
        if (!link.isEmpty())
            routines::Bestel(session, link, lineCode, quantity, nr, description);
    }
    tx.commit();
}

const RequestRows& requestRows()
{
    static const RequestRows rows;
    return rows;
}

// A request naming two suppliers gives two rows and one naming none gives no row; requests with
// quantity 0 are listed as well. The result is a cursor of its own, so changing it does not touch
// the requests.
std::unique_ptr<data::Cursor> priceRequestRows(data::DataSession& session, const QString& project)
{
    const RequestRows& f = requestRows();
    auto out = std::make_unique<data::Cursor>(data::CursorDef::like(f, f.name()), f.name());
    const QString nr = text::trim(project);
    // A blank project gives an empty cursor with its columns in place, not a null pointer.
    if (nr.isEmpty())
        return out;

    struct Row {
        QString supplier;
        Record line;
    };
    std::vector<Row> rows;
    for (const Record& line : rowsFrom(ownArea(session, f_papx), f_papx.pacode, projectKey(nr)))
        for (const data::TextField* asked : {&f_papx.pa_lev1, &f_papx.pa_lev2, &f_papx.pa_lev3}) {
            const QString supplier = text::trim(line[*asked]);
            if (!supplier.isEmpty())
                rows.push_back({supplier, line});
        }
    // Brings each supplier's rows together; the stable sort keeps them in the order the requests
    // were read.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.supplier < b.supplier; });

    auto& suppliers = ownArea(session, lvpx);
    auto& references = ownArea(session, f_larpx);
    for (const Row& row : rows) {
        const Record& line = row.line;
        const auto s = findRow(suppliers, lvpx.code, row.supplier);
        const QString group = text::padRight(text::trimRight(line[f_papx.pa_grc]), f_larpx.lar_grc.def().width);
        const QString article = text::padRight(text::trimRight(line[f_papx.pa_art]), f_larpx.lar_cod.def().width);
        // Group and article are padded to their widths because the supplier follows them in the
        // same key.
        const auto reference = findRow(references, f_larpx.LARLEV, group + article + row.supplier);
        auto cut
            = [](const QString& t, const data::TextField& field) { return text::trimRight(t).left(field.def().width); };
        out->append();
        out->set(f.pr_pj, nr);
        out->set(f.pr_lev, row.supplier);
        // For a supplier that is not found the row stays, with its code but without name and
        // address.
        if (s) {
            out->set(f.pr_lvnam, cut((*s)[lvpx.lv_nam], f.pr_lvnam));
            out->set(f.pr_lvnam2, cut((*s)[lvpx.lv_nam2], f.pr_lvnam2));
            out->set(f.pr_lvnam3, cut((*s)[lvpx.lv_nam3], f.pr_lvnam3));
            out->set(f.pr_lvstr, cut((*s)[lvpx.lv_str], f.pr_lvstr));
            out->set(f.pr_lvwpl, cut((*s)[lvpx.lv_wpl], f.pr_lvwpl));
            out->set(f.pr_lvpnr, cut((*s)[lvpx.lv_pnr], f.pr_lvpnr));
        }
        out->set(f.pr_grc, line[f_papx.pa_grc]);
        out->set(f.pr_art, line[f_papx.pa_art]);
        out->set(f.pr_oms, cut(line[f_papx.pa_oms], f.pr_oms));
        out->set(f.pr_ref, reference ? QString((*reference)[f_larpx.lar_ref]) : QString());
        // Only the listed quantity is rounded to a whole number; the request keeps its decimals,
        // so 3.2 is listed as 3.
        out->set(f.pr_aant, Decimal(line[f_papx.pa_aant]).round(0));
    }
    out->acceptChanges();
    // Appending leaves the cursor on the last row; the caller gets it on the first.
    out->goTop();
    return out;
}

} // namespace orv::projects
