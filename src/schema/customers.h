// Customers with their delivery addresses, contacts, special prices, group discounts, last prices, log
// and attached files.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// One row per customer of whatever status: kl_klstatus tells ordinary customers, prospects and
// customers out of use apart, and the tags with a condition each show one of those groups. Members
// are initialised in declaration order, so the fields have to stay above the tags that take them;
// a tag moved above its field would be built from a member that does not exist yet.
struct Klpx : data::TableDef {
    // The body runs after the members are initialised, so kl_klstatus and the five tags exist by
    // the time the conditions are attached. A row with status P, for example, meets the condition
    // of Opv3 and of none of the other four; the tags code, klcode, opv and btw get no condition
    // here.
    Klpx() : TableDef("klpx", "Klanten")
    {
        using Op = data::TagCondition::Op;
        where(Opv2, kl_klstatus, Op::Equal, "G");
        where(Code2, kl_klstatus, Op::Equal, "G");
        where(Btw2, kl_klstatus, Op::Equal, "G");
        where(Opv3, kl_klstatus, Op::Equal, "P");
        where(Opv4, kl_klstatus, Op::Equal, "B");
    }
    // The customer columns of the other tables here (ka_ref, kp_ref, op_klt, kk_klt, lp_klt,
    // kl_klant, kb_klant, bz_klant) are also text of six characters, so a change of width has to
    // be made in all of them together.
    data::TextField kl_cod = text("kl_cod", 6, "Klant");
    data::TextField kl_opv = text("kl_opv", 30, "Opvraag");
    data::TextField kl_nam = text("kl_nam", 30, "Naam");
    data::TextField kl_nam2 = text("kl_nam2", 40, "Naam 2");
    data::TextField kl_nam3 = text("kl_nam3", 40, "Naam 3");
    data::TextField kl_namext = text("kl_namext", 40, "Facturatienaam");
    data::TextField kl_titel = text("kl_titel", 6, "Titel");
    data::TextField kl_str = text("kl_str", 30, "Adres");
    data::TextField kl_str2 = text("kl_str2", 30, "Adres 2");
    data::TextField kl_pnr = text("kl_pnr", 5, "Postnr");
    data::TextField kl_wpl = text("kl_wpl", 50, "Gemeente");
    data::TextField kl_lnd = text("kl_lnd", 6, "Land");
    // Kept apart from the number in kl_nbtw and not part of the btw and btw2 keys: equal numbers
    // from two countries give equal keys there.
    data::TextField kl_eeg = text("kl_eeg", 2, "BTW land");
    data::TextField kl_nbtw = text("kl_nbtw", 20, "BTW Nr");
    data::TextField kl_t = text("kl_t", 1, "Taal");
    data::TextField kl_tel = text("kl_tel", 100, "Telefoon");
    data::TextField kl_fax = text("kl_fax", 100, "Fax");
    data::TextField kl_gsm = text("kl_gsm", 25, "GSM");
    data::TextField kl_email = text("kl_email", 100, "E-Mail");
    data::TextField kl_website = text("kl_website", 100, "Website");
    data::TextField kl_mnt = text("kl_mnt", 6, "Munt");
    data::TextField kl_bank = text("kl_bank", 20, "Banknr");
    data::TextField kl_srt = text("kl_srt", 2, "Soort");
    // A value other than G, P or B, a blank one included, meets none of the conditions set in the
    // constructor, so such a row is reached through the tags without a condition.
    data::TextField kl_klstatus = text("kl_klstatus", 1, "Status");
    data::TextField kl_rvc4 = text("kl_rvc4", 30, "Info");
    data::TextField kl_sector = text("kl_sector", 6, "Sector");
    data::DateField kl_datc = date("kl_datc", "Creatie");
    data::DateField kl_datw = date("kl_datw", "Wijziging");
    data::TextField kl_userw = text("kl_userw", 3, "Gewijzigd door");
    data::DateField kl_datv = date("kl_datv", "Verkoop");
    // The status of the VAT number belongs to the check dated in kl_rvdat2, so the two have to be
    // written together.
    data::NumField kl_rvn2 = number("kl_rvn2", 1, 0, "Status btw-nummer");
    data::DateField kl_rvdat2 = date("kl_rvdat2", "Controle btw-nummer");
    // A percentage and not a fraction, as is kl_kort below: 2.50 stands for two and a half
    // percent.
    data::NumField kl_kkon = number("kl_kkon", 5, 2, "% korting kontant");
    data::NumField kl_kort = number("kl_kort", 5, 2, "% documentkorting");
    data::TextField kl_agt = text("kl_agt", 6, "Agent");
    data::NumField kl_kom = number("kl_kom", 6, 2, "Kommissie");
    data::TextField kl_lvw = text("kl_lvw", 6, "Levering");
    data::TextField kl_bvw = text("kl_bvw", 6, "Betaling");
    data::TextField kl_rvc5 = text("kl_rvc5", 6, "Betaling 2");
    data::TextField kl_rvc6 = text("kl_rvc6", 6, "Leveradres");
    data::BoolField kl_form = logical("kl_form", "Formule voor waar en echt");
    data::TextField kl_prijsgroep = text("kl_prijsgroep", 1, "Prijsgroep");
    data::TextField kl_typ = text("kl_typ", 6, "Type");
    data::TextField kl_typ2 = text("kl_typ2", 6, "Subtype");
    data::TextField kl_oudnr = text("kl_oudnr", 10, "Oud klantnr");
    // Worded negatively: true means that no customer card is kept. kl_rvl5 (no visit follow-up)
    // and kl_geen_rappel (no reminders) work the same way round, while kl_rvl4 (receives
    // promotions) is positive.
    data::BoolField kl_rvl1 = logical("kl_rvl1", "Geen klantenkaart bijhouden");
    data::BoolField kl_wissel = logical("kl_wissel", "Opmaak wisselbrieven");
    data::TextField kl_rvc7 = text("kl_rvc7", 20, "Nr domiciliering");
    data::NumField kl_kortcode = number("kl_kortcode", 2, 0, "Code kortingsmatrix");
    data::BoolField kl_rvl4 = logical("kl_rvl4", "Promotie ontvangen");
    data::TextField kl_intresses = text("kl_intresses", 128, "Interesses");
    data::BoolField kl_switch = logical("kl_switch", "Klant met switchprijzen");
    data::NumField kl_cop = number("kl_cop", 3, 0, "Copies faktuur");
    data::TextField kl_fak = text("kl_fak", 2, "Facturatie");
    data::TextField kl_vznfak = text("kl_vznfak", 1, "Vzn per faktuur");
    data::TextField kl_vznpr = text("kl_vznpr", 2, "Prijzen op vzn");
    data::NumField kl_regie = number("kl_regie", 14, 2, "Tarief regiewerk");
    data::NumField kl_km = number("kl_km", 5, 0, "Km afstand heen");
    data::TextField kl_rvc9 = text("kl_rvc9", 100, "Info bij ingave 1");
    data::TextField kl_rvc10 = text("kl_rvc10", 100, "Info bij ingave 2");
    data::TextField kl_postadres = text("kl_postadres", 6, "Postadres");
    data::TextField kl_eigendom = text("kl_eigendom", 6, "Eigendomsclausule");
    data::TextField kl_pt = text("kl_pt", 10, "Product type");
    // Declared with memo, which takes no width, so the declaration gives no length to cut input
    // to. The C++ type is the same TextField as for a column made with text.
    data::TextField kl_nota = memo("kl_nota", "Nota");
    data::NumField kl_limiet = number("kl_limiet", 14, 2, "Kredietlimiet");
    // This and the next four columns are totals stored in the customer row. Nothing in the
    // declaration derives them from the underlying documents, so they are as current as the last
    // code that wrote them.
    data::NumField kl_totop = number("kl_totop", 14, 2, "Openstaand");
    data::NumField kl_totvv = number("kl_totvv", 14, 2, "Vervallen");
    data::NumField kl_totord = number("kl_totord", 14, 2, "Orders");
    data::NumField kl_totlvb = number("kl_totlvb", 14, 2, "Leveringsbons");
    data::NumField kl_totfak = number("kl_totfak", 14, 2, "Facturen");
    data::TextField kl_bezoek = text("kl_bezoek", 1, "Bezoekdag");
    // The interval between visits, in days going by the column name; kl_bezocht holds the date of
    // the last visit to count from.
    data::NumField kl_dagen = number("kl_dagen", 3, 0, "Bezoek om de");
    data::DateField kl_bezocht = date("kl_bezocht", "Laatste bezoek");
    data::BoolField kl_rvl5 = logical("kl_rvl5", "Geen bezoekopvolging bijhouden");
    data::TextField kl_gesloten = text("kl_gesloten", 1, "Sluitingsdag");
    data::TextField kl_infopen = memo("kl_infopen", "Openingsuren");
    data::TextField kl_openingsuren = text("kl_openingsuren", 140, "Openingsuren per dag");
    data::TextField kl_routing = text("kl_routing", 4, "Routing");
    data::TextField kl_rvc8 = text("kl_rvc8", 20, "Eid nr");
    // Eleven characters is the long form of a BIC; the short form has eight. bi_code in Bic has
    // the same width, so a code taken from that table fits here uncut.
    data::TextField kl_swift = text("kl_swift", 11, "BIC code");
    // The longest IBAN the standard allows has 34 characters, counted without spaces. Written in
    // groups of four, such a number would need 8 spaces more, 42 characters in all, so the longest
    // ones fit only in the compact form.
    data::TextField kl_iban = text("kl_iban", 34, "Iban nr");
    data::TextField kl_bankgeg1 = text("kl_bankgeg1", 35, "Bank");
    data::TextField kl_imp = text("kl_imp", 6, "Reknr bh");
    data::TextField kl_email_rappels = text("kl_email_rappels", 100, "Mail rappels");
    data::BoolField kl_geen_rappel = logical("kl_geen_rappel", "Geen rappel sturen");
    data::BoolField kl_rvl2 = logical("kl_rvl2", "Automatisch afpunten");

    data::Tag code = primaryTag("code", {kl_cod});
    // The same key as code under a second name; Code2 has it a third time, limited to status G.
    data::Tag klcode = tag("klcode", {kl_cod});
    // The key is the column as stored, without the upper() that the inventory lines use in their
    // oms tag, so upper and lower case are not evened out by this declaration.
    data::Tag opv = tag("opv", {kl_opv});
    data::Tag btw = tag("btw", {kl_nbtw});
    // Ordinary customers (status G), prospects (P) and customers out of use (B).
    data::Tag Opv2 = tag("opv2", {kl_opv});
    data::Tag Code2 = tag("code2", {kl_cod});
    data::Tag Btw2 = tag("btw2", {kl_nbtw});
    data::Tag Opv3 = tag("opv3", {kl_opv});
    data::Tag Opv4 = tag("opv4", {kl_opv});
};

// Delivery addresses of a customer.
struct FKapx : data::TableDef {
    FKapx() : TableDef("f_kapx", "Leveringsadressen") { }
    data::TextField ka_ref = text("ka_ref", 6, "Klant");
    data::TextField ka_cod = text("ka_cod", 6, "Adres");
    data::TextField ka_nam = text("ka_nam", 50, "Naam");
    data::TextField ka_str = text("ka_str", 50, "Straat");
    data::TextField ka_pnr = text("ka_pnr", 5, "Postnr");
    data::TextField ka_gem = text("ka_gem", 50, "Gemeente");
    data::TextField ka_lnd = text("ka_lnd", 6, "Land");
    data::TextField ka_tel = text("ka_tel", 25, "Telefoon");
    data::TextField ka_fax = text("ka_fax", 25, "Fax");
    data::TextField ka_taal = text("ka_taal", 1, "Taal");
    data::TextField ka_opm = text("ka_opm", 100, "Opmerking");
    data::TextField ka_babelway = text("ka_babelway", 14, "Babelway");

    // Customer first, then address, so the addresses of one customer lie together and ka_ref alone
    // is enough to reach them. This is a plain tag and not a primaryTag or uniqueTag: keeping
    // address codes apart within a customer is left to the code that adds them.
    data::Tag adres = tag("adres", {ka_ref, ka_cod});
};

// Contacts of a customer; stored again as a whole set when the customer is saved.
struct FKppx : data::TableDef {
    FKppx() : TableDef("f_kppx", "Kontakten klanten") { }
    data::TextField kp_ref = text("kp_ref", 6, "Klant");
    data::TextField kp_cod = text("kp_cod", 6, "Kontakt");
    data::TextField kp_nam = text("kp_nam", 50, "Naam");
    data::TextField kp_str = text("kp_str", 50, "Straat");
    data::TextField kp_pnr = text("kp_pnr", 5, "Postnr");
    data::TextField kp_gem = text("kp_gem", 50, "Gemeente");
    data::TextField kp_lnd = text("kp_lnd", 6, "Land");
    data::TextField kp_tel = text("kp_tel", 25, "Telefoon");
    data::TextField kp_fax = text("kp_fax", 25, "Fax");
    data::TextField kp_gsm = text("kp_gsm", 25, "GSM");
    data::TextField kp_email = text("kp_email", 100, "Email");
    data::TextField kp_funktie = text("kp_funktie", 30, "Funktie");
    data::TextField kp_titel = text("kp_titel", 6, "Titel");
    data::TextField kp_taal = text("kp_taal", 1, "Taal");
    data::BoolField kp_mailing = logical("kp_mailing", "Mailing");
    data::DateField kp_datmail = date("kp_datmail", "Laatste mailing op");
    data::DateTimeField kp_datw = dateTime("kp_datw", "Laatst bijgewerkt op");
    data::TextField kp_userw = text("kp_userw", 3, "door");
    data::TextField kp_opm = text("kp_opm", 255, "Opmerking");
    data::TextField kp_interesse = text("kp_interesse", 128, "Interesses");
    data::BoolField kp_gewijzigd = logical("kp_gewijzigd", "Gewijzigd");
    // Family name and first name have columns of their own beside kp_nam. Nothing here builds one
    // from the others, so a changed name has to be written in each of them.
    data::TextField kp_famnaam = text("kp_famnaam", 50, "Familienaam");
    data::TextField kp_voornaam = text("kp_voornaam", 50, "Voornaam");
    data::TextField kp_init = text("kp_init", 10, "Initialen");

    // The first part of the key, kp_ref, covers the whole set of contacts that a save replaces;
    // kp_cod then puts them in order within the customer.
    data::Tag klant = tag("klant", {kp_ref, kp_cod});
};

// Special prices and discounts per customer and article, with the memory of the last sale prices.
struct FOprpx : data::TableDef {
    // setOptional needs op_einddatum to exist, so it is called in the body. Of the dates in this
    // table it is the only one marked this way here: a price may be stored without a last day.
    FOprpx() : TableDef("f_oprpx", "Speciale prijzen") { setOptional(op_einddatum); }
    data::TextField op_klt = text("op_klt", 6, "Klant");
    data::DateField op_dat = date("op_dat", "Datum");
    data::TextField op_grc = text("op_grc", 3, "Groep");
    data::TextField op_art = text("op_art", 25, "Artikel");
    data::NumField op_prijs = number("op_prijs", 14, 4, "Prijs");
    data::NumField op_kort = number("op_kort", 6, 2, "Korting");
    data::NumField op_com = number("op_com", 14, 4, "Com");
    data::DateField op_einddatum = date("op_einddatum", "Geldig tot");
    // The second slot of the price memory consists of op_prijs2, op_prijs2vv, op_munt2 and
    // op_dat2; the names with a 3 form the slot before it. Code that moves a price back one slot
    // has to move the four together, or an amount ends up beside the currency or date of another
    // sale.
    data::NumField op_prijs2 = number("op_prijs2", 14, 4, "Vorige prijs");
    data::NumField op_prijs3 = number("op_prijs3", 14, 4, "Voorvorige prijs");
    data::NumField op_prijsvv = number("op_prijsvv", 14, 4, "Prijs munt");
    data::NumField op_prijs2vv = number("op_prijs2vv", 14, 4, "Vorige prijs munt");
    data::NumField op_prijs3vv = number("op_prijs3vv", 14, 4, "Voorvorige prijs munt");
    data::TextField op_munt = text("op_munt", 6, "Munt");
    data::TextField op_munt2 = text("op_munt2", 6, "Vorige munt");
    data::TextField op_munt3 = text("op_munt3", 6, "Voorvorige munt");
    data::DateField op_dat2 = date("op_dat2", "Vorige datum");
    data::DateField op_dat3 = date("op_dat3", "Voorvorige datum");
    data::DateField op_datvk = date("op_datvk", "Laatste verkoop");

    // op_dat is not in the key, so two rows for the same customer and article that differ only in
    // date have equal keys. Finding the row is therefore not enough to know that its price
    // applies: op_dat and op_einddatum have to be looked at as well.
    data::Tag code = tag("code", {op_klt, op_grc, op_art});
};

// A customer's discounts per article group.
struct FKlkor : data::TableDef {
    FKlkor() : TableDef("f_klkor", "Klantkortingen") { }
    data::TextField kk_klt = text("kk_klt", 6, "Klant");
    data::TextField kk_grc = text("kk_grc", 3, "Groep");
    data::NumField kk_kort = number("kk_kort", 6, 2, "Korting");
    data::NumField kk_kort2 = number("kk_kort2", 6, 2, "Korting 2");

    // Both discounts sit in one row under one key, so a second discount for a group goes in
    // kk_kort2 and not in a second row.
    data::Tag Groep = tag("groep", {kk_klt, kk_grc});
};

// The last three sale prices of an article to a customer, newest first.
struct Lppx : data::TableDef {
    Lppx() : TableDef("lppx", "Laatste prijzen") { }
    data::TextField lp_klt = text("lp_klt", 6, "Klant");
    data::TextField lp_grc = text("lp_grc", 3, "Groep");
    data::TextField lp_art = text("lp_art", 25, "Artikel");
    // After sales at 10, 11 and then 12, the three columns hold 12, 11 and 10. For a next sale,
    // slot 2 has to be copied to slot 3 before slot 1 goes to slot 2; the other way round, 12
    // would land in both and 11 would be lost.
    data::NumField lp_prijs1 = number("lp_prijs1", 14, 4, "Prijs 1");
    data::NumField lp_prijs2 = number("lp_prijs2", 14, 4, "Prijs 2");
    data::NumField lp_prijs3 = number("lp_prijs3", 14, 4, "Prijs 3");
    // The digit comes last here (lp_prijsvv2), while FOprpx has it in the middle (op_prijs2vv) and
    // leaves it out for its first slot. A slot is made up of the price, currency price, discount,
    // quantity, date and currency with the same digit.
    data::NumField lp_prijsvv1 = number("lp_prijsvv1", 14, 4, "Prijs munt 1");
    data::NumField lp_prijsvv2 = number("lp_prijsvv2", 14, 4, "Prijs munt 2");
    data::NumField lp_prijsvv3 = number("lp_prijsvv3", 14, 4, "Prijs munt 3");
    data::NumField lp_kort1 = number("lp_kort1", 6, 2, "Korting 1");
    data::NumField lp_kort2 = number("lp_kort2", 6, 2, "Korting 2");
    data::NumField lp_kort3 = number("lp_kort3", 6, 2, "Korting 3");
    data::NumField lp_aant1 = number("lp_aant1", 12, 3, "Aantal 1");
    data::NumField lp_aant2 = number("lp_aant2", 12, 3, "Aantal 2");
    data::NumField lp_aant3 = number("lp_aant3", 12, 3, "Aantal 3");
    data::DateField lp_dat1 = date("lp_dat1", "Datum 1");
    data::DateField lp_dat2 = date("lp_dat2", "Datum 2");
    data::DateField lp_dat3 = date("lp_dat3", "Datum 3");
    data::TextField lp_munt1 = text("lp_munt1", 6, "Munt 1");
    data::TextField lp_munt2 = text("lp_munt2", 6, "Munt 2");
    data::TextField lp_munt3 = text("lp_munt3", 6, "Munt 3");
    data::DateField lp_datvk = date("lp_datvk", "Laatste verkoop");

    // One key leads to all three remembered sales, as they lie side by side in the row; there is
    // no fourth slot, so the oldest sale drops out when a new one is put in front.
    data::Tag Code = tag("code", {lp_klt, lp_grc, lp_art});
};

// Log lines of a customer, told apart by kl_det. The columns share the kl_ prefix with those of
// Klpx, so a column name by itself does not give away the table: the customer is kl_klant here and
// kl_cod there.
struct KlantLog : data::TableDef {
    // Names the unique tag and the column that may be rewritten for its sake. Two old lines of one
    // customer that both carry code 3 give the same key in detail, which a unique tag cannot
    // accept; a new value in kl_det sets them apart.
    KlantLog() : TableDef("klant_log", "Logging klanten") { renumberSharedLines(detail, kl_det); }
    data::TextField kl_klant = text("kl_klant", 6, "Klant");
    data::TextField kl_det = text("kl_det", 6, "Lijn");
    data::TextField kl_type = text("kl_type", 1, "Soort");
    data::DateField kl_datum = date("kl_datum", "Datum");
    // The time is text beside a separate date. Text sorts in order of time only if the hour is
    // padded: 09:15:00 comes before 10:00:00, but 9:15:00 comes after it.
    data::TextField kl_uur = text("kl_uur", 8, "Uur");
    data::TextField kl_user = text("kl_user", 20, "Gebruiker");
    data::TextField kl_oms = text("kl_oms", 254, "Omschrijving");
    data::TextField kl_bestand = text("kl_bestand", 254, "Bestand");

    // The same key as detail, but without the demand that it be unique.
    data::Tag code = tag("code", {kl_klant, kl_det});
    // A line code comes once per customer; lines of an older log that share one are renumbered.
    data::Tag detail = uniqueTag("detail", {kl_klant, kl_det}, false);
};

// Files attached to a customer. kb_bestand is text of at most 254 characters, so a row refers to a
// file and has no room for its contents. No tag is declared, so there is no key here by which to
// look up the files of one customer.
struct KlantBestanden : data::TableDef {
    KlantBestanden() : TableDef("klant_bestanden", "Bestanden klanten") { }
    data::TextField kb_klant = text("kb_klant", 6, "Klant");
    data::TextField kb_user = text("kb_user", 3, "Gebruiker");
    data::DateTimeField kb_datum = dateTime("kb_datum", "Datum");
    data::TextField kb_omschrijving = text("kb_omschrijving", 254, "Omschrijving");
    data::TextField kb_bestand = text("kb_bestand", 254, "Bestand");
};

// The Belgian bank codes: the first three digits of an account number name the bank.
struct Bic : data::TableDef {
    Bic() : TableDef("bic", "Bankcodes") { }
    // Text, so that leading zeros count: "001" is a bank code, the number 1 is not. For the
    // account 539-0075470-34 the code to look up is 539; in the IBAN form, BE68 5390 0754 7034,
    // those digits come after the country code and the two check digits.
    data::TextField bi_nr = text("bi_nr", 3, "Bankcode");
    data::TextField bi_code = text("bi_code", 11, "BIC");
    data::TextField bi_bank = text("bi_bank", 35, "Bank");

    data::Tag nr = tag("nr", {bi_nr});
};

// Visits to a customer, a line per visit.
struct Bezoeken : data::TableDef {
    Bezoeken() : TableDef("bezoeken", "Bezoeken") { }
    data::TextField bz_klant = text("bz_klant", 6, "Klant");
    data::TextField bz_det = text("bz_det", 6, "Lijn");
    data::DateField bz_datum = date("bz_datum", "Datum");
    // Start and end are text of five characters, just enough for a time such as 09:30. Subtracting
    // them for the length of a visit takes a conversion first.
    data::TextField bz_van = text("bz_van", 5, "Van");
    data::TextField bz_tot = text("bz_tot", 5, "Tot");
    data::TextField bz_agent = text("bz_agent", 6, "Agent");
    data::TextField bz_info = memo("bz_info", "Info");

    data::Tag code = tag("code", {bz_klant, bz_det});
};

// The steps of a weighing cycle, in code order.
struct Cyclus : data::TableDef {
    Cyclus() : TableDef("cyclus", "Weegcyclus") { }
    // The code decides the order of the steps, and as text it compares character by character:
    // "10" comes before "2", while "000010" comes after "000002". Codes of equal length keep the
    // steps in numeric order.
    data::TextField cyc_code = text("cyc_code", 6, "Stap");
    data::TextField cyc_func = text("cyc_func", 3, "Functie");
    data::TextField cyc_oms = text("cyc_oms", 50, "Omschrijving");
    // The five parameters are text whatever the function in cyc_func needs, so a number has to be
    // converted where the step is carried out.
    data::TextField cyc_par1 = text("cyc_par1", 50, "Parameter 1");
    data::TextField cyc_par2 = text("cyc_par2", 50, "Parameter 2");
    data::TextField cyc_par3 = text("cyc_par3", 50, "Parameter 3");
    data::TextField cyc_par4 = text("cyc_par4", 50, "Parameter 4");
    data::TextField cyc_par5 = text("cyc_par5", 50, "Parameter 5");

    data::Tag code = tag("code", {cyc_code});
};

// Declarations only, so that including this header in many source files makes no extra tables;
// each reference needs exactly one definition in a source file.
extern const Klpx& klpx;
extern const FKapx& f_kapx;
extern const FKppx& f_kppx;
extern const FOprpx& f_oprpx;
extern const FKlkor& f_klkor;
extern const Lppx& lppx;
extern const KlantLog& klant_log;
extern const KlantBestanden& klant_bestanden;
extern const Bic& bic;
extern const Bezoeken& bezoeken;
extern const Cyclus& cyclus;

} // namespace orv::schema
