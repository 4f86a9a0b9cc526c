// Stock: the movement log of every stock booking, and returnable empties with the balances that
// customers and suppliers hold.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// One row per booked stock movement.
struct FBvpx : data::TableDef {
    FBvpx() : TableDef("f_bvpx", "Voorraadbewegingen") { setOptional(bv_inf); }
    data::DateField bv_dat = date("bv_dat", "Datum");
    data::TextField bv_per = text("bv_per", 6, "Periode");
    data::TextField bv_grc = text("bv_grc", 3, "Groep");
    data::TextField bv_art = text("bv_art", 25, "Artikel");
    data::TextField bv_oms = text("bv_oms", 100, "Omschrijving");
    data::TextField bv_inf = text("bv_inf", 50, "Info");
    data::NumField bv_aant = number("bv_aant", 12, 3, "Aantal");
    data::TextField bv_bew = text("bv_bew", 1, "Beweging");
    data::TextField bv_dok = text("bv_dok", 2, "Soort");
    data::TextField bv_nrd = text("bv_nrd", 8, "Document");
    data::TextField bv_klt = text("bv_klt", 6, "Klant");
    data::TextField bv_ploeg = text("bv_ploeg", 6, "Ploeg");
    data::TextField bv_lev = text("bv_lev", 6, "Leverancier");
    data::TextField bv_pj = text("bv_pj", 8, "Project");
    data::NumField bv_akp = number("bv_akp", 14, 4, "Aankoopprijs");
    data::NumField bv_vkp = number("bv_vkp", 14, 4, "Verkoopprijs");
    data::TextField bv_munt = text("bv_munt", 6, "Munt");
    data::TextField bv_ehc = text("bv_ehc", 6, "Eenheid");
    data::TextField bv_user = text("bv_user", 10, "Gebruiker");
    data::NumField bv_actvr = number("bv_actvr", 12, 3, "Actuele voorraad");

    data::Tag code = tag("code", {bv_grc, bv_art, bv_dat});
};

// Returnable packaging and the firm's own count of it.
struct FLgpx : data::TableDef {
    FLgpx() : TableDef("f_lgpx", "Leeggoed") { }
    data::TextField lg_cod = text("lg_cod", 4, "Code");
    data::TextField lg_oms = text("lg_oms", 30, "Omschrijving");
    data::NumField lg_bedbef = number("lg_bedbef", 11, 2, "Prijs in BEF");
    data::NumField lg_bedeuro = number("lg_bedeuro", 11, 2, "Prijs in EURO");
    data::NumField lg_voorraad = number("lg_voorraad", 10, 0, "Voorraad");
    data::NumField lg_gewicht = number("lg_gewicht", 10, 3, "Gewicht");

    data::Tag code = primaryTag("code", {lg_cod});
    data::Tag oms = tag("oms", {lg_oms});
};

// Empties that a customer holds; a row exists only while the balance is not 0.
struct FLgklpx : data::TableDef {
    FLgklpx() : TableDef("f_lgklpx", "Leeggoed klanten") { }
    data::TextField lk_cod = text("lk_cod", 4, "Leeggoed");
    data::TextField lk_klt = text("lk_klt", 6, "Klant");
    data::NumField lk_aantal = number("lk_aantal", 10, 0, "Aantal");

    data::Tag Code = primaryTag("code", {lk_cod, lk_klt});
};

// Empties held for a supplier.
struct FLglvpx : data::TableDef {
    FLglvpx() : TableDef("f_lglvpx", "Leeggoed leveranciers") { }
    data::TextField lglv_cod = text("lglv_cod", 4, "Leeggoed");
    data::TextField lglv_lev = text("lglv_lev", 6, "Leverancier");
    data::NumField lglv_aantal = number("lglv_aantal", 10, 0, "Aantal");
    data::DateField lglv_datum = date("lglv_datum", "Laatste wijziging");

    data::Tag Code = primaryTag("code", {lglv_cod, lglv_lev});
};

extern const FBvpx& f_bvpx;
extern const FLgpx& f_lgpx;
extern const FLgklpx& f_lgklpx;
extern const FLglvpx& f_lglvpx;

} // namespace orv::schema
