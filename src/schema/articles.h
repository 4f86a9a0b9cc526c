// Articles: the article master with its supplier offers and compositions, article groups, sale-price
// lines of compositions and price promotions.
#pragma once

#include "platform/data/dictionary.h"

#include <array>

namespace orv::schema {

// Articles, keyed by a 3-character group code followed by a 25-character article code.
struct FArpx : data::TableDef {
    // The members are initialised first, in declaration order, and this body runs last; that is
    // why it can name fields declared below it. The TableDef base is ready before the first
    // member, so the initialisers may call text(), number() and tag().
    FArpx() : TableDef("f_arpx", "Artikels")
    {
        // Older structures lack these. Book stock is kept unless an article says otherwise: a new article
        // and a dossier without the column read true.
        setOptional(ar_groepskorting2);
        setOptional(ar_updstock);
        setDefault(ar_updstock, true);
    }
    // Group and code together identify an article, so a code may return in another group. Other
    // tables repeat the pair at the same widths, 3 and 25 (lar_grc and lar_cod, sar_grc and
    // sar_art, apd_grc and apd_art); a change of width here has to be made there as well.
    data::TextField ar_grc = text("ar_grc", 3, "Groep");
    data::TextField ar_cod = text("ar_cod", 25, "Artikel");
    data::TextField ar_omn = text("ar_omn", 100, "Omschrijving");
    data::TextField ar_omf = text("ar_omf", 100, "Omschrijving Frans");
    data::TextField ar_ome = text("ar_ome", 100, "Omschrijving Engels");
    data::TextField ar_omd = text("ar_omd", 100, "Omschrijving Duits");
    data::TextField ar_nve = text("ar_nve", 6, "Verkoopeenheid");
    data::TextField ar_fve = text("ar_fve", 6, "Eenheid Frans");
    data::TextField ar_eve = text("ar_eve", 6, "Eenheid Engels");
    data::TextField ar_dve = text("ar_dve", 6, "Eenheid Duits");
    data::TextField ar_ake = text("ar_ake", 6, "Aankoopeenheid");
    data::TextField ar_vreh = text("ar_vreh", 6, "Voorraadeenheid");
    data::BoolField ar_hoev = logical("ar_hoev", "Gewicht en aantal");
    data::TextField ar_type = text("ar_type", 1, "Status");
    data::TextField ar_artype = text("ar_artype", 10, "Facturatietype");
    data::TextField ar_prgroep = text("ar_prgroep", 6, "Prijsgroep");
    data::TextField ar_btw = text("ar_btw", 1, "BTW");
    data::TextField ar_imp = text("ar_imp", 6, "Rekening");
    data::TextField ar_mat = text("ar_mat", 3, "Materiaal");
    data::TextField ar_lev = text("ar_lev", 6, "Leverancier");
    data::TextField ar_leeg = text("ar_leeg", 4, "Leeggoed");
    data::TextField ar_merk = text("ar_merk", 50, "Merk");
    data::TextField ar_mer = text("ar_mer", 50, "Merk lijst");
    data::TextField ar_fabcode = text("ar_fabcode", 50, "Fabrikantcode");
    data::TextField ar_intra = text("ar_intra", 20, "Intrastat");
    data::TextField ar_barcode = text("ar_barcode", 50, "Barcode");
    data::TextField ar_magazijn = text("ar_magazijn", 50, "Magazijn");
    data::NumField ar_gew = number("ar_gew", 9, 3, "Gewicht");
    data::TextField ar_ref = text("ar_ref", 50, "Referentie leverancier");
    data::TextField ar_firma = text("ar_firma", 50, "Firma");
    data::TextField ar_recupel = text("ar_recupel", 6, "Bijdrage 1");
    data::TextField ar_bijdrage2 = text("ar_bijdrage2", 6, "Bijdrage 2");
    data::BoolField ar_groepskorting2 = logical("ar_groepskorting2", "Tweede groepskorting");
    data::BoolField ar_goed = logical("ar_goed", "Goedgekeurd");
    data::TextField ar_info = memo("ar_info", "Info");
    data::TextField ar_munt = text("ar_munt", 6, "Munt");
    data::NumField ar_prijsbep = number("ar_prijsbep", 1, 0, "Prijsbepaling");
    // By their labels, ar_akpvv is the purchase price in the currency of ar_munt, ar_convakp the
    // price per purchase unit, ar_convfact the conversion factor and ar_akp the purchase price.
    // All are stored and none is worked out here, so code that changes one must bring the
    // dependent ones up to date itself.
    data::NumField ar_akpvv = number("ar_akpvv", 15, 5, "Aankoopprijs munt");
    data::NumField ar_convakp = number("ar_convakp", 15, 5, "Aankoopprijs aankoopeenheid");
    data::NumField ar_convfact = number("ar_convfact", 15, 5, "Omrekeningsfactor");
    data::NumField ar_kort = number("ar_kort", 6, 2, "Korting");
    data::NumField ar_akp = number("ar_akp", 15, 5, "Aankoopprijs");
    data::NumField ar_nakp = number("ar_nakp", 14, 4, "Aankoopprijs 2");
    data::NumField ar_gak = number("ar_gak", 14, 4, "Gem. aankoopprijs");
    data::NumField ar_bwp = number("ar_bwp", 6, 2, "Winstmarge");
    data::NumField ar_prtoe = number("ar_prtoe", 15, 5, "Toebehoren");
    data::NumField ar_mont = number("ar_mont", 10, 2, "Montageminuten");
    data::NumField ar_vkp1 = number("ar_vkp1", 15, 5, "Verkoopprijs 1");
    data::NumField ar_vkp2 = number("ar_vkp2", 15, 5, "Verkoopprijs 2");
    data::NumField ar_vkp3 = number("ar_vkp3", 15, 5, "Verkoopprijs 3");
    data::NumField ar_vkp4 = number("ar_vkp4", 15, 5, "Verkoopprijs 4");
    data::NumField ar_vkp5 = number("ar_vkp5", 15, 5, "Verkoopprijs 5");
    data::NumField ar_vkp6 = number("ar_vkp6", 15, 5, "Verkoopprijs 6");
    data::NumField ar_vkp7 = number("ar_vkp7", 15, 5, "Verkoopprijs 7");
    data::NumField ar_vkp8 = number("ar_vkp8", 15, 5, "Verkoopprijs 8");
    data::NumField ar_vkp9 = number("ar_vkp9", 15, 5, "Verkoopprijs 9");
    // The fixed prices run over the same nine categories as ar_vkp1 to ar_vkp9 but have four
    // decimals instead of five: 1.23456 fits ar_vkp1 and has to be rounded for ar_avkp1.
    data::NumField ar_avkp1 = number("ar_avkp1", 14, 4, "Vaste verkoopprijs 1");
    data::NumField ar_avkp2 = number("ar_avkp2", 14, 4, "Vaste verkoopprijs 2");
    data::NumField ar_avkp3 = number("ar_avkp3", 14, 4, "Vaste verkoopprijs 3");
    data::NumField ar_avkp4 = number("ar_avkp4", 14, 4, "Vaste verkoopprijs 4");
    data::NumField ar_avkp5 = number("ar_avkp5", 14, 4, "Vaste verkoopprijs 5");
    data::NumField ar_avkp6 = number("ar_avkp6", 14, 4, "Vaste verkoopprijs 6");
    data::NumField ar_avkp7 = number("ar_avkp7", 14, 4, "Vaste verkoopprijs 7");
    data::NumField ar_avkp8 = number("ar_avkp8", 14, 4, "Vaste verkoopprijs 8");
    data::NumField ar_avkp9 = number("ar_avkp9", 14, 4, "Vaste verkoopprijs 9");
    // A single sale price without a category. It is a separate column and no part of the array vkp
    // below, despite the similar name.
    data::NumField ar_vkp = number("ar_vkp", 14, 3, "Verkoopprijs");
    data::NumField ar_richtprijs = number("ar_richtprijs", 14, 4, "Richtprijs");
    // Five quantity steps: ar_vanaf<n> is the quantity from which step n counts, ar_akp<n> its
    // price and ar_akp<n>bef that price in the own currency. With ar_vanaf1 at 10 and ar_vanaf2 at
    // 50, a quantity of 20 falls in step 1. The columns with one number belong together and must
    // be changed together.
    data::NumField ar_vanaf1 = number("ar_vanaf1", 8, 0, "Vanaf 1");
    data::NumField ar_vanaf2 = number("ar_vanaf2", 8, 0, "Vanaf 2");
    data::NumField ar_vanaf3 = number("ar_vanaf3", 8, 0, "Vanaf 3");
    data::NumField ar_vanaf4 = number("ar_vanaf4", 8, 0, "Vanaf 4");
    data::NumField ar_vanaf5 = number("ar_vanaf5", 8, 0, "Vanaf 5");
    data::NumField ar_akp1 = number("ar_akp1", 13, 4, "Staffelprijs 1");
    data::NumField ar_akp2 = number("ar_akp2", 13, 4, "Staffelprijs 2");
    data::NumField ar_akp3 = number("ar_akp3", 13, 4, "Staffelprijs 3");
    data::NumField ar_akp4 = number("ar_akp4", 13, 4, "Staffelprijs 4");
    data::NumField ar_akp5 = number("ar_akp5", 13, 4, "Staffelprijs 5");
    data::NumField ar_akp1bef = number("ar_akp1bef", 13, 4, "Staffelprijs eigen munt 1");
    data::NumField ar_akp2bef = number("ar_akp2bef", 13, 4, "Staffelprijs eigen munt 2");
    data::NumField ar_akp3bef = number("ar_akp3bef", 13, 4, "Staffelprijs eigen munt 3");
    data::NumField ar_akp4bef = number("ar_akp4bef", 13, 4, "Staffelprijs eigen munt 4");
    data::NumField ar_akp5bef = number("ar_akp5bef", 13, 4, "Staffelprijs eigen munt 5");
    data::NumField ar_opstart = number("ar_opstart", 13, 4, "Opstartkost");
    data::NumField ar_opstartbef = number("ar_opstartbef", 13, 4, "Opstartkost eigen munt");
    data::NumField ar_koper = number("ar_koper", 10, 3, "Koper");
    data::NumField ar_artcoef = number("ar_artcoef", 10, 4, "Coefficient");
    data::NumField ar_flx = number("ar_flx", 10, 4, "Flex");
    data::BoolField ar_voorraad = logical("ar_voorraad", "Voorraadartikel");
    data::NumField ar_vor = number("ar_vor", 12, 3, "Voorraad");
    data::NumField ar_ilb = number("ar_ilb", 12, 3, "In bestelling");
    data::NumField ar_ibo = number("ar_ibo", 12, 3, "In order");
    data::NumField ar_min = number("ar_min", 12, 3, "Min Vrr");
    data::NumField ar_max = number("ar_max", 12, 3, "Max Vrr");
    // Stored apart from ar_vor and with two decimals instead of three: a stock of 1.125 fits
    // ar_vor but not this field.
    data::NumField ar_actvr = number("ar_actvr", 10, 2, "Actuele voorraad");
    data::NumField ar_gwvr = number("ar_gwvr", 7, 0, "Gewenste voorraad");
    data::BoolField ar_updstock = logical("ar_updstock", "Voorraad bijhouden");
    data::BoolField ar_bvkp = logical("ar_bvkp", "Samengesteld");
    // The composition's code, as wide as sar_cod and ln_cod. Through it the article finds its
    // composition lines in f_sarpx and the sale-price lines in f_lnpx.
    data::TextField ar_link = text("ar_link", 20, "Samenstelling");
    data::DateField ar_datc = date("ar_datc", "Creatie");
    data::TextField ar_creatie = text("ar_creatie", 3, "Aangemaakt door");
    data::DateField ar_datw = date("ar_datw", "Wijziging");
    data::TextField ar_wijzig = text("ar_wijzig", 3, "Gewijzigd door");
    data::DateField ar_datv = date("ar_datv", "Laatste verkoop");

    // The tags are built from the field members, and members are initialised in declaration order.
    // A tag moved above its fields would use them before they are constructed; the same goes for
    // the arrays below.
    data::Tag arcod = primaryTag("arcod", {ar_grc, ar_cod});
    data::Tag artikel = tag("artikel", {ar_grc, ar_cod});
    data::Tag argrc = tag("argrc", {ar_grc});
    data::Tag gromn = tag("gromn", {ar_grc, ar_omn});
    data::Tag fabcode = tag("fabcode", {ar_fabcode});

    // The prices by customer price category: vkp[n - 1] is ar_vkp<n>, avkp[n - 1] is ar_avkp<n>.
    std::array<data::NumField, 9> vkp
        = {ar_vkp1, ar_vkp2, ar_vkp3, ar_vkp4, ar_vkp5, ar_vkp6, ar_vkp7, ar_vkp8, ar_vkp9};
    // These arrays hold copies of the field objects, made after the fields are initialised.
    // Category 3 is avkp[2], thus ar_avkp3. Valid categories are 1 to 9: category 0 would give
    // index -1, and operator[] of std::array does no range check, so test the category first.
    std::array<data::NumField, 9> avkp
        = {ar_avkp1, ar_avkp2, ar_avkp3, ar_avkp4, ar_avkp5, ar_avkp6, ar_avkp7, ar_avkp8, ar_avkp9};
};

// One supplier's offer of an article.
struct FLarpx : data::TableDef {
    // No primary tag is declared, so nothing in this definition keeps an article from having two
    // rows for one supplier. Code that looks up an offer must reckon with more than one match.
    FLarpx() : TableDef("f_larpx", "Leveranciersartikels") { }
    data::TextField lar_grc = text("lar_grc", 3, "Groep");
    data::TextField lar_cod = text("lar_cod", 25, "Artikel");
    data::TextField lar_det = text("lar_det", 6, "Lijn");
    data::TextField lar_lev = text("lar_lev", 6, "Leverancier");
    data::TextField lar_levnam = text("lar_levnam", 50, "Naam leverancier");
    data::TextField lar_ref = text("lar_ref", 25, "Referentie");
    data::NumField lar_akpvv = number("lar_akpvv", 14, 4, "Brutoprijs munt");
    data::TextField lar_munt = text("lar_munt", 6, "Munt");
    data::NumField lar_btp = number("lar_btp", 14, 4, "Brutoprijs");
    data::NumField lar_kor = number("lar_kor", 5, 2, "Korting");
    // The net price has three decimals where the gross price lar_btp has four, so a net price
    // worked out from it must be rounded: 1.2346 becomes 1.235.
    data::NumField lar_ntp = number("lar_ntp", 14, 3, "Nettoprijs");
    data::TextField lar_ake = text("lar_ake", 6, "Eenheid");
    data::NumField lar_vpe = number("lar_vpe", 12, 3, "Bestelhoeveelheid");
    data::BoolField lar_gem = logical("lar_gem", "In gemiddelde");
    data::DateField lar_akdat = date("lar_akdat", "Laatste aankoop");
    data::NumField lar_vkp = number("lar_vkp", 14, 4, "Verkoopprijs");
    data::NumField lar_fil = number("lar_fil", 10, 4, "Fil");
    data::NumField lar_prom = number("lar_prom", 10, 4, "Promotie");
    // A yes/no flag, whereas ar_koper in f_arpx, with the same label, is a number.
    data::BoolField lar_koper = logical("lar_koper", "Koper");

    data::Tag LARLEV = tag("larlev", {lar_grc, lar_cod, lar_lev});
    data::Tag LARCOD = tag("larcod", {lar_grc, lar_cod, lar_det});
    // Leads from a supplier's own reference back to the article. The supplier comes first because
    // two suppliers may use the same reference.
    data::Tag LARLEFREF = tag("larlefref", {lar_lev, lar_ref});
    // The same fields as larlev in another order: this one lists the articles of one supplier,
    // larlev the suppliers of one article.
    data::Tag LarLevArt = tag("larlevart", {lar_lev, lar_grc, lar_cod});
    data::Tag largrc = tag("largrc", {lar_grc});
};

// Composition lines: every row with one composition code belongs to one composition.
struct FSarpx : data::TableDef {
    FSarpx() : TableDef("f_sarpx", "Samenstellingen") { }
    data::TextField sar_cod = text("sar_cod", 20, "Samenstelling");
    // Line codes are text and sort character by character: "10" comes before "9", but "000009"
    // before "000010". The order of the tag below therefore depends on codes of equal length.
    data::TextField sar_lnr = text("sar_lnr", 6, "Lijn");
    data::TextField sar_grc = text("sar_grc", 3, "Groep");
    data::TextField sar_art = text("sar_art", 25, "Artikel");
    data::TextField sar_trefcode = text("sar_trefcode", 25, "Referentiecode");
    data::TextField sar_omn = text("sar_omn", 100, "Omschrijving");
    data::NumField sar_aant = number("sar_aant", 9, 2, "Aantal");
    data::TextField sar_vke = text("sar_vke", 6, "Eenheid");
    data::NumField sar_akp = number("sar_akp", 15, 5, "Aankoopprijs");
    data::NumField sar_toeb = number("sar_toeb", 15, 5, "Toebehoren");
    data::NumField sar_mon = number("sar_mon", 10, 2, "Montageminuten");
    data::TextField sar_munt = text("sar_munt", 6, "Munt");
    data::BoolField sar_prtoeb = logical("sar_prtoeb", "Prijs als toebehoren");
    // A line can refer to a further composition, since this field is as wide as sar_cod. Nothing
    // in the table rules out a composition that leads back to itself, so code that follows the
    // links downwards needs a stop of its own.
    data::TextField sar_link = text("sar_link", 20, "Samenstelling lijn");
    data::BoolField sar_sam = logical("sar_sam", "Samengesteld");
    data::BoolField sar_afddet = logical("sar_afddet", "Afdruk detail");
    data::BoolField sar_afdpr = logical("sar_afdpr", "Afdruk prijzen");

    // A composition's lines in line-code order.
    data::Tag code = tag("code", {sar_cod, sar_lnr});
};

// Article groups, found by the three-character code that articles, offers and composition lines
// carry. The table is marked to be kept in memory, unlike the article tables above.
struct FGrpx : data::TableDef {
    FGrpx() : TableDef("f_grpx", "Artikelgroepen") { keepInMemory(); }
    data::TextField gr_cod = text("gr_cod", 3, "Groepscode");
    data::TextField gr_oms = text("gr_oms", 50, "Omschrijving");
    data::BoolField gr_nafd = logical("gr_nafd", "Niet afdrukken");
    data::NumField gr_kor1 = number("gr_kor1", 6, 2, "Korting 1");
    data::NumField gr_kor2 = number("gr_kor2", 6, 2, "Korting 2");
    data::NumField gr_kor3 = number("gr_kor3", 6, 2, "Korting 3");
    data::NumField gr_kor4 = number("gr_kor4", 6, 2, "Korting 4");
    data::NumField gr_kor5 = number("gr_kor5", 6, 2, "Korting 5");
    data::NumField gr_kor6 = number("gr_kor6", 6, 2, "Korting 6");
    data::NumField gr_kor7 = number("gr_kor7", 6, 2, "Korting 7");
    data::NumField gr_kor8 = number("gr_kor8", 6, 2, "Korting 8");
    data::NumField gr_kor9 = number("gr_kor9", 6, 2, "Korting 9");
    data::TextField gr_recupel = text("gr_recupel", 6, "Bijdrage 1");
    data::TextField gr_bijdrage2 = text("gr_bijdrage2", 6, "Bijdrage 2");
    data::BoolField gr_voorraad_centraal = logical("gr_voorraad_centraal", "Centrale voorraad");
    data::TextField gr_voorraad_centraal_groep = text("gr_voorraad_centraal_groep", 3, "Centrale groep");

    data::Tag grcod = primaryTag("grcod", {gr_cod});
    data::Tag groms = tag("groms", {gr_oms});
    // The same key as the primary tag under a second name, as artikel is beside arcod in f_arpx.
    // If the key changes, both tags have to change.
    data::Tag Groep = tag("groep", {gr_cod});

    // The discounts by customer price category: kor[n - 1] is gr_kor<n>.
    std::array<data::NumField, 9> kor
        = {gr_kor1, gr_kor2, gr_kor3, gr_kor4, gr_kor5, gr_kor6, gr_kor7, gr_kor8, gr_kor9};
};

// Sale-price lines of a composition.
struct FLnpx : data::TableDef {
    // No tag is declared: the lines of one composition are found by comparing ln_cod, and the
    // definition sets no order among them.
    FLnpx() : TableDef("f_lnpx", "Verkoopprijslijnen") { }
    data::TextField ln_cod = text("ln_cod", 20, "Samenstelling");
    data::NumField ln_aant = number("ln_aant", 12, 3, "Aantal");
    data::NumField ln_evv = number("ln_evv", 14, 4, "Eenheidsprijs");
    data::NumField ln_kort = number("ln_kort", 6, 2, "Korting");
    // The total is stored and not worked out here. When the quantity, unit price or discount of a
    // line changes, the total must be written again: 3 at 12.50 without discount gives 37.50.
    data::NumField ln_totaal = number("ln_totaal", 14, 2, "Totaal");
    data::TextField ln_link = text("ln_link", 20, "Samenstelling lijn");
};

// One promotion with its first and last date. The prices stand in artikel_promoties_detail under
// the same ten-character code, and only this row tells whether they are in force on a given day.
struct ArtikelPromotiesHeader : data::TableDef {
    ArtikelPromotiesHeader() : TableDef("artikel_promoties_header", "Promoties") { }
    data::TextField ap_code = text("ap_code", 10, "Promotie");
    data::DateField ap_van = date("ap_van", "Van");
    data::DateField ap_tot = date("ap_tot", "Tot");
};

// The promotion price of one article. The row has no dates and no price category: the period comes
// from the header whose ap_code equals apd_code, and the one price stands against nine categories
// in f_arpx.
struct ArtikelPromotiesDetail : data::TableDef {
    ArtikelPromotiesDetail() : TableDef("artikel_promoties_detail", "Promotieprijzen") { }
    data::TextField apd_code = text("apd_code", 10, "Promotie");
    data::TextField apd_grc = text("apd_grc", 3, "Groep");
    data::TextField apd_art = text("apd_art", 25, "Artikel");
    data::NumField apd_vkp = number("apd_vkp", 14, 4, "Promotieprijs");
};

// These references are bound by dynamic initialisation in articles.cpp. The order between source
// files is not fixed by the language, so the initialiser of a global in another file must not use
// them; from main() onwards they can be used.
extern const FArpx& f_arpx;
extern const FLarpx& f_larpx;
extern const FSarpx& f_sarpx;
extern const FGrpx& f_grpx;
extern const FLnpx& f_lnpx;
extern const ArtikelPromotiesHeader& artikel_promoties_header;
extern const ArtikelPromotiesDetail& artikel_promoties_detail;

} // namespace orv::schema
