// A line of extra or reduced work on a project and its unit selling price, built from three parts: the
// material (purchase price plus its mark-up), the accessories (an amount plus its mark-up) and the labour
// (minutes at the project's hourly cost with the travel, plus its mark-up). The line is a record of its own
// that the caller hands in and reads back; it belongs to no table.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/dictionary.h"
#include "platform/data/record.h"

namespace orv::data {
class DataSession;
}
namespace orv::routines {
struct CompositionSettings;
}

namespace orv::projects {

struct ExtraWorkLine : data::TableDef {
    ExtraWorkLine() : TableDef("_meerwerk", "Meerwerken/Minwerken") { }
    data::TextField vd_grc = text("vd_grc", 3, "Groep");
    data::TextField vd_art = text("vd_art", 25, "Artikel");
    data::TextField vd_oms = text("vd_oms", 100, "Omschrijving");
    data::NumField vd_aant = number("vd_aant", 12, 3, "Aantal");
    data::TextField vd_vke = text("vd_vke", 6, "Per");
    data::NumField vd_prijs = number("vd_prijs", 14, 4, "Aankoopprijs");
    data::NumField vd_toeb = number("vd_toeb", 14, 4, "Toebehoren");
    data::NumField vd_mont = number("vd_mont", 4, 0, "Montage");
    data::NumField vd_verhmat = number("vd_verhmat", 6, 2, "Verhoging materiaal");
    data::NumField vd_verhtoe = number("vd_verhtoe", 6, 2, "Verhoging toebehoren");
    data::NumField vd_verhwer = number("vd_verhwer", 6, 2, "Verhoging werkuren");
    data::TextField vd_link = text("vd_link", 20, "Samenstelling");
    data::NumField vd_akp = number("vd_akp", 14, 4, "Kostprijs");
    data::TextField vd_mat = text("vd_mat", 3, "Materiaal");
    data::TextField vd_matoms = text("vd_matoms", 254, "Omschrijving materiaal");
};
const ExtraWorkLine& extraWorkLine();

// The parts of the unit selling price, each to two decimals; the quantity does not enter them.
struct ExtraWorkPrice {
    Decimal material;
    Decimal accessories;
    Decimal labour;
    [[nodiscard]] Decimal selling() const { return material + accessories + labour; }
};

// The price of the line on the project (a row of f_pjhpx: its hourly cost, cost per km and distance).
ExtraWorkPrice extraWorkPrice(const data::Record& line, const data::Record& project);

// The article of the line's group and code chosen: its text and unit in the project's language, a copy of its
// composition of the line's own, the cost (also the purchase price to start from) with the accessories and labour
// minutes of that composition, and the mark-ups of its material class. An unknown article empties the text, the unit
// and the composition and sets the purchase price to 0.
void takeExtraWorkArticle(data::DataSession& session, const routines::CompositionSettings& settings, data::Record& line,
                          const data::Record& project);

} // namespace orv::projects
