// Quotes (a header, its rubrics and their lines, each line with its cost build-up), and the sections of the
// older, article-based customer orders, whose headers and lines (f_hopx, f_dopx) stand with the sales
// documents they are taken over into.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// Quotes, one row per quote.
struct FOfhpx : data::TableDef {
    // The base TableDef is built before the members, so their initializers can call its text,
    // number and date functions. They run in the order written, which is why a tag stands below
    // the fields it names: moved above them, it would use fields not yet constructed.
    FOfhpx() : TableDef("f_ofhpx", "Offertes") { }
    data::TextField oh_nr = text("oh_nr", 8, "Offerte nummer");
    // The quote keeps its own name and address beside the customer code, so it can be read without
    // the customer's row, and a later change there reaches it only if code copies it over.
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
    // One way, in whole kilometres: 35 here stands for a round trip of 70.
    data::NumField oh_afst = number("oh_afst", 4, 0, "KM Heen");
    data::TextField oh_beheer = text("oh_beheer", 3, "Dossierbeheerder");
    data::TextField oh_vtw = text("oh_vtw", 6, "Agent");
    data::NumField oh_uurkost = number("oh_uurkost", 9, 2, "Netto Uurkost");
    data::NumField oh_vastekost = number("oh_vastekost", 6, 2, "% vaste kost");
    data::NumField oh_kmkost = number("oh_kmkost", 8, 2, "KM Kost");
    // The label makes this the total hourly cost, while oh_uurkost is the net one. It is a stored
    // value that no expression here ties to oh_uurkost or oh_vastekost, so code that changes those
    // has to see to it as well.
    data::NumField oh_netuurkost = number("oh_netuurkost", 12, 4, "Totale uurkost");
    data::TextField oh_begin = memo("oh_begin", "Inleidende tekst");
    data::TextField oh_slot = memo("oh_slot", "Afsluitende tekst");
    data::TextField oh_omstotaal = text("oh_omstotaal", 50, "Omschrijving totaal");
    data::TextField oh_omskort = text("oh_omskort", 50, "Omschrijving korting");
    data::NumField oh_bedkor = number("oh_bedkor", 10, 2, "Bedrag");
    data::NumField oh_perkor = number("oh_perkor", 6, 2, "%");
    data::TextField oh_nota = memo("oh_nota", "Vrije tekst");

    data::Tag ofcod = primaryTag("ofcod", {oh_nr});
    // The key is in upper case, so "Bakker" and "bakker" stand together; a name compared with it
    // has to be in upper case too.
    data::Tag klantnaam = tag("klantnaam", {upper(oh_naam1)});
};

// The rubrics of a quote, in code order.
struct FOfrpx : data::TableDef {
    FOfrpx() : TableDef("f_ofrpx", "Offerte rubrieken") { }
    // As wide as oh_nr, and so is od_nr. The quote tables are linked by these values, with no
    // relation declared here, so the widths change together and deleting a quote takes separate
    // deletes for its rubrics and lines.
    data::TextField or_nr = text("or_nr", 8, "Offerte");
    data::TextField or_rnr = text("or_rnr", 6, "Rubriek");
    data::TextField or_oms = text("or_oms", 50, "Omschrijving");
    data::TextField or_ref = text("or_ref", 30, "Ref. plan");
    data::TextField or_omstot = text("or_omstot", 50, "Omschrijving totaal");
    data::BoolField or_afdtot = logical("or_afdtot", "Afdruk totaal");

    // Rubric numbers are text and sort by character: "000200" comes before "001000", but without
    // the leading zeros "1000" would come before "200".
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
    // Because the line owns this copy, deleting the line has to delete the copy too, and
    // duplicating the line needs a new copy, or two lines would share one composition.
    data::TextField od_link = text("od_link", 20, "Samenstelling");
    data::BoolField od_afd = logical("od_afd", "Afdruk onderl. detail");
    data::BoolField od_prijzen = logical("od_prijzen", "Afdruk onderl. prijzen");

    data::Tag code = tag("code", {od_nr, od_rnr, od_lnr});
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

// Bound while quotes.cpp is initialized, in no set order against other source files, so an
// initializer of a global elsewhere cannot count on them.
extern const FOfhpx& f_ofhpx;
extern const FOfrpx& f_ofrpx;
extern const FOfdpx& f_ofdpx;
extern const FRopx& f_ropx;

} // namespace orv::schema
