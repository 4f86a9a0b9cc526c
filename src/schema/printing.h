// The printing framework's own tables: the dossier's paper kinds with the printer and tray each
// workstation gives them, and the document flow of each document code over those paper kinds.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// A paper kind is one "*SYSTEEM" row (its name) plus at most one row per workstation with the printer
// and tray that workstation prints it on. All rows of a paper kind share `prt_id`.
struct Prtdef : data::TableDef {
    Prtdef() : TableDef("prtdef", "Papiersoorten") { }
    data::TextField prt_user = text("prt_user", 15, "Werkpost");
    data::TextField prt_id = text("prt_id", 10, "Papiersoort");
    data::TextField prt_naam = text("prt_naam", 60, "Naam");
    data::TextField prt_printer = text("prt_printer", 254, "Printer");
    data::NumField prt_lade = number("prt_lade", 4, 0, "Lade");
    data::TextField prt_dspnaam = text("prt_dspnaam", 254, "Omschrijving");

    data::Tag code = tag("code", {prt_user, prt_id});
};

// The rows of a document code's flow, read in `pd_order` (1 to n): print so many copies on that paper
// kind, with or without the letterhead.
struct Prtdefdc : data::TableDef {
    Prtdefdc() : TableDef("prtdefdc", "Documentstroom") { }
    data::TextField pd_code = text("pd_code", 3, "Document");
    data::NumField pd_order = number("pd_order", 4, 0, "Volgorde");
    data::TextField pd_id = text("pd_id", 10, "Papiersoort");
    data::TextField pd_naam = text("pd_naam", 254, "Omschrijving");
    data::NumField pd_copies = number("pd_copies", 4, 0, "Copies");
    data::BoolField pd_printheader = logical("pd_printheader", "Briefhoofd");

    data::Tag code = tag("code", {pd_code, pd_order});
};

extern const Prtdef& prtdef;
extern const Prtdefdc& prtdefdc;

} // namespace orv::schema
