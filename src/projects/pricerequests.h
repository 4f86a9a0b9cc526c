// The price requests of a project: what the firm asks its suppliers a price for before it buys the material.
// The request lines (f_papx) are made from the project's lines, one per article, then edited by hand (up to
// three suppliers a line) and printed once per supplier asked.
#pragma once

#include "platform/data/cursor.h"
#include "platform/data/dictionary.h"

#include <QString>
#include <memory>

namespace orv::data {
class DataSession;
}

namespace orv::projects {

// Makes the request lines of the project again from its lines, in one transaction. Every existing line of the
// project first goes to quantity 0 (it keeps its suppliers and description); then each line of a stock article
// adds its quantity to the article's request line or makes one (the article's Dutch name, its supplier first),
// a line that is no stock article but carries a composition adds the composition's material, and any other line
// is passed over. New lines take the highest code of the project + 20.
void makePriceRequests(data::DataSession& session, const QString& project);

// The code of the next request line of the project: its highest line code + 20 ("000020" for the first).
QString nextRequestCode(data::DataSession& session, const QString& project);

// The print rows of the project's requests: one row per line and supplier asked (first, second, third),
// grouped by supplier, the lines in code order within a supplier. Lines without a supplier are left out.
struct RequestRows : data::TableDef {
    RequestRows() : TableDef("CurPrj", "Prijsaanvraag") { }
    data::TextField pr_pj = text("pr_pj", 8, "Project");
    data::TextField pr_lev = text("pr_lev", 6, "Leverancier");
    data::TextField pr_lvnam = text("pr_lvnam", 30, "Naam");
    data::TextField pr_lvnam2 = text("pr_lvnam2", 30, "Naam 2");
    data::TextField pr_lvnam3 = text("pr_lvnam3", 30, "Naam 3");
    data::TextField pr_lvstr = text("pr_lvstr", 30, "Straat");
    data::TextField pr_lvwpl = text("pr_lvwpl", 30, "Gemeente");
    data::TextField pr_lvpnr = text("pr_lvpnr", 5, "Postnr");
    data::TextField pr_grc = text("pr_grc", 3, "Groep");
    data::TextField pr_art = text("pr_art", 25, "Artikel");
    data::TextField pr_oms = text("pr_oms", 42, "Omschrijving");
    data::TextField pr_ref = text("pr_ref", 25, "Referentie leverancier");
    data::NumField pr_aant = number("pr_aant", 8, 0, "Aantal");
};
const RequestRows& requestRows();

std::unique_ptr<data::Cursor> priceRequestRows(data::DataSession& session, const QString& project);

} // namespace orv::projects
