// Intervention sheets: one service visit each, with its material lines and hour lines; the repair codes
// that name the standard repairs, and the weighing systems of a project that a sheet refers to.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// The sheets. Status 1 open, 2 closed out, 3 invoiced (locked), 4 warranty.
struct FInvpx : data::TableDef {
    // The body runs after all members are built, so it can use the tags and if_status declared
    // further down. It ties each pair of tags to one status: a sheet with status 2 belongs to
    // uitnr and uitkl, and to code, nav and klantnaam, which have no condition. A sheet with
    // status 0 belongs to those last three only.
    FInvpx() : TableDef("f_invpx", "Interventiefiches")
    {
        // The list holds addresses because where() has to receive the member tags themselves; a
        // list of tags by value would hand it copies.
        for (const data::Tag* t : {&OpenNr, &OpenKl})
            where(*t, if_status, data::TagCondition::Op::Equal, Value(Decimal(1)));
        for (const data::Tag* t : {&UitNr, &UitKl})
            where(*t, if_status, data::TagCondition::Op::Equal, Value(Decimal(2)));
        for (const data::Tag* t : {&VerwNr, &VerwKl})
            where(*t, if_status, data::TagCondition::Op::Equal, Value(Decimal(3)));
        // A fifth status would need its own pair of tags and its own loop, or its sheets would be
        // reached only through the tags without a condition.
        for (const data::Tag* t : {&waarbNr, &waarbKl})
            where(*t, if_status, data::TagCondition::Op::Equal, Value(Decimal(4)));
    }
    // The number is text and sorts as text: "10" comes before "9" unless numbers are padded to
    // equal length.
    data::TextField if_nr = text("if_nr", 8, "FicheNummer");
    // One digit without decimals. The conditions in the constructor compare with this column, so
    // changing it also changes which tags a sheet belongs to.
    data::NumField if_status = number("if_status", 1, 0, "Status");
    data::DateField if_datstart = date("if_datstart", "Startdatum");
    data::TextField if_user = text("if_user", 10, "Gebruiker");
    data::TextField if_pj = text("if_pj", 8, "Project");
    data::TextField if_omspj = text("if_omspj", 100, "Omschrijving project");
    data::TextField if_klt = text("if_klt", 6, "Klant");
    // Kept on the sheet beside the customer code. The name tags sort on this copy, so they follow
    // what the sheet says.
    data::TextField if_klnam = text("if_klnam", 30, "Klantnaam");
    data::TextField if_naam = text("if_naam", 50, "Opstelling");
    data::TextField if_straat = text("if_straat", 50, "Straat");
    data::TextField if_pnr = text("if_pnr", 5, "Postnr");
    data::TextField if_wpl = text("if_wpl", 50, "Gemeente");
    data::TextField if_afdeling = text("if_afdeling", 50, "Afdeling");
    data::TextField if_aanvraag = text("if_aanvraag", 50, "Contact");
    data::TextField if_tel = text("if_tel", 100, "Telefoon");
    data::NumField if_km = number("if_km", 5, 0, "Km afstand heen");
    // Together with if_pj this forms the key of f_pjwpx; both columns have the same widths there.
    data::TextField if_weeg = text("if_weeg", 6, "Weegsysteem");
    data::TextField if_prob1 = text("if_prob1", 80, "Defect");
    data::TextField if_prob2 = text("if_prob2", 80, "Defect");
    data::TextField if_prob3 = text("if_prob3", 80, "Defect");
    // The repair codes are as wide as hs_code, so widening one means widening the other.
    data::TextField if_wcod1 = text("if_wcod1", 3, "Herstelling 1");
    data::TextField if_wcod2 = text("if_wcod2", 3, "Herstelling 2");
    data::TextField if_wcod3 = text("if_wcod3", 3, "Herstelling 3");
    data::TextField if_wcod4 = text("if_wcod4", 3, "Herstelling 4");
    data::TextField if_wcod5 = text("if_wcod5", 3, "Herstelling 5");
    // Twice as wide as hs_oms, which leaves room to extend a standard description on the sheet.
    data::TextField if_woms1 = text("if_woms1", 60, "Uitgevoerd werk 1");
    data::TextField if_woms2 = text("if_woms2", 60, "Uitgevoerd werk 2");
    data::TextField if_woms3 = text("if_woms3", 60, "Uitgevoerd werk 3");
    data::TextField if_woms4 = text("if_woms4", 60, "Uitgevoerd werk 4");
    data::TextField if_woms5 = text("if_woms5", 60, "Uitgevoerd werk 5");
    // The position of the choice: 1 done, 2 not done, 3 not needed; 0 none chosen.
    data::NumField if_kali = number("if_kali", 1, 0, "Calibratie");
    data::TextField if_kalirap = text("if_kalirap", 10, "Calibratierapport");
    data::TextField if_kalidoor = text("if_kalidoor", 6, "Uitgevoerd door");

    data::Tag code = primaryTag("code", {if_nr});
    // The form browses by number.
    data::Tag nav = tag("nav", {if_nr});
    // Sorts on the name in capitals, then on the number, so "Peeters" and "PEETERS" stand
    // together. A search value has to be put in capitals too.
    data::Tag klantnaam = tag("klantnaam", {upper(if_klnam), if_nr});
    // Has the same key as code; only the condition set in the constructor makes it a list of open
    // sheets.
    data::Tag OpenNr = tag("opennr", {if_nr});
    data::Tag OpenKl = tag("openkl", {upper(if_klnam), if_nr});
    data::Tag UitNr = tag("uitnr", {if_nr});
    data::Tag UitKl = tag("uitkl", {upper(if_klnam), if_nr});
    data::Tag VerwNr = tag("verwnr", {if_nr});
    data::Tag VerwKl = tag("verwkl", {upper(if_klnam), if_nr});
    data::Tag waarbNr = tag("waarbnr", {if_nr});
    data::Tag waarbKl = tag("waarbkl", {upper(if_klnam), if_nr});
};

// The material used on a sheet; what its invoice is made of.
struct FInvdpx : data::TableDef {
    FInvdpx() : TableDef("f_invdpx", "Materiaal interventiefiches") { }
    data::TextField id_nr = text("id_nr", 8, "Fiche");
    data::TextField id_det = text("id_det", 6, "Lijn");
    data::TextField id_grc = text("id_grc", 3, "Groep");
    data::TextField id_art = text("id_art", 25, "Artikel");
    data::TextField id_oms = text("id_oms", 100, "Omschrijving");
    // Three decimals here and two in the price can give a product with five, such as 1.125 x 9.99
    // = 11.23875. The line stores no amount, so whoever computes one has to round it.
    data::NumField id_aant = number("id_aant", 12, 3, "Aantal");
    data::NumField id_prijs = number("id_prijs", 11, 2, "Prijs");
    data::TextField id_vke = text("id_vke", 6, "Eenheid");
    data::TextField id_imp = text("id_imp", 6, "ImpNr");
    data::TextField id_btw = text("id_btw", 1, "BTW");

    // The sheet number comes first, which keeps the lines of one sheet together and in line order.
    data::Tag code = tag("code", {id_nr, id_det});
};

// The hours each worker spent on a sheet, with the times of travelling out and back.
struct FInupx : data::TableDef {
    FInupx() : TableDef("f_inupx", "Werkuren interventiefiches") { }
    data::TextField inu_nr = text("inu_nr", 8, "Fiche");
    data::TextField inu_det = text("inu_det", 6, "Lijn");
    data::TextField inu_wkn = text("inu_wkn", 6, "Personeelslid");
    data::DateField inu_dat = date("inu_dat", "Datum");
    data::TextField inu_vwpl = text("inu_vwpl", 5, "VT WPL");
    data::TextField inu_bw = text("inu_bw", 5, "AK KL");
    data::TextField inu_ew = text("inu_ew", 5, "VT KL");
    data::TextField inu_awpl = text("inu_awpl", 5, "AK WPL");
    data::NumField inu_km = number("inu_km", 7, 2, "VPL in KM");
    // The three durations are stored as text next to the clock times. Nothing in this definition
    // derives them, so a changed time leaves them as they were until they are written again.
    data::TextField inu_tottijd = text("inu_tottijd", 7, "Totaal");
    data::TextField inu_werktijd = text("inu_werktijd", 7, "Werktijd");
    data::TextField inu_vpltijd = text("inu_vpltijd", 7, "Verplaatsing");

    data::Tag code = tag("code", {inu_nr, inu_det});
};

// Repair codes: the standard repairs of the close-out.
struct FHerspx : data::TableDef {
    FHerspx() : TableDef("f_herspx", "Herstellingscodes") { }
    data::TextField hs_code = text("hs_code", 3, "Code herstelling");
    data::TextField hs_oms = text("hs_oms", 30, "Omschrijving");

    data::Tag code = primaryTag("code", {hs_code});
    // Keyed on the description as typed, without the upper() that the customer name tags use.
    data::Tag oms = tag("oms", {hs_oms});
};

// The weighing systems of a project; they come with the projects from outside.
struct FPjwpx : data::TableDef {
    FPjwpx() : TableDef("f_pjwpx", "Weegsystemen projecten") { }
    data::TextField pw_pj = text("pw_pj", 8, "Project");
    data::TextField pw_det = text("pw_det", 6, "Weegsysteem");
    data::TextField pw_oms = text("pw_oms", 50, "Omschrijving");

    // The line code alone does not identify a weighing system; it is looked up with its project.
    data::Tag code = tag("code", {pw_pj, pw_det});
};

extern const FInvpx& f_invpx;
extern const FInvdpx& f_invdpx;
extern const FInupx& f_inupx;
extern const FHerspx& f_herspx;
extern const FPjwpx& f_pjwpx;

} // namespace orv::schema
