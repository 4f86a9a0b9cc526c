// The shop counter and the warehouse floor: cash tickets with their lines, inventories with their counted
// lines, and the people who take goods out of the store.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// One row per cash ticket.
struct FKhpx : data::TableDef {
    FKhpx() : TableDef("f_khpx", "Kassatickets") { }
    data::TextField kh_nr = text("kh_nr", 8, "Ticketnr");
    data::TextField kh_klant = text("kh_klant", 6, "Code klant");
    data::TextField kh_pers = text("kh_pers", 3, "Personeelscode");
    data::DateField kh_dat = date("kh_dat", "Datum");
    data::TextField kh_pc = text("kh_pc", 10, "Kassa");
    data::TextField kh_munt = text("kh_munt", 6, "Munt");
    data::NumField kh_totbef = number("kh_totbef", 11, 2, "Totaal");
    data::NumField kh_totvv = number("kh_totvv", 11, 2, "Totaal munt");
    data::NumField kh_ontvangen = number("kh_ontvangen", 11, 2, "Ontvangen");
    data::NumField kh_terug = number("kh_terug", 11, 2, "Terug te geven");
    data::NumField kh_betaling = number("kh_betaling", 1, 0, "Wijze van betaling");
    data::BoolField kh_fact = logical("kh_fact", "Gefactureerd");

    data::Tag code = primaryTag("code", {kh_nr});
    data::Tag datum = tag("datum", {kh_dat, kh_nr});
};

// One row per line of a cash ticket.
struct FKdpx : data::TableDef {
    FKdpx() : TableDef("f_kdpx", "Lijnen kassatickets") { }
    data::TextField kd_nr = text("kd_nr", 8, "Ticketnr");
    data::TextField kd_det = text("kd_det", 6, "Lijn");
    data::TextField kd_grc = text("kd_grc", 3, "Groep");
    data::TextField kd_art = text("kd_art", 25, "Artikel");
    data::TextField kd_oms = text("kd_oms", 100, "Omschrijving");
    data::NumField kd_aant = number("kd_aant", 12, 3, "Aantal");
    data::TextField kd_vke = text("kd_vke", 6, "Per");
    data::NumField kd_vkp = number("kd_vkp", 14, 4, "Verkoopprijs");
    data::NumField kd_kort = number("kd_kort", 6, 2, "Kort");
    data::TextField kd_btw = text("kd_btw", 1, "BTW");

    data::Tag code = tag("code", {kd_nr, kd_det});
};

// One row per inventory: the moment its snapshot of the stock was taken.
struct FIvhpx : data::TableDef {
    FIvhpx() : TableDef("f_ivhpx", "Inventarissen") { }
    data::DateField ivh_dat = date("ivh_dat", "Datum");
    data::TextField ivh_tijd = text("ivh_tijd", 8, "Tijd");
    data::TextField ivh_link = text("ivh_link", 10, "Inventaris");

    data::Tag link = primaryTag("link", {ivh_link});
    data::Tag code = tag("code", {ivh_dat, ivh_tijd});
};

// The counted lines of an inventory, each with two pairs of figures (the "B" and the "W" quantity and price).
struct FIvdpx : data::TableDef {
    FIvdpx() : TableDef("f_ivdpx", "Lijnen inventaris") { }
    data::TextField ivd_link = text("ivd_link", 10, "Inventaris");
    data::TextField ivd_grc = text("ivd_grc", 3, "Groep");
    data::TextField ivd_art = text("ivd_art", 25, "Artikel");
    data::TextField ivd_oms = text("ivd_oms", 42, "Omschrijving");
    data::TextField ivd_mer = text("ivd_mer", 20, "Merk");
    data::NumField ivd_aant = number("ivd_aant", 10, 2, "Aantal");
    data::NumField ivd_akp = number("ivd_akp", 11, 2, "Ak. Prijs");
    data::NumField ivd_waant = number("ivd_waant", 10, 2, "Aantal (W)");
    data::NumField ivd_wakp = number("ivd_wakp", 11, 2, "Ak. Prijs (W)");

    data::Tag code = tag("code", {ivd_link});
    data::Tag Link = tag("link", {ivd_link, ivd_grc, ivd_art});
    data::Tag Oms = tag("oms", {ivd_link, upper(ivd_oms)});
};

// The people who take goods out of the store at the withdrawal terminal.
struct Usersst : data::TableDef {
    Usersst() : TableDef("usersst", "Gebruikers stock") { }
    data::TextField ust_code = text("ust_code", 10, "Code");
    data::TextField ust_naam = text("ust_naam", 30, "Naam");

    data::Tag code = primaryTag("code", {ust_code});
    data::Tag naam = tag("naam", {ust_naam});
};

extern const FKhpx& f_khpx;
extern const FKdpx& f_kdpx;
extern const FIvhpx& f_ivhpx;
extern const FIvdpx& f_ivdpx;
extern const Usersst& usersst;

} // namespace orv::schema
