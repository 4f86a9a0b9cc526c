// Code tables: countries, customer and supplier types, payment and delivery terms, agents, titles,
// units, work types, price groups, currencies and their rates, postal codes, transporters, clauses,
// sectors, routings, article and product types, materials, contribution tariffs, VAT texts and price
// roundings, and the day table.
#pragma once

#include "platform/data/dictionary.h"

#include <array>

namespace orv::schema {

// Countries, keyed by ld_cod. The table types here lean on C++ construction order: the TableDef
// base is built first with the table's name and title, then the member initializers run from top
// to bottom, each calling a function such as text() or tag() and keeping the handle it returns,
// and the constructor body runs last. A field must therefore stand above every tag that lists it,
// or the tag would receive a handle that is not yet constructed. It also means that keepInMemory()
// runs when the fields and tags already exist.
struct Ldpx : data::TableDef {
    Ldpx() : TableDef("ldpx", "Landen") { keepInMemory(); }
    data::TextField ld_cod = text("ld_cod", 6, "Code");
    data::TextField ld_oms = text("ld_oms", 30, "Naam");
    data::TextField ld_btw = text("ld_btw", 2, "BTW code");
    data::NumField ld_btwpc = number("ld_btwpc", 5, 2, "Buitenlands btw %");
    data::TextField ld_imp = text("ld_imp", 6, "Reknr buitenlandse btw");
    // memo() takes no length, unlike text(), so this definition sets no limit on the invoice text.
    // The same goes for ld_eigend, the country's own retention-of-title text, which is separate
    // from the coded clauses in Eigenvb.
    data::TextField ld_omfak = memo("ld_omfak", "Af te drukken faktuurtekst");
    data::TextField ld_eigend = memo("ld_eigend", "Eigendoms voorbehoud");
    data::TextField ld_oud = text("ld_oud", 3, "Oude code");
    data::TextField ld_belcotax_nr = text("ld_belcotax_nr", 5, "Belcotax nr");

    data::Tag ldcod = primaryTag("ldcod", {ld_cod});
    // Lists the same single field as ldcod, so both names stand for the same key. Before removing
    // either one, look for users of both the member and the quoted name.
    data::Tag land = tag("land", {ld_cod});
};

struct Ktpx : data::TableDef {
    Ktpx() : TableDef("ktpx", "Klanttypes") { keepInMemory(); }
    data::TextField kt_cod = text("kt_cod", 6, "Code");
    data::TextField kt_oms = text("kt_oms", 30, "Omschrijving");
    data::TextField kt_oud = text("kt_oud", 3, "Oude code");
    // The main type has the same width as kt_cod, so a code of this table fits in it. The
    // definition declares no check that such a row exists.
    data::TextField kt_rvc1 = text("kt_rvc1", 6, "Hoofdtype");

    data::Tag ktcod = primaryTag("ktcod", {kt_cod});
};

struct Bwpx : data::TableDef {
    Bwpx() : TableDef("bwpx", "Betalingsvoorwaarden") { keepInMemory(); }
    data::TextField bw_cod = text("bw_cod", 6, "Code");
    data::TextField bw_oms = text("bw_oms", 50, "Nederlands");
    data::TextField bw_omsf = text("bw_omsf", 50, "Frans");
    data::TextField bw_omse = text("bw_omse", 50, "Engels");
    data::TextField bw_omsd = text("bw_omsd", 50, "Duits");
    // The payment term is spread over three fields: a one-character period code, a number of days
    // and, in bw_rvn1, a due day. A change to how due dates are calculated has to consider them
    // together.
    data::TextField bw_periode = text("bw_periode", 1, "Periode");
    data::NumField bw_dagen = number("bw_dagen", 3, 0, "Dagen");
    data::NumField bw_rvn1 = number("bw_rvn1", 3, 0, "Vervaldag");
    data::TextField bw_oud = text("bw_oud", 3, "Oude code");
    // The flag is worded negatively: true means that the term stays off reminders.
    data::BoolField bw_niet_op_rappel = logical("bw_niet_op_rappel", "Niet op rappels");

    data::Tag bwcod = primaryTag("bwcod", {bw_cod});
    // Only the Dutch description has a tag. A list sorted by the French, English or German text
    // would need a tag of its own.
    data::Tag bwoms = tag("bwoms", {bw_oms});
};

// Delivery terms have the same four languages as Bwpx, but each text is 30 long where a payment
// term has 50. Code that handles both kinds must not assume one length.
struct Lwpx : data::TableDef {
    Lwpx() : TableDef("lwpx", "Leveringsvoorwaarden") { keepInMemory(); }
    data::TextField lw_cod = text("lw_cod", 6, "Code");
    data::TextField lw_oms = text("lw_oms", 30, "Nederlands");
    data::TextField lw_omsf = text("lw_omsf", 30, "Frans");
    data::TextField lw_omse = text("lw_omse", 30, "Engels");
    data::TextField lw_omsd = text("lw_omsd", 30, "Duits");

    data::Tag lwcod = primaryTag("lwcod", {lw_cod});
};

struct Agpx : data::TableDef {
    Agpx() : TableDef("agpx", "Agenten") { keepInMemory(); }
    data::TextField ag_cod = text("ag_cod", 6, "Code");
    data::TextField ag_naam = text("ag_naam", 30, "Naam");
    data::TextField ag_straat = text("ag_straat", 30, "Adres");
    data::TextField ag_pnr = text("ag_pnr", 5, "Postnr");
    data::TextField ag_wpl = text("ag_wpl", 50, "Gemeente");
    data::TextField ag_tel = text("ag_tel", 25, "Telefoon");
    data::TextField ag_fax = text("ag_fax", 25, "Fax");
    data::TextField ag_gsm = text("ag_gsm", 25, "GSM");
    data::TextField ag_email = text("ag_email", 40, "E-Mail");
    data::TextField ag_oud = text("ag_oud", 3, "Oude code");
    // The agent's commission. The suffix rvn1 has no fixed meaning across tables: in Bwpx, bw_rvn1
    // is a due day. Go by the label rather than by the name.
    data::NumField ag_rvn1 = number("ag_rvn1", 7, 2, "Kommissie");

    data::Tag agcod = primaryTag("agcod", {ag_cod});
    data::Tag naam = tag("naam", {ag_naam});
    // A second name for the agcod key; the tag naam is the one that orders agents by name.
    data::Tag agent = tag("agent", {ag_cod});
};

// Each row carries a title and a greeting in four languages. The last letter of the field name
// selects the language: n for Dutch, f for French, e for English and d for German. A new language
// therefore needs a field in both series.
struct Titels : data::TableDef {
    Titels() : TableDef("titels", "Aanspreektitels") { keepInMemory(); }
    data::TextField ti_cod = text("ti_cod", 6, "Code");
    data::TextField ti_omn = text("ti_omn", 30, "Titel Nederlands");
    data::TextField ti_omf = text("ti_omf", 30, "Titel Frans");
    data::TextField ti_ome = text("ti_ome", 30, "Titel Engels");
    data::TextField ti_omd = text("ti_omd", 30, "Titel Duits");
    data::TextField ti_groetn = text("ti_groetn", 30, "Groetformule Ned");
    data::TextField ti_groetf = text("ti_groetf", 30, "Groetformule Frans");
    data::TextField ti_groete = text("ti_groete", 30, "Groetformule Engels");
    data::TextField ti_groetd = text("ti_groetd", 30, "Groetformule Duits");

    data::Tag ticod = primaryTag("ticod", {ti_cod});
    data::Tag titel = tag("titel", {ti_cod});
};

// Units; articles and document lines store the unit's text, not its code.
struct FEhpx : data::TableDef {
    FEhpx() : TableDef("f_ehpx", "Eenheden") { keepInMemory(); }
    data::TextField eh_code = text("eh_code", 6, "Code");
    data::TextField eh_omn = text("eh_omn", 6, "Eenheid");
    data::TextField eh_omf = text("eh_omf", 6, "Frans");
    data::TextField eh_ome = text("eh_ome", 6, "Engels");
    data::TextField eh_omd = text("eh_omd", 6, "Duits");

    data::Tag ehcode = primaryTag("ehcode", {eh_code});
    // Gives a way from a unit's text back to its row, which the primary tag on eh_code cannot do.
    // It covers eh_omn only, so a French, English or German unit text cannot be looked up through
    // it.
    data::Tag omn = tag("omn", {eh_omn});
};

struct FWerk : data::TableDef {
    FWerk() : TableDef("f_werk", "Werksoorten") { keepInMemory(); }
    data::TextField wt_cod = text("wt_cod", 6, "Code");
    data::TextField wt_oms = text("wt_oms", 50, "Omschrijving");
    // A single digit without decimals, so the field has room for the values 0 to 9 and a tenth
    // positive value would need a wider field.
    data::NumField wt_type = number("wt_type", 1, 0, "Type");

    data::Tag wtcod = primaryTag("wtcod", {wt_cod});
};

// Article price groups: the mark-up of each of the nine customer price categories.
struct FArtpg : data::TableDef {
    FArtpg() : TableDef("f_artpg", "Prijsgroepen") { keepInMemory(); }
    data::TextField ap_cod = text("ap_cod", 6, "Code");
    data::TextField ap_oms = text("ap_oms", 18, "Naam");
    // The nine mark-ups are separate fields, and verh below collects copies of their handles. It
    // has to stay below them, because it copies handles that must already be constructed. For
    // price category 3 the index is 3 - 1 = 2, which gives ap_verh3. Valid categories run from 1
    // to 9: category 0 or 10 would index outside the array. A tenth category needs a new mark-up
    // field, a new formula field and a larger array.
    data::NumField ap_verh1 = number("ap_verh1", 6, 2, "Verhoging 1");
    data::NumField ap_verh2 = number("ap_verh2", 6, 2, "Verhoging 2");
    data::NumField ap_verh3 = number("ap_verh3", 6, 2, "Verhoging 3");
    data::NumField ap_verh4 = number("ap_verh4", 6, 2, "Verhoging 4");
    data::NumField ap_verh5 = number("ap_verh5", 6, 2, "Verhoging 5");
    data::NumField ap_verh6 = number("ap_verh6", 6, 2, "Verhoging 6");
    data::NumField ap_verh7 = number("ap_verh7", 6, 2, "Verhoging 7");
    data::NumField ap_verh8 = number("ap_verh8", 6, 2, "Verhoging 8");
    data::NumField ap_verh9 = number("ap_verh9", 6, 2, "Verhoging 9");
    // The one-character formula code that goes with the mark-up of the same number, so ap_for4
    // belongs with ap_verh4. The formulas have no array like verh, so code has to name each field.
    data::TextField ap_for1 = text("ap_for1", 1, "Formule 1");
    data::TextField ap_for2 = text("ap_for2", 1, "Formule 2");
    data::TextField ap_for3 = text("ap_for3", 1, "Formule 3");
    data::TextField ap_for4 = text("ap_for4", 1, "Formule 4");
    data::TextField ap_for5 = text("ap_for5", 1, "Formule 5");
    data::TextField ap_for6 = text("ap_for6", 1, "Formule 6");
    data::TextField ap_for7 = text("ap_for7", 1, "Formule 7");
    data::TextField ap_for8 = text("ap_for8", 1, "Formule 8");
    data::TextField ap_for9 = text("ap_for9", 1, "Formule 9");

    data::Tag prijsgroep = primaryTag("prijsgroep", {ap_cod});
    // Has the same key as prijsgroep, under a second name.
    data::Tag code = tag("code", {ap_cod});

    // The mark-ups by price category: verh[n - 1] is ap_verh<n>.
    std::array<data::NumField, 9> verh
        = {ap_verh1, ap_verh2, ap_verh3, ap_verh4, ap_verh5, ap_verh6, ap_verh7, ap_verh8, ap_verh9};
};

// Price-layout groups: a standard article and its variants.
struct FProppx : data::TableDef {
    FProppx() : TableDef("f_proppx", "Prijsopbouwgroepen") { keepInMemory(); }
    data::TextField pr_cod = text("pr_cod", 6, "Code");
    data::TextField pr_oms = text("pr_oms", 30, "Groep");
    // The standard article is given by two fields together, a group of 3 characters and an article
    // code of 25. FPdefpx uses the same pair of sizes in wk_grc and wk_art, so a variant can take
    // the place of the standard article without being cut off. Keep the sizes equal when changing
    // one.
    data::TextField pr_grc = text("pr_grc", 3, "Groep standaard artikel");
    data::TextField pr_art = text("pr_art", 25, "Standaard artikel");
    data::TextField pr_artoms = text("pr_artoms", 40, "Omschrijving standaard artikel");
    // The flag is negative although its name does not show it: true means that the standard
    // article's price is not counted.
    data::BoolField pr_gprijs = logical("pr_gprijs", "Prijs standaard artikel niet rekenen");
    data::BoolField pr_cummul = logical("pr_cummul", "Cummuleren in totaallijn");

    data::Tag prcod = primaryTag("prcod", {pr_cod});
};

// The article variants of the price-layout groups: other articles that may take the standard article's
// place, each with a description of its own.
struct FPdefpx : data::TableDef {
    FPdefpx() : TableDef("f_pdefpx", "Varianten prijsopmaak") { keepInMemory(); }
    // Holds the code of the price-layout group and is as wide as pr_cod, which it has to match for
    // a variant to be found with its group.
    data::TextField wk_groep = text("wk_groep", 6, "Groep");
    data::TextField wk_code = text("wk_code", 6, "Lijn");
    data::TextField wk_grc = text("wk_grc", 3, "Artikelgroep");
    data::TextField wk_art = text("wk_art", 25, "Artikel");
    data::TextField wk_oms = text("wk_oms", 40, "Omschrijving");

    // A deleted variant's line code is given to the next variant again.
    data::Tag groep = uniqueTag("groep", {wk_groep, wk_code}, false);
};

struct Ltpx : data::TableDef {
    Ltpx() : TableDef("ltpx", "Leverancierstypes") { keepInMemory(); }
    data::TextField lt_cod = text("lt_cod", 6, "Code");
    data::TextField lt_oms = text("lt_oms", 30, "Omschrijving");
    // Another negative flag: true means that nothing is to be ordered from suppliers of this type.
    data::BoolField lt_nbest = logical("lt_nbest", "Niet bestellen");

    data::Tag ltcod = primaryTag("ltcod", {lt_cod});
};

struct Mntpx : data::TableDef {
    Mntpx() : TableDef("mntpx", "Munten") { keepInMemory(); }
    data::TextField mt_cod = text("mt_cod", 6, "Code");
    // The currency code of 3 characters is a different field from the key mt_cod, which has 6. The
    // two need not hold the same text, so a lookup through the tags below must pass mt_cod.
    data::TextField mt_munt = text("mt_munt", 3, "Muntcode");
    data::TextField mt_oms = text("mt_oms", 30, "Muntnaam");
    data::NumField mt_euro = number("mt_euro", 14, 7, "Eurokoers");

    data::Tag mntcod = primaryTag("mntcod", {mt_cod});
    // Despite its name, this tag is on mt_cod and not on mt_munt, so it has the same key as
    // mntcod.
    data::Tag munt = tag("munt", {mt_cod});
};

// Exchange rates: one row per currency and date from which it applies. Two rates on one date are allowed.
struct Koersen : data::TableDef {
    Koersen() : TableDef("koersen", "Koersen") { keepInMemory(); }
    // As wide as mt_cod in Mntpx, while mt_munt has only 3 characters.
    data::TextField ks_munt = text("ks_munt", 6, "Munt");
    data::DateField ks_dat = date("ks_dat", "Datum");
    // The rate against the euro. The field without a digit, ks_coef, is the rate against the
    // Belgian franc, so mixing up the two names gives a wrong amount without any type error.
    data::NumField ks_coef2 = number("ks_coef2", 14, 7, "Koers tov Eur");
    data::NumField ks_coef = number("ks_coef", 14, 7, "Koers tov BEF");

    // With the currency first and the date second, the rates of one currency stand together in
    // date order. The rate for a day is the last row of that currency whose date is not later:
    // with rows from day 10 and day 40, day 25 takes the row of day 10. It is a plain tag because
    // two rows may share the same currency and date, so a search must allow for more than one
    // match.
    data::Tag MntDat = tag("mntdat", {ks_munt, ks_dat});
};

// Postal codes: one row per town, so a postal code may have several rows.
struct Popx : data::TableDef {
    Popx() : TableDef("popx", "Postnummers") { keepInMemory(); }
    data::TextField po_num = text("po_num", 5, "Postnr");
    data::TextField po_nam = text("po_nam", 50, "Gemeente");
    data::TextField po_namf = text("po_namf", 50, "Gemeente Frans");
    data::TextField po_name = text("po_name", 50, "Gemeente Engels");

    // This table has no primary tag, since a postal code can return for several towns. A search on
    // the code alone may find any one of those rows; the town is needed to tell them apart. The
    // tag ponr repeats this key under another name.
    data::Tag pocod = tag("pocod", {po_num});
    data::Tag ponr = tag("ponr", {po_num});
    data::Tag pogem = tag("pogem", {po_nam});
    // Code and town: the order in which the postal-code form browses its rows.
    data::Tag ponrgem = tag("ponrgem", {po_num, po_nam});
};

struct Transp : data::TableDef {
    Transp() : TableDef("transp", "Transporteurs") { keepInMemory(); }
    data::TextField tr_cod = text("tr_cod", 6, "Code");
    data::TextField tr_naam = text("tr_naam", 50, "Naam");
    data::TextField tr_straat = text("tr_straat", 50, "Straat");
    // The postal code and town have the sizes of po_num and po_nam in Popx, 5 and 50, so values
    // taken from there fit without being shortened.
    data::TextField tr_pnr = text("tr_pnr", 5, "Postnr");
    data::TextField tr_wpl = text("tr_wpl", 50, "Gemeente");
    data::TextField tr_tel = text("tr_tel", 25, "Telefoon");
    data::TextField tr_fax = text("tr_fax", 25, "Fax");
    data::TextField tr_info = memo("tr_info", "Info");

    // Several tables have a tag member called code. Each belongs to its own type and lists that
    // table's own field, so transp.code and sector.code are different tags.
    data::Tag code = primaryTag("code", {tr_cod});
    data::Tag naam = tag("naam", {tr_naam});
};

// Retention-of-title clauses.
struct Eigenvb : data::TableDef {
    Eigenvb() : TableDef("eigenvb", "Eigendomsvoorbehoud") { keepInMemory(); }
    data::TextField eg_code = text("eg_code", 6, "Code");
    // There is one text per clause, without fields per language. A clause needed in two languages
    // takes two rows with different codes.
    data::TextField eg_tekst = memo("eg_tekst", "Tekst");

    data::Tag code = primaryTag("code", {eg_code});
};

struct Sector : data::TableDef {
    Sector() : TableDef("sector", "Sectoren") { keepInMemory(); }
    data::TextField se_code = text("se_code", 6, "Code");
    data::TextField se_oms = text("se_oms", 60, "Omschrijving");

    data::Tag code = primaryTag("code", {se_code});
    // Orders the sectors by description, for use beside the code order.
    data::Tag oms = tag("oms", {se_oms});
};

struct Rtpx : data::TableDef {
    Rtpx() : TableDef("rtpx", "Routings") { keepInMemory(); }
    // Four characters, where se_code has six. Code shared between these small tables must not
    // assume one length for all codes.
    data::TextField rt_code = text("rt_code", 4, "Code");
    data::TextField rt_oms = text("rt_oms", 70, "Omschrijving");

    data::Tag code = primaryTag("code", {rt_code});
    data::Tag oms = tag("oms", {rt_oms});
};

// Article types, called invoicing types in the menu.
struct Arttype : data::TableDef {
    Arttype() : TableDef("arttype", "Facturatietypes") { keepInMemory(); }
    data::TextField at_code = text("at_code", 10, "Code");
    data::TextField at_oms = text("at_oms", 50, "Omschrijving");

    // The only tag of this table; unlike Prodtype, it has none on the description.
    data::Tag code = primaryTag("code", {at_code});
};

// Product types are a separate list from Arttype, although both use codes of 10 characters. The
// same code may occur in both tables with a different meaning, so a code says nothing without its
// table.
struct Prodtype : data::TableDef {
    Prodtype() : TableDef("prodtype", "Product types") { keepInMemory(); }
    data::TextField pt_code = text("pt_code", 10, "Code");
    data::TextField pt_oms = text("pt_oms", 60, "Omschrijving");

    data::Tag code = primaryTag("code", {pt_code});
    data::Tag oms = tag("oms", {pt_oms});
};

// Materials with the mark-ups of quote and project costing.
struct FMapx : data::TableDef {
    FMapx() : TableDef("f_mapx", "Materialen") { keepInMemory(); }
    data::TextField ma_cod = text("ma_cod", 3, "Code");
    // A memo, unlike the fixed-length descriptions in Sector and Prodtype. The only tag here is on
    // the code.
    data::TextField ma_oms = memo("ma_oms", "Omschrijving");
    // Material, accessories and working hours each have their own mark-up, so a cost has to be
    // split into these three parts before the mark-ups are applied.
    data::NumField ma_verhmat = number("ma_verhmat", 6, 2, "Verhoging materiaal");
    data::NumField ma_verhtoe = number("ma_verhtoe", 6, 2, "Verhoging toebehoren");
    data::NumField ma_verhwer = number("ma_verhwer", 6, 2, "Verhoging werkuren");

    data::Tag matcod = primaryTag("matcod", {ma_cod});
};

// Tariffs of the recycling contributions.
struct Recupel : data::TableDef {
    Recupel() : TableDef("recupel", "Bijdragen") { keepInMemory(); }
    data::TextField re_code = text("re_code", 6, "Code");
    // The tariff keeps four decimals, so round after multiplying and not before. For example,
    // 0.0413 times 100 pieces is 4.13, while rounding the tariff to 0.04 first would give 4.00.
    data::NumField re_tarief = number("re_tarief", 12, 4, "Tarief");

    data::Tag code = primaryTag("code", {re_code});
};

// VAT codes with their texts per language.
struct Btwcodes : data::TableDef {
    Btwcodes() : TableDef("btwcodes", "BTW-codes") { keepInMemory(); }
    data::TextField btw_code = text("btw_code", 1, "Code");
    data::TextField btw_omsn = text("btw_omsn", 100, "Nederlands");
    data::TextField btw_omsf = text("btw_omsf", 100, "Frans");
    data::TextField btw_omse = text("btw_omse", 100, "Engels");
    data::TextField btw_omsd = text("btw_omsd", 100, "Duits");
    // Being selectable is a flag apart from the row itself, so a code can be withdrawn from choice
    // while its texts stay in the table.
    data::BoolField btw_sel = logical("btw_sel", "Selecteerbaar");

    // The member is written in capitals but the tag's own name is in lower case. C++ code must
    // write btwcodes.CODE, while a lookup by name uses the quoted form.
    data::Tag CODE = primaryTag("code", {btw_code});
};

// The rounding of a price's cents.
struct PrijsAfrondingen : data::TableDef {
    PrijsAfrondingen() : TableDef("prijsafrondingen", "Prijsafrondingen") { keepInMemory(); }
    // The price itself is the primary key; there is no separate code field, although the tag is
    // called code. A search through that tag therefore takes a number, not a text.
    data::NumField prijs = number("prijs", 8, 2, "Prijs");
    data::NumField afronding = number("afronding", 8, 2, "Afronding");

    data::Tag code = primaryTag("code", {prijs});
};

// Day table: one row per day with the tariffs and rates of that day.
struct FLogpx : data::TableDef {
    // The only table here whose constructor does not call keepInMemory(). It gains a row for each
    // day, whereas the others hold lists of codes, rates or towns.
    FLogpx() : TableDef("f_logpx", "Dagtabel") { }
    data::DateField log_dat = date("log_dat", "Datum");
    data::NumField log_tsfil = number("log_tsfil", 14, 4, "Tsfil");
    data::NumField log_bafil = number("log_bafil", 14, 4, "Bafil");
    data::NumField log_fcfil = number("log_fcfil", 14, 4, "Fcfil");
    data::NumField log_koper = number("log_koper", 14, 4, "Koper");
    // The numbered series below are separate fields without an array like verh in FArtpg, so code
    // that runs through a series has to list the fields itself. The series differ in length: Zil
    // and Fis go to 9, Prom and Flex to 15, so one loop limit does not suit them all.
    data::NumField log_zil1 = number("log_zil1", 14, 4, "Zil 1");
    data::NumField log_zil2 = number("log_zil2", 14, 4, "Zil 2");
    data::NumField log_zil3 = number("log_zil3", 14, 4, "Zil 3");
    data::NumField log_zil4 = number("log_zil4", 14, 4, "Zil 4");
    data::NumField log_zil5 = number("log_zil5", 14, 4, "Zil 5");
    data::NumField log_zil6 = number("log_zil6", 14, 4, "Zil 6");
    data::NumField log_zil7 = number("log_zil7", 14, 4, "Zil 7");
    data::NumField log_zil8 = number("log_zil8", 14, 4, "Zil 8");
    data::NumField log_zil9 = number("log_zil9", 14, 4, "Zil 9");
    data::NumField log_fis1 = number("log_fis1", 14, 4, "Fis 1");
    data::NumField log_fis2 = number("log_fis2", 14, 4, "Fis 2");
    data::NumField log_fis3 = number("log_fis3", 14, 4, "Fis 3");
    data::NumField log_fis4 = number("log_fis4", 14, 4, "Fis 4");
    data::NumField log_fis5 = number("log_fis5", 14, 4, "Fis 5");
    data::NumField log_fis6 = number("log_fis6", 14, 4, "Fis 6");
    data::NumField log_fis7 = number("log_fis7", 14, 4, "Fis 7");
    data::NumField log_fis8 = number("log_fis8", 14, 4, "Fis 8");
    data::NumField log_fis9 = number("log_fis9", 14, 4, "Fis 9");
    data::NumField log_prom1 = number("log_prom1", 14, 4, "Prom 1");
    data::NumField log_prom2 = number("log_prom2", 14, 4, "Prom 2");
    data::NumField log_prom3 = number("log_prom3", 14, 4, "Prom 3");
    data::NumField log_prom4 = number("log_prom4", 14, 4, "Prom 4");
    data::NumField log_prom5 = number("log_prom5", 14, 4, "Prom 5");
    data::NumField log_prom6 = number("log_prom6", 14, 4, "Prom 6");
    data::NumField log_prom7 = number("log_prom7", 14, 4, "Prom 7");
    data::NumField log_prom8 = number("log_prom8", 14, 4, "Prom 8");
    data::NumField log_prom9 = number("log_prom9", 14, 4, "Prom 9");
    data::NumField log_prom10 = number("log_prom10", 14, 4, "Prom 10");
    data::NumField log_prom11 = number("log_prom11", 14, 4, "Prom 11");
    data::NumField log_prom12 = number("log_prom12", 14, 4, "Prom 12");
    data::NumField log_prom13 = number("log_prom13", 14, 4, "Prom 13");
    data::NumField log_prom14 = number("log_prom14", 14, 4, "Prom 14");
    data::NumField log_prom15 = number("log_prom15", 14, 4, "Prom 15");
    // The field names use flx where the labels say Flex.
    data::NumField log_flx1 = number("log_flx1", 14, 4, "Flex 1");
    data::NumField log_flx2 = number("log_flx2", 14, 4, "Flex 2");
    data::NumField log_flx3 = number("log_flx3", 14, 4, "Flex 3");
    data::NumField log_flx4 = number("log_flx4", 14, 4, "Flex 4");
    data::NumField log_flx5 = number("log_flx5", 14, 4, "Flex 5");
    data::NumField log_flx6 = number("log_flx6", 14, 4, "Flex 6");
    data::NumField log_flx7 = number("log_flx7", 14, 4, "Flex 7");
    data::NumField log_flx8 = number("log_flx8", 14, 4, "Flex 8");
    data::NumField log_flx9 = number("log_flx9", 14, 4, "Flex 9");
    data::NumField log_flx10 = number("log_flx10", 14, 4, "Flex 10");
    data::NumField log_flx11 = number("log_flx11", 14, 4, "Flex 11");
    data::NumField log_flx12 = number("log_flx12", 14, 4, "Flex 12");
    data::NumField log_flx13 = number("log_flx13", 14, 4, "Flex 13");
    data::NumField log_flx14 = number("log_flx14", 14, 4, "Flex 14");
    data::NumField log_flx15 = number("log_flx15", 14, 4, "Flex 15");

    // A plain tag, the same kind that Koersen uses for keys that may repeat. Keeping to one row
    // per day is therefore up to the code that adds rows, which has to look for the date first.
    data::Tag LogDat = tag("logdat", {log_dat});
};

// The references are named after the tables and not after the types, so FEhpx is reached as
// f_ehpx. An extern without its definition still compiles, but linking fails as soon as the table
// is used.
extern const Ldpx& ldpx;
extern const Ktpx& ktpx;
extern const Bwpx& bwpx;
extern const Lwpx& lwpx;
extern const Agpx& agpx;
extern const Titels& titels;
extern const FEhpx& f_ehpx;
extern const FWerk& f_werk;
extern const FArtpg& f_artpg;
extern const FProppx& f_proppx;
extern const FPdefpx& f_pdefpx;
extern const Ltpx& ltpx;
extern const Mntpx& mntpx;
extern const Koersen& koersen;
extern const Popx& popx;
extern const Transp& transp;
extern const Eigenvb& eigenvb;
extern const Sector& sector;
extern const Rtpx& rtpx;
extern const Arttype& arttype;
extern const Prodtype& prodtype;
extern const FMapx& f_mapx;
extern const Recupel& recupel;
extern const Btwcodes& btwcodes;
extern const PrijsAfrondingen& prijsafrondingen;
extern const FLogpx& f_logpx;

} // namespace orv::schema
