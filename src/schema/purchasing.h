// Purchasing: purchase orders with their lines, the purchase proposal, and the price requests of projects and quotes.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// The head of a purchase order. Its lines are the FBsdpx rows whose bd_nr equals bh_nr.
struct FBshpx : data::TableDef {
    // The constructor body runs after the member initialisers, so OrderNr and bh_ordernr exist
    // here although they are declared further down. Because of the condition, a walk along OrderNr
    // skips orders without a customer order; bhnr has no such condition.
    FBshpx() : TableDef("f_bshpx", "Bestellingen")
    {
        // Only the purchase orders made for a customer order: a blank order number matches nothing.
        where(OrderNr, bh_ordernr, data::TagCondition::Op::NotEqual, QString());
    }
    data::TextField bh_nr = text("bh_nr", 8, "Bestelling");
    data::TextField bh_lev = text("bh_lev", 6, "Leverancier");
    data::TextField bh_levnaam = text("bh_levnaam", 50, "Naam leverancier");
    data::TextField bh_taal = text("bh_taal", 1, "Taal");
    data::TextField bh_munt = text("bh_munt", 6, "Munt");
    data::BoolField bh_prz = logical("bh_prz", "Afdruk prijzen");
    data::TextField bh_bvw = text("bh_bvw", 6, "Betaling");
    data::TextField bh_lvw = text("bh_lvw", 6, "Levering");
    data::TextField bh_lanaam = text("bh_lanaam", 50, "Naam leveringsadres");
    data::TextField bh_lastraat = text("bh_lastraat", 50, "Straat leveringsadres");
    data::TextField bh_lapnr = text("bh_lapnr", 5, "Postnr leveringsadres");
    data::TextField bh_lawpl = text("bh_lawpl", 50, "Gemeente leveringsadres");
    data::TextField bh_ref = text("bh_ref", 50, "Onze referentie");
    data::TextField bh_tav = text("bh_tav", 50, "Ter attentie");
    data::TextField bh_pj = text("bh_pj", 8, "Project");
    data::TextField bh_tekst = memo("bh_tekst", "Tekst");
    data::DateField bh_datc = date("bh_datc", "Creatie");
    // The print date; the day the order was made is in bh_datc.
    data::DateField bh_dat = date("bh_dat", "Afdrukdatum");
    data::TextField bh_opmaak = text("bh_opmaak", 3, "Opgemaakt door");
    // Week and year are separate fields, so compare the year first: week 50 of one year comes
    // before week 2 of the next.
    data::NumField bh_gevww = number("bh_gevww", 2, 0, "Gewenste week");
    data::NumField bh_gevjj = number("bh_gevjj", 4, 0, "Gewenst jaar");
    data::BoolField bh_gekeurd = logical("bh_gekeurd", "Goedgekeurd");
    // A one-character text, not a logical field like bh_afboek, so it cannot be tested as true or
    // false.
    data::TextField bh_afdruk = text("bh_afdruk", 1, "Afgedrukt");
    data::BoolField bh_afboek = logical("bh_afboek", "Ontvangsten geboekt");
    data::BoolField bh_afroepparent = logical("bh_afroepparent", "Afroepbestelling");
    data::BoolField bh_afroepchild = logical("bh_afroepchild", "Afroep op een afroepbestelling");
    data::TextField bh_afroepinfo = text("bh_afroepinfo", 100, "Info afroep");
    // A number, whereas bh_nr is text: it keeps no leading zeros, and comparing the two needs a
    // conversion.
    data::NumField bh_afroepnr = number("bh_afroepnr", 8, 0, "Afroepnummer");
    data::BoolField bh_referentie_bestelling = logical("bh_referentie_bestelling", "Referentiebestelling");
    data::BoolField bh_detail = logical("bh_detail", "Heeft lijnen");
    data::TextField bh_interv = text("bh_interv", 8, "Interventie");
    data::TextField bh_klacht = text("bh_klacht", 8, "Klacht");
    data::TextField bh_ordernr = text("bh_ordernr", 8, "Klantorder");

    data::Tag bhnr = primaryTag("bhnr", {bh_nr});
    data::Tag levnaam = tag("levnaam", {bh_levnaam});
    data::Tag lev = tag("lev", {bh_lev});
    // The second part sorts the purchase orders of one customer order by their own number.
    data::Tag OrderNr = tag("ordernr", {bh_ordernr, bh_nr});
};

// Purchase-order lines; an order's lines are stored again as a whole set when it is saved.
struct FBsdpx : data::TableDef {
    // As saving rewrites the whole set, quantities already received or invoiced have to be part of
    // what is written back, or they are lost.
    FBsdpx() : TableDef("f_bsdpx", "Bestellijnen") { }
    data::TextField bd_nr = text("bd_nr", 8, "Bestelling");
    data::TextField bd_det = text("bd_det", 6, "Lijn");
    data::TextField bd_grc = text("bd_grc", 3, "Groep");
    data::TextField bd_art = text("bd_art", 25, "Artikel");
    data::TextField bd_oms = text("bd_oms", 100, "Omschrijving");
    data::NumField bd_aant = number("bd_aant", 12, 3, "Besteld");
    data::TextField bd_ake = text("bd_ake", 6, "Eenheid");
    data::NumField bd_prijs = number("bd_prijs", 14, 4, "Prijs");
    data::NumField bd_kort = number("bd_kort", 6, 2, "Korting"); // up to 100: a line given free
    // Stored beside price and discount, not derived by the table, so code that changes either must
    // write this too: 12.50 with a discount of 20 gives 10.00, and with 100 it gives 0.
    data::NumField bd_ntp = number("bd_ntp", 14, 4, "Nettoprijs");
    data::TextField bd_ref = text("bd_ref", 25, "Referentie leverancier");
    data::NumField bd_gevww = number("bd_gevww", 2, 0, "Gewenste week");
    data::NumField bd_gevjj = number("bd_gevjj", 4, 0, "Gewenst jaar");
    data::NumField bd_bevww = number("bd_bevww", 2, 0, "Bevestigde week");
    data::NumField bd_bevjj = number("bd_bevjj", 4, 0, "Bevestigd jaar");
    // The confirmation before the current one: when week 10 is moved to week 12, bd_bevww holds 12
    // and this field 10. The year in bd_bevjj2 has to move along with it.
    data::NumField bd_bevww2 = number("bd_bevww2", 2, 0, "Vorige bevestigde week");
    data::NumField bd_bevjj2 = number("bd_bevjj2", 4, 0, "Vorig bevestigd jaar");
    data::TextField bd_levorder = text("bd_levorder", 20, "Order leverancier");
    data::TextField bd_comment = text("bd_comment", 254, "Commentaar");
    data::NumField bd_gelev = number("bd_gelev", 12, 3, "Geleverd");
    // Marks the line as closed, according to the caption; a cancelled quantity is recorded
    // separately in bd_geannul.
    data::BoolField bd_annul = logical("bd_annul", "Afgesloten");
    data::DateField bd_afbdat = date("bd_afbdat", "Laatste ontvangst");
    data::DateField bd_levdat = date("bd_levdat", "Leveringsdatum");
    // Together with bd_orderdet this leads back to the line of the customer order for which the
    // goods are bought.
    data::TextField bd_ordernr = text("bd_ordernr", 8, "Klantorder");
    data::TextField bd_orderdet = text("bd_orderdet", 6, "Lijn klantorder");
    data::TextField bd_keyb = text("bd_keyb", 20, "Eindprodukt");
    data::NumField bd_afgeroepen = number("bd_afgeroepen", 12, 3, "Afgeroepen");
    data::NumField bd_gefact = number("bd_gefact", 12, 3, "Gefaktureerd");
    // The quantity for the invoice at hand, beside the total already invoiced in bd_gefact.
    // bd_nugelev and bd_gelev divide deliveries in the same way.
    data::NumField bd_nufact = number("bd_nufact", 12, 3, "Nu te faktureren");
    data::TextField bd_facstat = text("bd_facstat", 1, "Faktuurstatus");
    // Easily confused with bd_levdat: this is the day of actual delivery, bd_levdat the delivery
    // date, and bd_afbdat the last receipt.
    data::DateField bd_datlev = date("bd_datlev", "Geleverd op");
    data::DateField bd_datfact = date("bd_datfact", "Gefaktureerd op");
    data::NumField bd_geannul = number("bd_geannul", 12, 3, "Geannuleerd");
    // Separate from bd_ntp, so an invoice price that differs from the ordered one does not
    // overwrite it.
    data::NumField bd_factprijs = number("bd_factprijs", 14, 4, "Faktuurprijs");
    data::NumField bd_nugelev = number("bd_nugelev", 12, 3, "Nu geleverd");
    data::TextField bd_faktnr = text("bd_faktnr", 20, "Faktuurnummer");
    data::BoolField bd_afb = logical("bd_afb", "Geboekt");
    data::TextField bd_intern = text("bd_intern", 8, "Interne referentie");
    data::TextField bd_intdet = text("bd_intdet", 6, "Interne lijn");

    data::Tag bsdnr = tag("bsdnr", {bd_nr, bd_det});
    // Unlike the tag of the same name in FBshpx, this one has no condition, so lines with a blank
    // customer order are in it too.
    data::Tag OrderNr = tag("ordernr", {bd_ordernr, bd_orderdet});
};

// The purchase proposal: one head per supplier, filled from minimum stock and from customer orders, turned into
// purchase orders. A head's lines go with it.
struct FBvshpx : data::TableDef {
    // The head has no number of its own; the supplier code is what its lines refer to.
    FBvshpx() : TableDef("f_bvshpx", "Bestelvoorstel") { }
    data::TextField vh_lev = text("vh_lev", 6, "Leverancier");
    data::TextField vh_levnaam = text("vh_levnaam", 50, "Naam leverancier");
    data::TextField vh_munt = text("vh_munt", 6, "Munt");

    data::Tag code = tag("code", {vh_lev});
    // Indexed in capitals, so a search value must be put in capitals as well: "Staal" is found as
    // "STAAL". The levnaam tag of FBshpx uses the name as stored.
    data::Tag naam = tag("naam", {upper(vh_levnaam)});
};

// Lines hang on their head by supplier code: vd_lev equals vh_lev. Changing the supplier of a line
// therefore moves it to another head.
struct FBvsdpx : data::TableDef {
    FBvsdpx() : TableDef("f_bvsdpx", "Lijnen bestelvoorstel") { }
    data::TextField vd_lev = text("vd_lev", 6, "Leverancier");
    data::TextField vd_det = text("vd_det", 6, "Lijn");
    data::TextField vd_grc = text("vd_grc", 3, "Groep");
    data::TextField vd_art = text("vd_art", 25, "Artikel");
    data::TextField vd_oms = text("vd_oms", 100, "Omschrijving");
    data::NumField vd_aant = number("vd_aant", 12, 3, "Aantal");
    data::TextField vd_ake = text("vd_ake", 6, "Eenheid");
    data::NumField vd_prijs = number("vd_prijs", 14, 4, "Prijs");
    data::NumField vd_kort = number("vd_kort", 6, 2, "Korting"); // up to 100, as the article's own
    data::TextField vd_ord = text("vd_ord", 8, "Klantorder");
    data::TextField vd_orddet = text("vd_orddet", 6, "Lijn klantorder");
    data::TextField vd_keyb = text("vd_keyb", 20, "Eindprodukt");
    // Not the same as vd_ord: that is the customer order, this the call-off order by which the
    // order tag groups lines.
    data::TextField vd_order = text("vd_order", 8, "Afroeporder");
    data::BoolField vd_afroepparent = logical("vd_afroepparent", "Afroepbestelling");
    data::BoolField vd_afroepchild = logical("vd_afroepchild", "Afroep");
    data::TextField vd_afroepbst = text("vd_afroepbst", 8, "Afroepbestelling");

    data::Tag lev = tag("lev", {vd_lev, vd_det});
    // One supplier's lines together, and within them the lines of one order group side by side.
    data::Tag order = tag("order", {vd_lev, vd_order, vd_afroepbst, vd_det});
};

// Articles to request prices for, per project (or quote).
struct FPapx : data::TableDef {
    FPapx() : TableDef("f_papx", "Prijsaanvragen") { }
    data::TextField pa_pj = text("pa_pj", 8, "Project");
    data::TextField pa_code = text("pa_code", 6, "Lijn");
    // As wide as the short project name ph_vkoms (30), not the full description ph_oms (100).
    data::TextField pa_omspj = text("pa_omspj", 30, "Omschrijving project");
    data::TextField pa_grc = text("pa_grc", 3, "Groep");
    data::TextField pa_art = text("pa_art", 25, "Artikel");
    data::TextField pa_oms = text("pa_oms", 100, "Omschrijving");
    data::NumField pa_aant = number("pa_aant", 12, 3, "Aantal");
    // A row has room for three suppliers, in separate columns, so finding the requests of one
    // supplier means testing all three; neither tag covers them.
    data::TextField pa_lev1 = text("pa_lev1", 6, "Leverancier 1");
    data::TextField pa_lev2 = text("pa_lev2", 6, "Leverancier 2");
    data::TextField pa_lev3 = text("pa_lev3", 6, "Leverancier 3");

    data::Tag pacode = tag("pacode", {pa_pj, pa_code});
    // Finds an article within one project, for instance to see whether it is already listed. Group
    // and article are both needed, as the key places the group first.
    data::Tag artikel = tag("artikel", {pa_pj, pa_grc, pa_art});
};

// Bound in purchasing.cpp; a declaration here without its definition there fails at link time once
// it is used.
extern const FBshpx& f_bshpx;
extern const FBsdpx& f_bsdpx;
extern const FPapx& f_papx;
extern const FBvshpx& f_bvshpx;
extern const FBvsdpx& f_bvsdpx;

} // namespace orv::schema
