// Quotes (a header, its rubrics and their lines, each line with its cost build-up) and the older,
// article-based customer orders (a header, its sections and lines), which no screen enters any more but
// which are taken over into delivery notes and invoices, printed as pick notes and purged.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// Quotes, one row per quote.
struct FOfhpx : data::TableDef {
    FOfhpx() : TableDef("f_ofhpx", "Offertes") { }
    data::TextField oh_nr = text("oh_nr", 8, "Offerte nummer");
    data::TextField oh_klt = text("oh_klt", 6, "Code klant");
    data::TextField oh_naam1 = text("oh_naam1", 30, "Naam");
    data::TextField oh_naam2 = text("oh_naam2", 30, "Naam 2");
    data::TextField oh_straat = text("oh_straat", 30, "Straat");
    data::TextField oh_pnr = text("oh_pnr", 5, "Postnummer");
    data::TextField oh_wpl = text("oh_wpl", 30, "Gemeente");
    data::TextField oh_tel = text("oh_tel", 15, "Tel");
    data::TextField oh_fax = text("oh_fax", 15, "Fax");
    data::TextField oh_kontakt = text("oh_kontakt", 50, "Kontaktpersoon");
    data::TextField oh_taal = text("oh_taal", 1, "Taalcode");
    data::TextField oh_mnt = text("oh_mnt", 6, "Munt");
    data::DateField oh_dat = date("oh_dat", "Datum Creatie");
    data::TextField oh_oms = text("oh_oms", 50, "Omschrijving");
    data::TextField oh_tegen = text("oh_tegen", 30, "Indienen tegen");
    data::NumField oh_afst = number("oh_afst", 4, 0, "KM Heen");
    data::TextField oh_beheer = text("oh_beheer", 3, "Dossierbeheerder");
    data::TextField oh_vtw = text("oh_vtw", 6, "Agent");
    data::NumField oh_uurkost = number("oh_uurkost", 9, 2, "Netto Uurkost");
    data::NumField oh_vastekost = number("oh_vastekost", 6, 2, "% vaste kost");
    data::NumField oh_kmkost = number("oh_kmkost", 8, 2, "KM Kost");
    data::NumField oh_netuurkost = number("oh_netuurkost", 12, 4, "Totale uurkost");
    data::TextField oh_begin = memo("oh_begin", "Inleidende tekst");
    data::TextField oh_slot = memo("oh_slot", "Afsluitende tekst");
    data::TextField oh_omstotaal = text("oh_omstotaal", 50, "Omschrijving totaal");
    data::TextField oh_omskort = text("oh_omskort", 50, "Omschrijving korting");
    data::NumField oh_bedkor = number("oh_bedkor", 10, 2, "Bedrag");
    data::NumField oh_perkor = number("oh_perkor", 6, 2, "%");
    data::TextField oh_nota = memo("oh_nota", "Vrije tekst");

    data::Tag ofcod = primaryTag("ofcod", {oh_nr});
    data::Tag klantnaam = tag("klantnaam", {upper(oh_naam1)});
};

// The rubrics of a quote, in code order.
struct FOfrpx : data::TableDef {
    FOfrpx() : TableDef("f_ofrpx", "Offerte rubrieken") { }
    data::TextField or_nr = text("or_nr", 8, "Offerte");
    data::TextField or_rnr = text("or_rnr", 6, "Rubriek");
    data::TextField or_oms = text("or_oms", 50, "Omschrijving");
    data::TextField or_ref = text("or_ref", 30, "Ref. plan");
    data::TextField or_omstot = text("or_omstot", 50, "Omschrijving totaal");
    data::BoolField or_afdtot = logical("or_afdtot", "Afdruk totaal");

    data::Tag code = tag("code", {or_nr, or_rnr});
};

// The lines of a quote's rubrics: an article or a free line with its cost build-up per unit; a composite
// article's line owns a copy of the composition (od_link).
struct FOfdpx : data::TableDef {
    FOfdpx() : TableDef("f_ofdpx", "Offerte lijnen") { }
    data::TextField od_nr = text("od_nr", 8, "Offerte");
    data::TextField od_rnr = text("od_rnr", 6, "Rubriek");
    data::TextField od_lnr = text("od_lnr", 6, "Lijn");
    data::TextField od_grc = text("od_grc", 3, "Groep");
    data::TextField od_art = text("od_art", 25, "Artikel");
    data::TextField od_trefcode = text("od_trefcode", 10, "Code");
    data::TextField od_oms = text("od_oms", 200, "Omschrijving");
    data::TextField od_vke = text("od_vke", 4, "Per");
    data::NumField od_aant = number("od_aant", 12, 2, "Aantal");
    data::NumField od_akp = number("od_akp", 14, 4, "Aankoopprijs");
    data::NumField od_toeb = number("od_toeb", 14, 4, "Toebehoren");
    data::NumField od_mont = number("od_mont", 7, 2, "Montage");
    data::TextField od_mat = text("od_mat", 3, "Mat");
    data::TextField od_matoms = text("od_matoms", 254, "Omschrijving materiaal");
    data::NumField od_verhmat = number("od_verhmat", 6, 2, "Verhoging materiaal");
    data::NumField od_verhtoe = number("od_verhtoe", 6, 2, "Verhoging toebehoren");
    data::NumField od_verhwer = number("od_verhwer", 6, 2, "Verhoging werkuren");
    data::NumField od_vkp = number("od_vkp", 14, 4, "VKP");
    data::NumField od_prijs = number("od_prijs", 16, 4, "Bedrag");
    data::TextField od_link = text("od_link", 20, "Samenstelling");
    data::BoolField od_afd = logical("od_afd", "Afdruk onderl. detail");
    data::BoolField od_prijzen = logical("od_prijzen", "Afdruk onderl. prijzen");

    data::Tag code = tag("code", {od_nr, od_rnr, od_lnr});
};

// Headers of the older, article-based customer orders; a customer that still has one cannot be deleted.
struct FHopx : data::TableDef {
    FHopx() : TableDef("f_hopx", "Klantenorders") { }
    data::TextField ho_nr = text("ho_nr", 8, "Nummer");
    data::TextField ho_klt = text("ho_klt", 6, "Klant");
    data::TextField ho_naam = text("ho_naam", 50, "Naam");
    data::DateField ho_dat = date("ho_dat", "Datum");
    data::TextField ho_ref = text("ho_ref", 30, "Referentie");
    data::TextField ho_mnt = text("ho_mnt", 6, "Munt");
    data::NumField ho_omr = number("ho_omr", 14, 6, "Koers");
    data::TextField ho_bvw = text("ho_bvw", 6, "Betaling");
    data::TextField ho_lvw = text("ho_lvw", 6, "Levering");
    data::NumField ho_kkon = number("ho_kkon", 5, 2, "% korting kontant");
    data::NumField ho_glkort = number("ho_glkort", 5, 2, "% globale korting");
    data::TextField ho_agent = text("ho_agent", 6, "Agent");
    data::NumField ho_agcom = number("ho_agcom", 6, 2, "Kommissie");
    data::TextField ho_taal = text("ho_taal", 1, "Taal");
    data::TextField ho_bh = text("ho_bh", 30, "Boekhouding");
    data::TextField ho_stbtw = text("ho_stbtw", 1, "Standaard btw");
    data::TextField ho_stimp = text("ho_stimp", 6, "Standaard rekening");
    data::NumField ho_stkom = number("ho_stkom", 6, 2, "Standaard kommissie");
    data::BoolField ho_fisk = logical("ho_fisk", "Fiskale vertegenwoordiging");
    data::NumField ho_fiskbtw = number("ho_fiskbtw", 5, 2, "Fiskaal btw");
    data::TextField ho_pj = text("ho_pj", 8, "Project");
    data::TextField ho_levad = text("ho_levad", 6, "Leveradres");
    data::TextField ho_eigendom = text("ho_eigendom", 6, "Eigendomsclausule");

    data::Tag code = tag("code", {ho_nr});
    data::Tag klcod = tag("klcod", {ho_klt});
};

// The sections of an older customer order.
struct FRopx : data::TableDef {
    FRopx() : TableDef("f_ropx", "Rubrieken klantenorders") { }
    data::TextField ro_nr = text("ro_nr", 8, "Nummer");
    data::TextField ro_rnr = text("ro_rnr", 6, "Rubriek");
    data::TextField ro_oms = text("ro_oms", 50, "Titel");
    data::BoolField ro_afdpr = logical("ro_afdpr", "Afdruk prijzen");
    data::BoolField ro_afddet = logical("ro_afddet", "Afdruk detail");
    data::BoolField ro_afdhf = logical("ro_afdhf", "Afdruk titel");

    data::Tag code = tag("code", {ro_nr, ro_rnr});
};

// The article lines of an older customer order. The ordered quantity is do_stuks on a weight line
// (do_aant then holds the weight), else do_aant.
struct FDopx : data::TableDef {
    FDopx() : TableDef("f_dopx", "Lijnen klantenorders") { }
    data::TextField do_nr = text("do_nr", 8, "Nummer");
    data::TextField do_rnr = text("do_rnr", 6, "Rubriek");
    data::TextField do_det = text("do_det", 6, "Lijn");
    data::TextField do_grc = text("do_grc", 3, "Groep");
    data::TextField do_art = text("do_art", 25, "Artikel");
    data::TextField do_oms = text("do_oms", 100, "Omschrijving");
    data::NumField do_aant = number("do_aant", 12, 3, "Aantal");
    data::BoolField do_hoev = logical("do_hoev", "Gewichtslijn");
    data::NumField do_stuks = number("do_stuks", 12, 3, "Stuks");
    data::TextField do_vke = text("do_vke", 6, "Eenheid");
    data::NumField do_vkp = number("do_vkp", 14, 4, "Eenheidsprijs");
    data::NumField do_kort = number("do_kort", 6, 2, "Korting");
    data::TextField do_btw = text("do_btw", 1, "BTW");
    data::TextField do_imp = text("do_imp", 6, "Rekening");
    data::TextField do_mc = text("do_mc", 20, "Mc");
    data::NumField do_kom = number("do_kom", 5, 2, "Kommissie");
    data::BoolField do_afddet = logical("do_afddet", "Afdruk detail");
    data::NumField do_nulev = number("do_nulev", 12, 3, "Nu te leveren");
    data::NumField do_gelev = number("do_gelev", 12, 3, "Geleverd");
    data::BoolField do_afboek = logical("do_afboek", "Afgeboekt");
    data::TextField do_afboekcode = text("do_afboekcode", 1, "Afgeschreven");

    data::Tag code = tag("code", {do_nr, do_rnr, do_det});
};

extern const FOfhpx& f_ofhpx;
extern const FOfrpx& f_ofrpx;
extern const FOfdpx& f_ofdpx;
extern const FHopx& f_hopx;
extern const FRopx& f_ropx;
extern const FDopx& f_dopx;

} // namespace orv::schema
