// Suppliers with their contacts and log lines.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

struct Lvpx : data::TableDef {
    Lvpx() : TableDef("lvpx", "Leveranciers") { }
    data::TextField lv_cod = text("lv_cod", 6, "Leverancier");
    data::TextField lv_opv = text("lv_opv", 30, "Opvraag");
    data::TextField lv_nam = text("lv_nam", 50, "Naam");
    data::TextField lv_nam2 = text("lv_nam2", 50, "Naam 2");
    data::TextField lv_nam3 = text("lv_nam3", 50, "Naam 3");
    data::TextField lv_str = text("lv_str", 50, "Adres");
    data::TextField lv_pnr = text("lv_pnr", 5, "Postnr");
    data::TextField lv_wpl = text("lv_wpl", 50, "Gemeente");
    data::TextField lv_lnd = text("lv_lnd", 6, "Land");
    data::TextField lv_eeg = text("lv_eeg", 2, "BTW land");
    data::TextField lv_nbtw = text("lv_nbtw", 20, "BTW Nr");
    data::TextField lv_t = text("lv_t", 1, "Taal");
    data::TextField lv_tel = text("lv_tel", 100, "Telefoon");
    data::TextField lv_fax = text("lv_fax", 100, "Fax");
    data::TextField lv_gsm = text("lv_gsm", 25, "GSM");
    data::TextField lv_email = text("lv_email", 50, "E-mail");
    data::TextField lv_website = text("lv_website", 100, "Website");
    data::TextField lv_opm = memo("lv_opm", "Info");
    data::TextField lv_mnt = text("lv_mnt", 6, "Muntcode");
    data::BoolField lv_prz = logical("lv_prz", "Afdruk prijzen op bestelbon");
    data::TextField lv_typ = text("lv_typ", 6, "Type");
    data::TextField lv_lvstatus = text("lv_lvstatus", 1, "Status");
    data::DateField lv_rvdat1 = date("lv_rvdat1", "Creatie");
    data::DateField lv_rvdat2 = date("lv_rvdat2", "Wijzig");
    data::TextField lv_userw = text("lv_userw", 3, "Gewijzigd door");
    data::TextField lv_bank = text("lv_bank", 20, "Rekeningnr");
    data::TextField lv_bvw = text("lv_bvw", 6, "Betaling");
    data::NumField lv_kortkon = number("lv_kortkon", 6, 2, "Korting kontant");
    data::TextField lv_rvc4 = text("lv_rvc4", 6, "Levering");
    data::TextField lv_swift = text("lv_swift", 11, "BIC code");
    data::TextField lv_iban = text("lv_iban", 34, "Iban nr");
    data::TextField lv_bankgeg1 = text("lv_bankgeg1", 35, "Bank");
    data::TextField lv_betwijze = text("lv_betwijze", 3, "Betalingswijze");
    data::TextField lv_kost = text("lv_kost", 4, "Kosten");
    data::TextField lv_betbalans = text("lv_betbalans", 3, "Rubriek betalingsbalans");
    data::BoolField lv_rvl1 = logical("lv_rvl1", "Niet in betaalvoorstel");
    data::BoolField lv_rvl2 = logical("lv_rvl2", "Totaal niet uitsplitsen");
    data::TextField lv_nota = memo("lv_nota", "Nota");
    data::TextField lv_imp1 = text("lv_imp1", 6, "Boekingscode 1");
    data::TextField lv_imp2 = text("lv_imp2", 6, "Boekingscode 2");
    data::TextField lv_imp3 = text("lv_imp3", 6, "Boekingscode 3");
    data::NumField lv_proc1 = number("lv_proc1", 6, 2, "Percentage 1");
    data::NumField lv_proc2 = number("lv_proc2", 6, 2, "Percentage 2");
    data::NumField lv_proc3 = number("lv_proc3", 6, 2, "Percentage 3");
    data::NumField lv_aftbtw = number("lv_aftbtw", 6, 2, "BTW niet aftrekbaar");
    data::TextField lv_rvc2 = text("lv_rvc2", 6, "Btwcode");
    data::NumField lv_rvn1 = number("lv_rvn1", 1, 0, "Persoon");

    data::Tag code = primaryTag("code", {lv_cod});
    data::Tag lvcod = tag("lvcod", {lv_cod});
    data::Tag opv = tag("opv", {lv_opv});
};

// A supplier's contacts; stored again as a whole set when the supplier is saved.
struct FKplvpx : data::TableDef {
    FKplvpx() : TableDef("f_kplvpx", "Kontakten leveranciers") { }
    data::TextField kp_ref = text("kp_ref", 6, "Leverancier");
    data::TextField kp_cod = text("kp_cod", 6, "Lijn");
    data::TextField kp_nam = text("kp_nam", 50, "Naam");
    data::TextField kp_funktie = text("kp_funktie", 30, "Funktie");
    data::TextField kp_str = text("kp_str", 50, "Straat");
    data::TextField kp_pnr = text("kp_pnr", 5, "Postnr");
    data::TextField kp_gem = text("kp_gem", 50, "Gemeente");
    data::TextField kp_tel = text("kp_tel", 25, "Telefoon");
    data::TextField kp_fax = text("kp_fax", 25, "Fax");
    data::TextField kp_gsm = text("kp_gsm", 25, "Gsm");
    data::TextField kp_email = text("kp_email", 50, "Email");
    data::TextField kp_opm = text("kp_opm", 254, "Opmerking");
    data::DateTimeField kp_datw = dateTime("kp_datw", "Laatst bijgewerkt op");
    data::BoolField kp_gewijzigd = logical("kp_gewijzigd", "Gewijzigd");

    data::Tag lev = tag("lev", {kp_ref, kp_cod});
};

struct LeveranLog : data::TableDef {
    LeveranLog() : TableDef("leveran_log", "Logging leveranciers") { }
    data::TextField ll_leveran = text("ll_leveran", 6, "Leverancier");
    data::TextField ll_det = text("ll_det", 6, "Lijn");
    data::TextField ll_type = text("ll_type", 1, "Soort");
    data::DateField ll_datum = date("ll_datum", "Datum");
    data::TextField ll_uur = text("ll_uur", 8, "Uur");
    data::TextField ll_user = text("ll_user", 20, "Gebruiker");
    data::TextField ll_oms = text("ll_oms", 254, "Omschrijving");
    data::TextField ll_bestand = text("ll_bestand", 254, "Bestand");

    data::Tag code = tag("code", {ll_leveran, ll_det});
    data::Tag detail = tag("detail", {ll_leveran, ll_det});
};

extern const Lvpx& lvpx;
extern const FKplvpx& f_kplvpx;
extern const LeveranLog& leveran_log;

} // namespace orv::schema
