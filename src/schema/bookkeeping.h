// Bookkeeping: the chart of accounts, and the tables of the bookkeeping kept in the dossier's database
// that the program reads or writes: journal rows, periods, received cheques, VAT codes and journals.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// The chart of accounts.
struct Rkpx : data::TableDef {
    Rkpx() : TableDef("rkpx", "Rekeningplan") { keepInMemory(); }
    data::TextField rk_cod = text("rk_cod", 6, "Rekening");
    data::TextField rk_oms = text("rk_oms", 50, "Omschrijving");
    data::TextField rk_omf = text("rk_omf", 50, "Omschrijving Frans");
    data::TextField rk_fis = text("rk_fis", 1, "Fiscale balans");
    // A sales VAT code, as wide as btwv_cod in btwvk, where its percentage and accounts are found.
    data::TextField rk_btw_verkoop = text("rk_btw_verkoop", 6, "Btwcode verkoop");
    data::TextField rk_btwinfo = text("rk_btwinfo", 1, "Btw-aangifte");
    // The rk_rv fields are merely numbered, so the label has to tell what each one holds: rk_rvl2,
    // for instance, marks an account that is out of use. The numbers give no order either, as
    // rk_rvc8 stands between rk_rvc1 and rk_rvc2.
    data::BoolField rk_rvl1 = logical("rk_rvl1", "Gecentraliseerde afdruk");
    data::BoolField rk_rvl2 = logical("rk_rvl2", "Buiten gebruik");
    data::BoolField rk_rvl3 = logical("rk_rvl3", "Met hoeveelheden");
    data::NumField rk_rvn1 = number("rk_rvn1", 1, 0, "Naar rekenblad");
    data::TextField rk_rvc1 = text("rk_rvc1", 1, "Aard 281.50");
    data::TextField rk_rvc8 = text("rk_rvc8", 100, "Voordelen in natura");
    // This field and the next hold account codes, as wide as rk_cod, and so point back into this
    // same table: the depreciation account and its cost account.
    data::TextField rk_rvc2 = text("rk_rvc2", 6, "Rekening afschrijving");
    data::TextField rk_rvc3 = text("rk_rvc3", 6, "Kostenrekening afschrijving");
    data::TextField rk_kop = text("rk_kop", 1, "Kop");
    data::TextField rk_cen = text("rk_cen", 1, "Centralisatie");

    data::Tag code = primaryTag("code", {rk_cod});
    data::Tag oms = tag("oms", {rk_oms});
};

// Journal rows of the bookkeeping, one per journal line.
struct Hipx : data::TableDef {
    // Not marked to be kept in memory, unlike the lookup tables in this file. Searches should go
    // through one of the tags below.
    Hipx() : TableDef("hipx", "Boekingen") { }
    data::NumField hi_bkj = number("hi_bkj", 4, 0, "Boekjaar");
    data::NumField hi_per = number("hi_per", 2, 0, "Periode");
    data::TextField hi_afk = text("hi_afk", 3, "Dagboek");
    // A number here, while hv_nr and hfi_nr hold the document as text. A comparison between the
    // tables needs a conversion that writes the number in the same form as the stored text.
    data::NumField hi_bnr = number("hi_bnr", 6, 0, "Document");
    data::NumField hi_lnr = number("hi_lnr", 3, 0, "Lijn");
    data::NumField hi_stn = number("hi_stn", 8, 0, "Stuknummer");
    data::TextField hi_cde = text("hi_cde", 1, "Soort");
    data::TextField hi_typ = text("hi_typ", 1, "Dagboektype");
    data::TextField hi_dok = text("hi_dok", 1, "Document soort");
    data::TextField hi_ark = text("hi_ark", 6, "Rekening");
    data::TextField hi_drk = text("hi_drk", 6, "Relatie");
    data::DateField hi_bda = date("hi_bda", "Boekingsdatum");
    data::DateField hi_dat = date("hi_dat", "Documentdatum");
    data::DateField hi_vvd = date("hi_vvd", "Vervaldag");
    data::TextField hi_mnt = text("hi_mnt", 6, "Munt");
    data::TextField hi_cbtw = text("hi_cbtw", 3, "Btwcode");
    data::NumField hi_bbf = number("hi_bbf", 14, 2, "Bedrag");
    // The amount in the currency of hi_mnt, beside hi_bbf. Both are stored, so a change to one
    // does not carry over to the other.
    data::NumField hi_bvm = number("hi_bvm", 14, 2, "Bedrag munt");
    data::NumField hi_zcf = number("hi_zcf", 14, 2, "Omzet");
    data::NumField hi_btw = number("hi_btw", 14, 2, "BTW");
    data::TextField hi_inf = text("hi_inf", 100, "Info");
    data::TextField hi_aaz = text("hi_aaz", 1, "Afgepunt");
    data::TextField hi_afp = text("hi_afp", 7, "Afpuntcode");

    // Book year, journal and document select one document, and the line number puts its rows in
    // order. The year is needed because document numbers can return in another book year.
    data::Tag HI_I4 = tag("hi_i4", {hi_bkj, hi_afk, hi_bnr, hi_lnr});
    data::Tag HI_I2 = tag("hi_i2", {hi_bkj, hi_cde, hi_drk});
    // Extends hi_i2 with the date, so a relation's rows come in date order within one book year. A
    // span across two book years needs two searches here or one in kaljaar, which leaves the book
    // year out.
    data::Tag HI_I3 = tag("hi_i3", {hi_bkj, hi_cde, hi_drk, hi_dat});
    // Per kind and relation in date order: the calendar year of a row is the year of its date.
    data::Tag kaljaar = tag("kaljaar", {hi_cde, hi_drk, hi_dat});
};

// Bookkeeping periods: up to 24 per book year.
struct Pepx : data::TableDef {
    Pepx() : TableDef("pepx", "Periodes") { keepInMemory(); }
    data::NumField pe_bkj = number("pe_bkj", 4, 0, "Boekjaar");
    data::NumField pe_per = number("pe_per", 2, 0, "Periode");
    // There is no tag on the dates. To find the period of a day, compare it with pe_bda and pe_eda
    // row by row; the table is marked to be kept in memory.
    data::DateField pe_bda = date("pe_bda", "Begindatum");
    data::DateField pe_eda = date("pe_eda", "Einddatum");
    data::BoolField pe_euro = logical("pe_euro", "Boekjaar in euro");

    data::Tag code = primaryTag("code", {pe_bkj, pe_per});
};

// VAT codes of the bookkeeping for purchases, with the accounts they book on.
struct Btwak : data::TableDef {
    // Purchases and sales have a table each with the same layout, told apart by the prefixes btwa_
    // and btwv_. One code can stand in both with another percentage or other accounts, so choose
    // the table by the kind of document first.
    Btwak() : TableDef("btwak", "Btw-codes aankoop") { keepInMemory(); }
    data::TextField btwa_cod = text("btwa_cod", 6, "Btwcode");
    data::TextField btwa_oms = text("btwa_oms", 50, "Omschrijving");
    data::NumField btwa_pct = number("btwa_pct", 5, 2, "Percentage");
    data::TextField btwa_rf1 = text("btwa_rf1", 6, "Rekening btw");
    data::TextField btwa_rf2 = text("btwa_rf2", 6, "Rekening btw 2");
    data::TextField btwa_rk1 = text("btwa_rk1", 6, "Rekening 1");
    data::TextField btwa_rk2 = text("btwa_rk2", 6, "Rekening 2");

    data::Tag code = primaryTag("code", {btwa_cod});
    data::Tag oms = tag("oms", {btwa_oms});
};

// VAT codes of the bookkeeping for sales.
struct Btwvk : data::TableDef {
    Btwvk() : TableDef("btwvk", "Btw-codes verkoop") { keepInMemory(); }
    data::TextField btwv_cod = text("btwv_cod", 6, "Btwcode");
    data::TextField btwv_oms = text("btwv_oms", 50, "Omschrijving");
    data::NumField btwv_pct = number("btwv_pct", 5, 2, "Percentage");
    // The accounts are six characters wide like rk_cod and refer to the chart of accounts in rkpx.
    data::TextField btwv_rf1 = text("btwv_rf1", 6, "Rekening btw");
    data::TextField btwv_rf2 = text("btwv_rf2", 6, "Rekening btw 2");
    data::TextField btwv_rk1 = text("btwv_rk1", 6, "Rekening 1");
    data::TextField btwv_rk2 = text("btwv_rk2", 6, "Rekening 2");

    data::Tag code = primaryTag("code", {btwv_cod});
    data::Tag oms = tag("oms", {btwv_oms});
};

// Journals of the bookkeeping; type "F" is a financial journal (bank, cash) with accounts of its own.
struct Dbpx : data::TableDef {
    Dbpx() : TableDef("dbpx", "Dagboeken") { keepInMemory(); }
    data::TextField db_typ = text("db_typ", 1, "Type");
    data::TextField db_cod = text("db_cod", 3, "Dagboek");
    data::TextField db_oms = text("db_oms", 50, "Omschrijving");
    // By its label the last document number, not the next free one: at 41 the following document
    // would be 42.
    data::NumField db_lnr = number("db_lnr", 8, 0, "Laatste document");
    data::NumField db_sal = number("db_sal", 14, 2, "Saldo");
    data::TextField db_mnt = text("db_mnt", 6, "Munt");
    data::TextField db_ark = text("db_ark", 6, "Rekening");
    data::TextField db_ko6 = text("db_ko6", 6, "Kosten 6");
    data::TextField db_ko7 = text("db_ko7", 6, "Kosten 7");
    data::TextField db_om6 = text("db_om6", 6, "Omrekening 6");
    data::TextField db_om7 = text("db_om7", 6, "Omrekening 7");
    data::TextField db_bko = text("db_bko", 6, "Bankkosten");
    data::TextField db_bet6 = text("db_bet6", 6, "Betalingsverschil 6");
    data::TextField db_bet7 = text("db_bet7", 6, "Betalingsverschil 7");

    // The type is part of the key, so one journal code can exist under two types. A journal row in
    // hipx carries both parts, hi_typ and hi_afk; hvkd and hfid hold just the code, and there the
    // type has to come from the kind of table.
    data::Tag code = primaryTag("code", {db_typ, db_cod});
};

// Sales-journal headers of the bookkeeping: one per booked invoice or credit note.
struct Hvkd : data::TableDef {
    Hvkd() : TableDef("hvkd", "Verkoopdagboek") { }
    data::NumField hv_bkj = number("hv_bkj", 4, 0, "Boekjaar");
    data::TextField hv_afk = text("hv_afk", 3, "Dagboek");
    data::TextField hv_nr = text("hv_nr", 6, "Document");
    data::NumField hv_per = number("hv_per", 2, 0, "Periode");
    data::TextField hv_klt = text("hv_klt", 6, "Klant");
    data::TextField hv_naam = text("hv_naam", 50, "Naam");
    data::DateField hv_datum = date("hv_datum", "Datum");
    data::DateField hv_vvdat = date("hv_vvdat", "Vervaldag");
    data::TextField hv_munt = text("hv_munt", 6, "Munt");
    data::NumField hv_totaal = number("hv_totaal", 14, 2, "Totaal");
    data::NumField hv_fakw = number("hv_fakw", 14, 2, "Factuurwaarde");
    data::TextField hv_ref = text("hv_ref", 50, "Referentie");

    // Finds a document by book year, journal and number. It is an ordinary tag, so the definition
    // itself does not keep a document from being entered twice.
    data::Tag code = tag("code", {hv_bkj, hv_afk, hv_nr});
};

// Headers of the documents of a financial journal (bank, cash).
struct Hfid : data::TableDef {
    Hfid() : TableDef("hfid", "Financiele documenten") { }
    data::NumField hfi_bkj = number("hfi_bkj", 4, 0, "Boekjaar");
    data::TextField hfi_afk = text("hfi_afk", 3, "Dagboek");
    data::TextField hfi_nr = text("hfi_nr", 6, "Document");
    data::NumField hfi_per = number("hfi_per", 2, 0, "Periode");
    data::DateField hfi_datum = date("hfi_datum", "Datum");
    // Opening and closing balance are both stored. Their difference is what the document moved:
    // from 100.00 to 250.00 is 150.00.
    data::NumField hfi_begsal = number("hfi_begsal", 14, 2, "Beginsaldo");
    data::NumField hfi_einsal = number("hfi_einsal", 14, 2, "Eindsaldo");

    data::Tag code = tag("code", {hfi_bkj, hfi_afk, hfi_nr});
};

// Intrastat rows: one per sales document and commodity code, for the EU trade statistics.
struct Intra : data::TableDef {
    Intra() : TableDef("intra", "Intrastat") { }
    data::TextField in_aard = text("in_aard", 1, "Aard");
    data::TextField in_code = text("in_code", 20, "Goederencode");
    data::NumField in_nett = number("in_nett", 12, 2, "Nettomassa");
    data::NumField in_eenh = number("in_eenh", 12, 3, "Bijzondere eenheden");
    data::NumField in_fakw = number("in_fakw", 14, 2, "Factuurwaarde");
    data::NumField in_waar = number("in_waar", 14, 2, "Statistische waarde");
    data::TextField in_typ = text("in_typ", 1, "Stroom");
    data::TextField in_herk = text("in_herk", 2, "Land");
    data::TextField in_verv = text("in_verv", 1, "Vervoer");
    data::NumField in_boek = number("in_boek", 4, 0, "Boekjaar");
    data::NumField in_per = number("in_per", 2, 0, "Periode");
    data::TextField in_dagb = text("in_dagb", 3, "Dagboek");
    // Eight digits wide and numeric, whereas the document number of hvkd is six characters of
    // text.
    data::NumField in_fact = number("in_fact", 8, 0, "Document");
    data::TextField in_dok = text("in_dok", 1, "Soort");
    data::DateField in_dat = date("in_dat", "Datum");
    data::TextField in_lnr = text("in_lnr", 6, "Lijn");

    // One document can have several commodity codes, so the line code is needed to tell its rows
    // apart. All rows of a document are found with the first three fields.
    data::Tag code = tag("code", {in_boek, in_dagb, in_fact, in_lnr});
};

// The commodity codes of the Intrastat declaration; `st_eenh` names a code's supplementary unit.
struct Stnc : data::TableDef {
    Stnc() : TableDef("stnc", "Goederencodes") { keepInMemory(); }
    data::TextField st_code = text("st_code", 20, "Goederencode");
    data::TextField st_oms = text("st_oms", 100, "Omschrijving");
    data::TextField st_eenh = text("st_eenh", 10, "Bijzondere eenheid");

    // Looked up with in_code of an Intrastat row, which has the same width of 20. The row found
    // tells in st_eenh which unit in_eenh is counted in.
    data::Tag STNC_I1 = tag("stnc_i1", {st_code});
};

// Cheques received from customers.
struct Cheque : data::TableDef {
    // No tag and no document number: the cheques of one customer are found by comparing ch_klt
    // over the rows.
    Cheque() : TableDef("cheque", "Cheques") { }
    data::TextField ch_klt = text("ch_klt", 6, "Klant");
    data::NumField ch_bedrag = number("ch_bedrag", 14, 2, "Bedrag");
};

// A new table takes three steps: the struct, an extern here and the definition with declareTable
// in bookkeeping.cpp. Without the definition the table is not registered, even if the struct
// compiles.
extern const Rkpx& rkpx;
extern const Hipx& hipx;
extern const Pepx& pepx;
extern const Cheque& cheque;
extern const Btwak& btwak;
extern const Btwvk& btwvk;
extern const Dbpx& dbpx;
extern const Hvkd& hvkd;
extern const Hfid& hfid;
extern const Intra& intra;
extern const Stnc& stnc;

} // namespace orv::schema
