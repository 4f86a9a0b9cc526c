// Sales documents: invoices and credit notes, delivery notes (each with sections and lines) and the
// invoice history that the bookkeeping transfer writes.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// Invoice and credit-note headers not yet transferred to the bookkeeping.
struct FHfpx : data::TableDef {
    // The body runs after all members are initialized, so FactNr and Krediet exist by the time
    // they get their conditions. Both are keyed on the bare number and differ in the condition
    // alone: given an invoice F 00000012 and a credit note K 00000012, each tag holds one of the
    // two rows, where without conditions both tags would hold both.
    FHfpx() : TableDef("f_hfpx", "Facturen")
    {
        where(FactNr, hf_doc, data::TagCondition::Op::Equal, "F");
        where(Krediet, hf_doc, data::TagCondition::Op::Equal, "K");
    }
    // Part of the key: F for an invoice, K for a credit note, as the conditions above use them.
    // The key lets both kinds use the same number, so the sections and lines carry the kind as
    // well, and a search there by number alone could land on the other kind.
    data::TextField hf_doc = text("hf_doc", 1, "Soort");
    data::TextField hf_nr = text("hf_nr", 8, "Nummer");
    data::TextField hf_klt = text("hf_klt", 6, "Klant");
    data::TextField hf_naam = text("hf_naam", 50, "Naam");
    data::TextField hf_srt = text("hf_srt", 2, "Soort klant");
    data::TextField hf_taal = text("hf_taal", 1, "Taal");
    data::TextField hf_mnt = text("hf_mnt", 6, "Munt");
    data::NumField hf_omr = number("hf_omr", 14, 6, "Koers");
    data::DateField hf_dat = date("hf_dat", "Datum");
    data::DateField hf_datc = date("hf_datc", "Creatie");
    data::TextField hf_bvw = text("hf_bvw", 6, "Betaling");
    data::TextField hf_lvw = text("hf_lvw", 6, "Levering");
    data::TextField hf_ref = text("hf_ref", 50, "Ref. Klant");
    data::TextField hf_oms = text("hf_oms", 100, "Omschrijving");
    // The header's VAT code, account and commission; FHopx labels the same three as standard
    // values. A line has its own df_btw, df_imp and df_kom, and the boekh tag reads the first two,
    // so a change in the header leaves existing lines as they are until code rewrites them.
    data::TextField hf_stbtw = text("hf_stbtw", 1, "BTW");
    data::TextField hf_stimp = text("hf_stimp", 6, "Rekening");
    data::TextField hf_imp = text("hf_imp", 6, "Rekening bron");
    data::NumField hf_stkom = number("hf_stkom", 5, 2, "Kommissie");
    data::TextField hf_agent = text("hf_agent", 6, "Agent");
    data::NumField hf_agcom = number("hf_agcom", 6, 2, "Kommissie agent");
    // Discounts stand on two levels: this one, hf_glkort and hf_kor on the document, df_kort on a
    // single line. The value is a percentage, not a fraction: 2.50 means 2.5 %, and 0.025 would
    // not fit in two decimals.
    data::NumField hf_kkon = number("hf_kkon", 6, 2, "Fin. Korting %");
    data::NumField hf_glkort = number("hf_glkort", 6, 2, "Globale korting");
    data::NumField hf_kor = number("hf_kor", 6, 2, "Korting");
    data::BoolField hf_fisk = logical("hf_fisk", "Fiskale vertegenwoordiging");
    data::NumField hf_fiskbtw = number("hf_fiskbtw", 6, 2, "BTW fiskale vertegenwoordiging");
    data::NumField hf_regie = number("hf_regie", 14, 2, "Tarief regie");
    data::TextField hf_bh = text("hf_bh", 100, "Info boekh.");
    data::TextField hf_transp = text("hf_transp", 6, "Transporteur");
    data::TextField hf_eigendom = text("hf_eigendom", 6, "Eigendomsclausule");
    data::TextField hf_pj = text("hf_pj", 8, "Project");
    // A stored flag: nothing in this definition looks at f_dfpx, so code that adds the first line
    // or removes the last one has to keep it in step.
    data::BoolField hf_detail = logical("hf_detail", "Heeft lijnen");
    data::NumField hf_uurkost = number("hf_uurkost", 14, 2, "Uurkost");
    data::NumField hf_vastekost = number("hf_vastekost", 6, 2, "Vaste kost %");
    data::NumField hf_kmkost = number("hf_kmkost", 14, 2, "Kost per km");
    data::NumField hf_afst = number("hf_afst", 10, 2, "Afstand");
    data::TextField hf_pc = text("hf_pc", 50, "Werkpost");
    data::NumField hf_kas = number("hf_kas", 14, 2, "Kontant ontvangen");
    data::NumField hf_terug = number("hf_terug", 14, 2, "Terug");
    data::TextField hf_omsbet = text("hf_omsbet", 100, "Info betaling");
    data::BoolField hf_voldaan = logical("hf_voldaan", "Kontant betaald");
    data::NumField hf_bet = number("hf_bet", 1, 0, "Betaalwijze");
    data::BoolField hf_blockeer = logical("hf_blockeer", "Niet overboeken");
    // One character here and in fhh_afd, whereas hl_afd on the delivery note is a yes/no field, so
    // code shared by the documents cannot treat the three alike.
    data::TextField hf_afd = text("hf_afd", 1, "Afgedrukt");
    data::NumField hf_totex = number("hf_totex", 14, 2, "Totaal excl.");
    data::NumField hf_totbtw = number("hf_totbtw", 14, 2, "BTW");
    // Stored next to its two parts: 100.00 excluding VAT and 21.00 VAT give 121.00. No expression
    // ties the three to the lines, so after a line changes they keep their old values until code
    // writes them again.
    data::NumField hf_totin = number("hf_totin", 14, 2, "Totaal incl.");
    data::TextField hf_bonnr = text("hf_bonnr", 8, "Leveringsbon");
    data::TextField hf_order = memo("hf_order", "Order");
    data::TextField hf_keyboard = memo("hf_keyboard", "Eindprodukt");
    data::TextField hf_beheer = text("hf_beheer", 3, "Behandeld door");
    data::TextField hf_dagboek = text("hf_dagboek", 10, "Dagboek");
    data::BoolField hf_doorfact = logical("hf_doorfact", "Doorgefactureerd");

    data::Tag code = primaryTag("code", {hf_doc, hf_nr});
    data::Tag FactNr = tag("factnr", {hf_nr});
    data::Tag Krediet = tag("krediet", {hf_nr});
    data::Tag klcod = tag("klcod", {hf_klt});
    // The invoice lookup: the document kind before the number, and the customer's name.
    data::Tag faktuur = tag("faktuur", {hf_doc, hf_nr});
    data::Tag naam = tag("naam", {upper(hf_naam)});
};

// Sections of an invoice or credit note.
struct FRfpx : data::TableDef {
    FRfpx() : TableDef("f_rfpx", "Rubrieken facturen") { }
    data::TextField rf_doc = text("rf_doc", 1, "Soort");
    data::TextField rf_nr = text("rf_nr", 8, "Nummer");
    data::TextField rf_rnr = text("rf_rnr", 6, "Rubriek");
    data::TextField rf_oms = text("rf_oms", 100, "Titel");
    data::BoolField rf_afdpr = logical("rf_afdpr", "Afdruk prijzen");
    data::BoolField rf_afddet = logical("rf_afddet", "Afdruk detail");
    data::BoolField rf_afdhf = logical("rf_afdhf", "Afdruk titel");

    data::Tag code = tag("code", {rf_doc, rf_nr, rf_rnr});
};

// Lines of an invoice or credit note.
struct FDfpx : data::TableDef {
    FDfpx() : TableDef("f_dfpx", "Lijnen facturen") { }
    data::TextField df_doc = text("df_doc", 1, "Soort");
    data::TextField df_nr = text("df_nr", 8, "Nummer");
    data::TextField df_rnr = text("df_rnr", 6, "Rubriek");
    data::TextField df_det = text("df_det", 6, "Lijn");
    data::TextField df_key = text("df_key", 21, "Sleutel");
    data::TextField df_grc = text("df_grc", 3, "Groep");
    data::TextField df_art = text("df_art", 25, "Artikel");
    data::TextField df_oms = text("df_oms", 100, "Omschrijving");
    data::NumField df_aant = number("df_aant", 12, 3, "Aantal");
    data::TextField df_vke = text("df_vke", 6, "Eenheid");
    data::NumField df_vkp = number("df_vkp", 14, 4, "Eenheidsprijs");
    data::NumField df_kort = number("df_kort", 6, 2, "Korting");
    data::TextField df_btw = text("df_btw", 1, "BTW");
    data::TextField df_imp = text("df_imp", 6, "Rekening");
    data::NumField df_kom = number("df_kom", 5, 2, "Kommissie");
    data::BoolField df_afddet = logical("df_afddet", "Afdruk onderl. detail");
    data::TextField df_artype = text("df_artype", 10, "Facturatietype");
    data::BoolField df_hoev = logical("df_hoev", "Gewichtslijn");
    data::NumField df_stuks = number("df_stuks", 12, 3, "Stuks");
    data::TextField df_clg = text("df_clg", 4, "Leeggoed");
    // Whole units, while the price in df_blg has four decimals: 3 empties at 4.5000 come to 13.50.
    // They are kept apart from df_aant and df_vkp, so a line total that multiplies just those two
    // leaves the empties out.
    data::NumField df_alg = number("df_alg", 4, 0, "Aantal leeggoed");
    data::NumField df_blg = number("df_blg", 14, 4, "Prijs leeggoed");
    data::TextField df_link = text("df_link", 20, "Samenstelling");
    data::NumField df_akp = number("df_akp", 14, 4, "Aankoopprijs");
    data::NumField df_collis = number("df_collis", 10, 2, "Colis");
    data::NumField df_gewicht = number("df_gewicht", 12, 3, "Gewicht");
    // This and the next two fields name a delivery-note line by number, section and line, the
    // order and widths (8, 6 and 6) of the code tag in FDlpx. The full set is needed, since
    // section and line numbers can repeat from one note to the next. The three order fields that
    // follow do the same for an order line.
    data::TextField df_bonnr = text("df_bonnr", 8, "Leveringsbon");
    data::TextField df_bonrub = text("df_bonrub", 6, "Rubriek bon");
    data::TextField df_bondet = text("df_bondet", 6, "Lijn bon");
    data::TextField df_ordernr = text("df_ordernr", 8, "Order");
    data::TextField df_orderrub = text("df_orderrub", 6, "Rubriek order");
    data::TextField df_orderdet = text("df_orderdet", 6, "Lijn order");
    data::TextField df_keyboard = text("df_keyboard", 20, "Eindprodukt");
    data::TextField df_order = text("df_order", 8, "Ordernummer");
    data::TextField df_mc = text("df_mc", 20, "Mc");
    data::NumField df_verhmat = number("df_verhmat", 6, 2, "Verhoging materiaal");
    data::NumField df_verhtoe = number("df_verhtoe", 6, 2, "Verhoging toebehoren");
    data::NumField df_verhwer = number("df_verhwer", 6, 2, "Verhoging werkuren");

    // The lines in document order, section by section. The boekh tag leaves df_rnr and df_det out,
    // so there the lines of different sections fall into one run: two lines in sections 000100 and
    // 000200 with the same VAT code and account stand side by side.
    data::Tag code = tag("code", {df_doc, df_nr, df_rnr, df_det});
    // The bookkeeping transfer's order: a document's lines in runs of one VAT code and account.
    data::Tag BOEKh = tag("boekh", {df_doc, df_nr, df_btw, df_imp});
};

// Delivery-note headers.
struct FHlpx : data::TableDef {
    FHlpx() : TableDef("f_hlpx", "Leveringsbons") { }
    data::TextField hl_nrl = text("hl_nrl", 8, "Nummer");
    data::TextField hl_klt = text("hl_klt", 6, "Klant");
    data::TextField hl_naam = text("hl_naam", 50, "Naam");
    data::DateField hl_dat = date("hl_dat", "Datum");
    data::TextField hl_mnt = text("hl_mnt", 6, "Munt");
    data::NumField hl_omr = number("hl_omr", 14, 6, "Koers");
    data::TextField hl_taal = text("hl_taal", 1, "Taal");
    data::TextField hl_bvw = text("hl_bvw", 6, "Betaling");
    data::TextField hl_lvw = text("hl_lvw", 6, "Levering");
    data::TextField hl_levad = text("hl_levad", 6, "Leveringsadres");
    data::TextField hl_ref = text("hl_ref", 50, "Referentie");
    data::TextField hl_bh = text("hl_bh", 100, "Info boekh.");
    data::TextField hl_agent = text("hl_agent", 6, "Agent");
    data::NumField hl_stkom = number("hl_stkom", 5, 2, "Kommissie");
    data::NumField hl_kkon = number("hl_kkon", 5, 2, "Fin. korting %");
    data::NumField hl_glkort = number("hl_glkort", 5, 2, "Globale korting");
    data::NumField hl_regie = number("hl_regie", 14, 2, "Tarief regie");
    data::TextField hl_srt = text("hl_srt", 2, "Soort klant");
    data::TextField hl_stbtw = text("hl_stbtw", 1, "BTW");
    data::TextField hl_stimp = text("hl_stimp", 6, "Rekening");
    data::BoolField hl_fisk = logical("hl_fisk", "Fiskale vertegenwoordiging");
    data::NumField hl_fiskbtw = number("hl_fiskbtw", 6, 2, "BTW fiskale vertegenwoordiging");
    data::TextField hl_transp = text("hl_transp", 6, "Transporteur");
    data::TextField hl_eigendom = text("hl_eigendom", 6, "Eigendomsclausule");
    data::NumField hl_uurkost = number("hl_uurkost", 14, 2, "Uurkost");
    data::NumField hl_vastekost = number("hl_vastekost", 6, 2, "Vaste kost %");
    data::NumField hl_kmkost = number("hl_kmkost", 14, 2, "Kost per km");
    data::NumField hl_afst = number("hl_afst", 10, 2, "Afstand");
    data::TextField hl_beheer = text("hl_beheer", 3, "Beheerder");
    data::TextField hl_pj = text("hl_pj", 8, "Project");
    data::TextField hl_imp = text("hl_imp", 6, "Rekening bron");
    data::TextField hl_oms = text("hl_oms", 100, "Omschrijving");
    // A memo, so it has room for several orders, unlike the 8 characters of hf_bonnr on the
    // invoice. The ending does not mean the same everywhere: it is an order here and in dl_bonnr,
    // but a delivery note in hf_bonnr and df_bonnr.
    data::TextField hl_bonnr = memo("hl_bonnr", "Orders");
    data::TextField hl_keyboard = memo("hl_keyboard", "Eindprodukten");
    data::TextField hl_klnaam = text("hl_klnaam", 50, "Klantnaam order");
    data::NumField hl_agcom = number("hl_agcom", 6, 2, "Kommissie agent");
    data::BoolField hl_detail = logical("hl_detail", "Heeft lijnen");
    data::BoolField hl_afd = logical("hl_afd", "Afgedrukt");
    // One yes/no for the whole note. The lines keep their own state in dl_uitgelev and dl_agl, so
    // a partly invoiced note can be recognized there and not here.
    data::BoolField hl_fakt = logical("hl_fakt", "Gefaktureerd");
    data::BoolField hl_sel = logical("hl_sel", "Geselecteerd");
    data::BoolField hl_gelev = logical("hl_gelev", "Geleverd");

    data::Tag code = primaryTag("code", {hl_nrl});
    // The member is KLCOD while the tag itself is named klcod. FHfpx and FHopx spell the member in
    // lower case, and C++ tells the two apart, so code carried over from those tables needs the
    // other spelling.
    data::Tag KLCOD = tag("klcod", {hl_klt});
    // The delivery-note lookup.
    data::Tag naam = tag("naam", {upper(hl_naam)});
    data::Tag levering = tag("levering", {hl_nrl});
    data::Tag oms = tag("oms", {upper(hl_oms)});
};

// Sections of a delivery note.
struct FRlpx : data::TableDef {
    FRlpx() : TableDef("f_rlpx", "Rubrieken leveringsbons") { }
    // The number of the delivery note, not of a line: it matches hl_nrl in width, and the section
    // is in rl_rnr. The lines call these two dl_nrl and dl_rub.
    data::TextField rl_lnr = text("rl_lnr", 8, "Nummer");
    data::TextField rl_rnr = text("rl_rnr", 6, "Rubriek");
    data::TextField rl_oms = text("rl_oms", 100, "Titel");
    data::BoolField rl_afdpr = logical("rl_afdpr", "Afdruk prijzen");
    data::BoolField rl_afddet = logical("rl_afddet", "Afdruk detail");
    data::BoolField rl_afdhf = logical("rl_afdhf", "Afdruk titel");

    data::Tag code = tag("code", {rl_lnr, rl_rnr});
};

// Lines of a delivery note: article lines, and empties lines in section "000100".
struct FDlpx : data::TableDef {
    FDlpx() : TableDef("f_dlpx", "Lijnen leveringsbons") { }
    data::TextField dl_nrl = text("dl_nrl", 8, "Nummer");
    // Matches rl_rnr, and is text: the empties section is "000100" with its zeros, and "100" would
    // be another section that sorts after it.
    data::TextField dl_rub = text("dl_rub", 6, "Rubriek");
    data::TextField dl_det = text("dl_det", 6, "Lijn");
    data::TextField dl_grc = text("dl_grc", 3, "Groep");
    data::TextField dl_art = text("dl_art", 25, "Artikel");
    data::TextField dl_oms = text("dl_oms", 100, "Omschrijving");
    data::NumField dl_aant = number("dl_aant", 12, 3, "Aantal");
    data::TextField dl_vke = text("dl_vke", 6, "Eenheid");
    data::NumField dl_vkp = number("dl_vkp", 14, 4, "Eenheidsprijs");
    data::NumField dl_kort = number("dl_kort", 6, 2, "Korting");
    data::TextField dl_btw = text("dl_btw", 1, "BTW");
    data::TextField dl_imp = text("dl_imp", 6, "Rekening");
    data::NumField dl_kom = number("dl_kom", 5, 2, "Kommissie");
    data::NumField dl_akp = number("dl_akp", 14, 4, "Aankoopprijs");
    data::BoolField dl_hoev = logical("dl_hoev", "Gewichtslijn");
    data::NumField dl_stuks = number("dl_stuks", 12, 3, "Stuks");
    data::TextField dl_link = text("dl_link", 20, "Samenstelling");
    data::TextField dl_clg = text("dl_clg", 4, "Leeggoed");
    data::NumField dl_alg = number("dl_alg", 4, 0, "Aantal leeggoed");
    data::NumField dl_blg = number("dl_blg", 14, 4, "Prijs leeggoed");
    data::TextField dl_artype = text("dl_artype", 10, "Facturatietype");
    data::BoolField dl_afddet = logical("dl_afddet", "Afdruk onderl. detail");
    data::NumField dl_gewicht = number("dl_gewicht", 12, 3, "Gewicht");
    data::NumField dl_collis = number("dl_collis", 10, 2, "# Colis");
    data::NumField dl_backorder = number("dl_backorder", 12, 3, "Backorder");
    // Going by the label, this marks the line as invoiced; delivery is hl_gelev on the header.
    // dl_agl holds the invoiced quantity at the scale of dl_aant: with 10.000 on the line and
    // 4.000 invoiced, 6.000 are left, which a yes/no field cannot tell.
    data::BoolField dl_uitgelev = logical("dl_uitgelev", "Gefaktureerd");
    data::NumField dl_agl = number("dl_agl", 12, 3, "Aantal gefaktureerd");
    // An order here, with its section and line in the next two fields, whereas the invoice line
    // uses the same endings for the delivery note. The way back therefore takes two steps:
    // df_bonnr leads from the invoice line to this row, and dl_bonnr from this row to the order.
    data::TextField dl_bonnr = text("dl_bonnr", 8, "Order");
    data::TextField dl_bonrub = text("dl_bonrub", 6, "Rubriek order");
    data::TextField dl_bondet = text("dl_bondet", 6, "Lijn order");
    data::TextField dl_ordernr = text("dl_ordernr", 8, "Ordernummer");
    data::TextField dl_orderrub = text("dl_orderrub", 6, "Rubriek ordernummer");
    data::TextField dl_orderdet = text("dl_orderdet", 6, "Lijn ordernummer");
    data::TextField dl_order = text("dl_order", 8, "Klantorder");
    data::TextField dl_keyboard = text("dl_keyboard", 20, "Eindprodukt");
    data::TextField dl_mc = text("dl_mc", 20, "Mc");
    data::TextField dl_key = text("dl_key", 20, "Sleutel");
    data::NumField dl_toeb = number("dl_toeb", 14, 4, "Toebehoren");
    // In minutes, so it has to be divided by 60 before it meets an hourly cost such as hl_uurkost:
    // 90.00 minutes at 40.00 an hour cost 1.5 x 40.00 = 60.00.
    data::NumField dl_mont = number("dl_mont", 10, 2, "Montageminuten");
    data::NumField dl_verhmat = number("dl_verhmat", 6, 2, "Verhoging materiaal");
    data::NumField dl_verhtoe = number("dl_verhtoe", 6, 2, "Verhoging toebehoren");
    data::NumField dl_verhwer = number("dl_verhwer", 6, 2, "Verhoging werkuren");
    data::BoolField dl_prijzen = logical("dl_prijzen", "Afdruk prijzen onderdelen");
    data::TextField dl_mat = text("dl_mat", 3, "Materiaal");
    data::TextField dl_matoms = text("dl_matoms", 254, "Omschrijving materiaal");

    data::Tag code = tag("code", {dl_nrl, dl_rub, dl_det});
};

// History headers of transferred invoices and credit notes.
struct FFhhpx : data::TableDef {
    // The history header has no fields for hf_totex, hf_totbtw and hf_totin, so a copy of an
    // invoice has to work its totals out again from the lines, discounts and VAT data kept in the
    // history. Endings differ in places too: hf_transp is fhh_trans here, so fields cannot be
    // paired by ending alone.
    FFhhpx() : TableDef("f_fhhpx", "Historiek facturen") { }
    data::TextField fhh_doc = text("fhh_doc", 1, "Soort");
    data::TextField fhh_nr = text("fhh_nr", 8, "Nummer");
    data::TextField fhh_klt = text("fhh_klt", 6, "Klant");
    data::TextField fhh_naam = text("fhh_naam", 50, "Klantnaam");
    data::DateField fhh_dat = date("fhh_dat", "Datum");
    data::DateField fhh_datc = date("fhh_datc", "Creatie");
    data::TextField fhh_bvw = text("fhh_bvw", 6, "Betaling");
    data::TextField fhh_lvw = text("fhh_lvw", 6, "Levering");
    data::TextField fhh_ref = text("fhh_ref", 50, "Referentie");
    data::TextField fhh_mnt = text("fhh_mnt", 6, "Munt");
    data::NumField fhh_omr = number("fhh_omr", 14, 6, "Koers");
    data::TextField fhh_imp = text("fhh_imp", 6, "Rekening");
    data::NumField fhh_kor = number("fhh_kor", 6, 2, "Korting");
    data::NumField fhh_kkon = number("fhh_kkon", 6, 2, "Fin. korting %");
    data::NumField fhh_glkort = number("fhh_glkort", 6, 2, "Globale korting");
    data::TextField fhh_agent = text("fhh_agent", 6, "Agent");
    data::NumField fhh_agcom = number("fhh_agcom", 6, 2, "Kommissie agent");
    data::TextField fhh_taal = text("fhh_taal", 1, "Taal");
    data::TextField fhh_srt = text("fhh_srt", 2, "Soort klant");
    data::BoolField fhh_fisk = logical("fhh_fisk", "Fiskale vertegenwoordiging");
    data::NumField fhh_fiskbtw = number("fhh_fiskbtw", 6, 2, "BTW fiskale vertegenwoordiging");
    data::TextField fhh_pj = text("fhh_pj", 8, "Project");
    data::TextField fhh_afd = text("fhh_afd", 1, "Afgedrukt");
    data::TextField fhh_trans = text("fhh_trans", 6, "Transporteur");
    data::TextField fhh_eigendom = text("fhh_eigendom", 6, "Eigendomsclausule");
    data::TextField fhh_keyboard = memo("fhh_keyboard", "Eindprodukten");
    data::TextField fhh_order = memo("fhh_order", "Orders");
    data::TextField fhh_levad = text("fhh_levad", 6, "Leveringsadres");
    data::NumField fhh_port = number("fhh_port", 14, 2, "Portkosten");
    data::TextField fhh_stbtw = text("fhh_stbtw", 1, "BTW");

    // The same key as faktuur below. FHfpx has both tags with the same two fields, so one search
    // value, kind first and then number, serves for the open documents and for the history.
    data::Tag code = tag("code", {fhh_doc, fhh_nr});
    data::Tag faktuur = tag("faktuur", {fhh_doc, fhh_nr});
    data::Tag naam = tag("naam", {upper(fhh_naam)});
    // A customer's invoices by date (the customer form's history).
    data::Tag klant = tag("klant", {fhh_klt, fhh_dat});
};

// History lines of transferred invoices and credit notes; never changed afterwards.
struct FFhpx : data::TableDef {
    // The history line has no field for the account, the composition or the delivery-note and
    // order references of FDfpx, so none of these can be read back from it.
    FFhpx() : TableDef("f_fhpx", "Historiek factuurlijnen") { }
    data::TextField fh_dok = text("fh_dok", 1, "Soort");
    data::TextField fh_nrf = text("fh_nrf", 8, "Nummer");
    data::TextField fh_rnr = text("fh_rnr", 6, "Rubriek");
    data::TextField fh_det = text("fh_det", 6, "Lijn");
    // Customer and date repeat fhh_klt and fhh_dat of the header, so that the klant tag can order
    // the lines by them without reading a header. The two places have to agree: a date changed in
    // one alone would put an invoice and its lines at different points of the customer's history.
    data::TextField fh_klt = text("fh_klt", 6, "Klant");
    data::DateField fh_dat = date("fh_dat", "Datum");
    data::TextField fh_gro = text("fh_gro", 3, "Groep");
    data::TextField fh_art = text("fh_art", 25, "Artikel");
    data::TextField fh_oms = text("fh_oms", 100, "Omschrijving");
    data::NumField fh_aan = number("fh_aan", 12, 3, "Aantal");
    data::TextField fh_ehc = text("fh_ehc", 6, "Eenheid");
    // The unit price in the currency of fh_mnt, as the label says. Currency, rate and the
    // document's discounts (fh_prkk, fh_glkort) stand on the line itself, so its value can be
    // found without the header: 10 units at 20.00 with a global discount of 5 % give 200.00 -
    // 10.00 = 190.00.
    data::NumField fh_evv = number("fh_evv", 14, 4, "Eenheidsprijs munt");
    data::NumField fh_bedbf = number("fh_bedbf", 14, 4, "Eenheidsprijs");
    data::NumField fh_kor = number("fh_kor", 6, 2, "Korting");
    data::TextField fh_btw = text("fh_btw", 1, "BTW");
    data::TextField fh_mnt = text("fh_mnt", 6, "Munt");
    data::NumField fh_omr = number("fh_omr", 14, 6, "Koers");
    data::NumField fh_prkk = number("fh_prkk", 6, 2, "Fin. korting %");
    data::NumField fh_glkort = number("fh_glkort", 6, 2, "Globale korting");
    data::TextField fh_agent = text("fh_agent", 6, "Agent");
    data::NumField fh_agcom = number("fh_agcom", 6, 2, "Kommissie");
    data::NumField fh_akp = number("fh_akp", 14, 4, "Aankoopprijs");
    data::BoolField fh_hoev = logical("fh_hoev", "Gewichtslijn");
    data::NumField fh_stuks = number("fh_stuks", 12, 3, "Stuks");
    data::BoolField fh_afddet = logical("fh_afddet", "Afdruk detail");
    data::NumField fh_collis = number("fh_collis", 10, 2, "Colis");
    data::NumField fh_gewicht = number("fh_gewicht", 12, 3, "Gewicht");
    data::TextField fh_artype = text("fh_artype", 10, "Facturatietype");
    // This and the next three amounts have no counterpart in FDfpx, so whatever writes this row
    // cannot copy them from the invoice line and has to get them elsewhere.
    data::NumField fh_recupel = number("fh_recupel", 14, 4, "Recupel");
    data::NumField fh_auvibel = number("fh_auvibel", 14, 4, "Auvibel");
    data::NumField fh_reprobel = number("fh_reprobel", 14, 4, "Reprobel");
    data::NumField fh_bebat = number("fh_bebat", 14, 4, "Bebat");
    // The empties of the line as the invoice printed them, so that its copy shows the same total.
    data::NumField fh_alg = number("fh_alg", 4, 0, "Aantal leeggoed");
    // The price of one empty, to be multiplied by fh_alg. The code of the empties, df_clg on the
    // invoice line, is not kept, so the history tells how many and at what price, but not which.
    data::NumField fh_blg = number("fh_blg", 14, 4, "Prijs leeggoed");

    data::Tag CODE = tag("code", {fh_dok, fh_nrf, fh_rnr, fh_det});
    // A customer's lines by date (the customer form's history).
    data::Tag klant = tag("klant", {fh_klt, fh_dat});
};

// Headers of the older, article-based customer orders, which are taken over into delivery notes and
// invoices; a customer that still has one cannot be deleted.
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
    // One row found under a customer's code is enough to keep that customer from being deleted, so
    // the check need not read the orders through.
    data::Tag klcod = tag("klcod", {ho_klt});
};

// The lines of the older customer orders. The ordered quantity is do_stuks on a weight line, else do_aant;
// a line written off (do_afboekcode "J") is no longer reserved.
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
    // With do_hoev set, do_stuks 4 and do_aant 12.500, the ordered quantity is 4; with do_hoev
    // clear it is 12.500. Code that reads do_aant without looking at do_hoev would get 12.500 in
    // both cases.
    data::NumField do_stuks = number("do_stuks", 12, 3, "Stuks");
    data::TextField do_vke = text("do_vke", 6, "Eenheid");
    data::NumField do_vkp = number("do_vkp", 14, 4, "Eenheidsprijs");
    data::NumField do_kort = number("do_kort", 6, 2, "Korting");
    data::TextField do_btw = text("do_btw", 1, "BTW");
    data::TextField do_imp = text("do_imp", 6, "Rekening");
    data::TextField do_mc = text("do_mc", 20, "Mc");
    data::NumField do_kom = number("do_kom", 5, 2, "Kommissie");
    data::BoolField do_afddet = logical("do_afddet", "Afdruk detail");
    // The quantity to deliver now, next to do_gelev, the quantity already delivered. Both have the
    // three decimals of do_aant and do_stuks, so they can be set against whichever of those is the
    // ordered quantity: 10 ordered and 6 delivered leave 4.
    data::NumField do_nulev = number("do_nulev", 12, 3, "Nu te leveren");
    data::NumField do_gelev = number("do_gelev", 12, 3, "Geleverd");
    // Separate from do_afboekcode. The reservation goes by the J in that code, so this field alone
    // does not tell whether the line still counts as reserved.
    data::BoolField do_afboek = logical("do_afboek", "Afgesloten");
    data::TextField do_afboekcode = text("do_afboekcode", 1, "Afgeboekt");

    data::Tag code = primaryTag("code", {do_nr, do_rnr, do_det});
    // Brings the lines of one article together across orders, group first and then article, so
    // that its reserved quantity can be added up without reading the whole table. The tag has no
    // condition, so lines written off with J are in it as well and have to be skipped in such a
    // sum.
    data::Tag artikel = tag("artikel", {do_grc, do_art});
};

// Declarations only; sales.cpp binds them. A table used from another file's static initializer may
// not be bound yet, so first use belongs after startup.
extern const FHfpx& f_hfpx;
extern const FRfpx& f_rfpx;
extern const FDfpx& f_dfpx;
extern const FHlpx& f_hlpx;
extern const FRlpx& f_rlpx;
extern const FDlpx& f_dlpx;
extern const FFhhpx& f_fhhpx;
extern const FFhpx& f_fhpx;
extern const FHopx& f_hopx;
extern const FDopx& f_dopx;

} // namespace orv::schema
