// The claim dossiers: the dossier in two tables, the replies that wait to be read, everything read from the
// claims platform, the calculation lines, the vehicle's previous claims, the wreck offers, the relations and
// the dossier log. Child tables key their rows by dossier code and a six-digit line code that rises by 20.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// The dossier: who ordered it, the injured party, the vehicle.
struct Dossiers : data::TableDef {
    // One half of a dossier; the other half is the row of dossiers2 with the same ds_code. Both
    // tables have the code as primary key, so creating, renumbering or deleting a dossier has to
    // touch both.
    Dossiers() : TableDef("dossiers", "Schadedossiers") { }
    data::TextField ds_code = text("ds_code", 6, "Dossier");
    data::TextField ds_type = text("ds_type", 1, "Type dossier");
    data::DateField ds_datc = date("ds_datc", "Aangemaakt");
    data::TextField ds_idosnrdes = text("ds_idosnrdes", 20, "Dossiernummer expert");
    data::TextField ds_uexpert = text("ds_uexpert", 6, "Expert");
    // The relation's code, as wide as rl_code in relaties. The name is stored beside it in
    // ds_lnaam, so a later change of name in relaties does not by itself reach the dossier.
    data::TextField ds_lrelatie = text("ds_lrelatie", 6, "Opdrachtgever");
    data::TextField ds_lnaam = text("ds_lnaam", 40, "Naam opdrachtgever");
    data::TextField ds_lpolis = text("ds_lpolis", 20, "Polis");
    data::DateField ds_lschadedat = date("ds_lschadedat", "Schadedatum");
    data::TextField ds_analyse_dossier = text("ds_analyse_dossier", 10, "Statistiekcode");
    data::TextField ds_bschlnaam = text("ds_bschlnaam", 40, "Schadelijder");
    data::TextField ds_bschlstraat = text("ds_bschlstraat", 40, "Adres schadelijder");
    data::TextField ds_bschlpnr = text("ds_bschlpnr", 6, "Postnr schadelijder");
    data::TextField ds_bschlwpl = text("ds_bschlwpl", 30, "Gemeente schadelijder");
    data::TextField ds_hnaam = text("ds_hnaam", 40, "Hersteller");
    data::TextField ds_vplaat = text("ds_vplaat", 20, "Nummerplaat");
    data::TextField ds_vmerk = text("ds_vmerk", 30, "Merk");
    data::TextField ds_vmodel = text("ds_vmodel", 30, "Model");
    data::TextField ds_vchassisnr = text("ds_vchassisnr", 20, "Chassisnummer");
    // Text here, while sg_kmstand of a previous claim is a number. Convert before comparing: as
    // text, "9000" sorts after "85000".
    data::TextField ds_vkmstand = text("ds_vkmstand", 10, "Kilometerstand");
    data::BoolField ds_vcontrolediv = logical("ds_vcontrolediv", "Inschrijving overgenomen");
    // Make and model as registered are kept beside ds_vmerk and ds_vmodel. They are narrower, 20
    // and 14 characters against 30, so a copy the other way may have to be cut.
    data::TextField ds_vmerkdiv = text("ds_vmerkdiv", 20, "Merk inschrijving");
    data::TextField ds_vmodeldiv = text("ds_vmodeldiv", 14, "Model inschrijving");
    data::NumField ds_vcyclinder = number("ds_vcyclinder", 6, 0, "Cilinderinhoud");
    data::NumField ds_vvermogen = number("ds_vvermogen", 6, 0, "Vermogen");
    data::TextField ds_vbrandst = text("ds_vbrandst", 1, "Brandstof");
    data::DateField ds_v1stgb = date("ds_v1stgb", "Eerste inschrijving");
    data::DateField ds_vlaatstegb = date("ds_vlaatstegb", "Laatste inschrijving");
    data::TextField ds_vpvg = text("ds_vpvg", 7, "Gelijkvormigheidsattest");
    // A short text of 70 characters in the dossier itself. The details of the previous claims
    // stand in dosschadegv, one row each.
    data::TextField ds_vvoorgaandedossiers = text("ds_vvoorgaandedossiers", 70, "Vorige dossiers");

    data::Tag code = primaryTag("code", {ds_code});
};

// The expertise of the dossier, its platform numbers, amounts and states.
struct Dossiers2 : data::TableDef {
    // The member ds_code exists in both dossier structs, but each is a field of its own table. In
    // code that uses the two together, write dossiers.ds_code or dossiers2.ds_code according to
    // the table that is being read.
    Dossiers2() : TableDef("dossiers2", "Schadedossiers expertise") { }
    data::TextField ds_code = text("ds_code", 6, "Dossier");
    data::TextField ds_utaal = text("ds_utaal", 1, "Taal");
    data::TextField ds_ibstexp = text("ds_ibstexp", 1, "Soort dossier");
    data::NumField ds_uinformopdrnr = number("ds_uinformopdrnr", 7, 0, "Opdrachtnummer platform");
    data::NumField ds_wdbesteknr = number("ds_wdbesteknr", 7, 0, "Bestek in te lezen");
    data::DateField ds_udateindeexp = date("ds_udateindeexp", "Einde expertise");
    data::DateField ds_baanvraag = date("ds_baanvraag", "Aanvraag betaling wrak");
    data::DateField ds_bbetaling = date("ds_bbetaling", "Betaling wrak");
    // Two separate states: this flag says that wreck offers were requested, ds_woffgn that they
    // are still outstanding. Both have to be kept up, as neither follows from the other here.
    data::BoolField ds_woffav = logical("ds_woffav", "Wrakoffertes aangevraagd");
    data::BoolField ds_woffgn = logical("ds_woffgn", "Wrakoffertes openstaand");
    data::TextField ds_idosnrdesinf = text("ds_idosnrdesinf", 20, "Dossiernummer expert platform");
    data::TextField ds_iaudatex = text("ds_iaudatex", 1, "Audatex berekening");
    data::TextField ds_arepertorium = text("ds_arepertorium", 20, "Repertorium");
    data::TextField ds_ifototype = text("ds_ifototype", 6, "Fototype");
    data::TextField ds_imunt = text("ds_imunt", 1, "Munt");
    // Closed by the platform, as opposed to ds_isluit below, which marks a dossier sent in order
    // to be closed. Between sending and the platform's answer the two can differ, so do not read
    // one for the other.
    data::TextField ds_iafgesloten = text("ds_iafgesloten", 1, "Afgesloten door platform");
    data::TextField ds_isluit = text("ds_isluit", 1, "Verstuurd om af te sluiten");
    data::DateField ds_idatupdinf = date("ds_idatupdinf", "Laatste wijziging platform");
    data::BoolField ds_infwbev = logical("ds_infwbev", "Wacht op bevestiging");
    data::TextField ds_fkfakinfor = text("ds_fkfakinfor", 1, "Gefactureerd via platform");
    data::TextField ds_fktransit = text("ds_fktransit", 1, "Transit");
    data::TextField ds_fkbtwper = text("ds_fkbtwper", 1, "Btw code");
    data::TextField ds_atypemodel = text("ds_atypemodel", 6, "Audatex model");
    data::TextField ds_auitvoeringen = text("ds_auitvoeringen", 40, "Audatex uitvoeringen");
    data::TextField ds_ugwbesl = text("ds_ugwbesl", 1, "Beslissing");
    // The parts of the damage and the total in ds_uschade are all stored, and nothing in this
    // definition adds them up. Code that changes a part must also write the total.
    data::NumField ds_uonderdelen = number("ds_uonderdelen", 12, 2, "Onderdelen");
    data::NumField ds_ulonen = number("ds_ulonen", 12, 2, "Lonen");
    data::NumField ds_uspuiten = number("ds_uspuiten", 12, 2, "Spuiten");
    data::NumField ds_uaftrsuppl = number("ds_uaftrsuppl", 12, 2, "Aftrek supplement");
    data::NumField ds_udiverse = number("ds_udiverse", 12, 2, "Diverse");
    data::NumField ds_uschade = number("ds_uschade", 12, 2, "Totale schade");
    data::NumField ds_uwaardevoorongev = number("ds_uwaardevoorongev", 12, 2, "Waarde voor ongeval");
    data::NumField ds_uaftrekbaar = number("ds_uaftrekbaar", 12, 2, "Aftrekbaar");
    data::NumField ds_uwrakwaarde = number("ds_uwrakwaarde", 12, 2, "Wrakwaarde");
    data::NumField ds_uoverplaccess = number("ds_uoverplaccess", 12, 2, "Overgeplaatste accessoires");
    data::NumField ds_uvervangaccess = number("ds_uvervangaccess", 12, 2, "Vervangen accessoires");
    data::NumField ds_udiversen = number("ds_udiversen", 12, 2, "Diversen totaal verlies");
    data::NumField ds_usaldotv = number("ds_usaldotv", 12, 2, "Saldo totaal verlies");
    data::DateField ds_ioffgld = date("ds_ioffgld", "Geldigheid wrakoffertes");

    data::Tag code = primaryTag("code", {ds_code});
    // Finds the dossier that belongs to a platform assignment number. The tag is not primary, so
    // dossiers without a number yet can stand side by side; do not search with an empty number.
    data::Tag Inform = tag("inform", {ds_uinformopdrnr});
    // Built on the number of the estimate still to be read in, so that such dossiers can be found
    // without going through the whole table.
    data::Tag wdbestek = tag("wdbestek", {ds_wdbesteknr});
    // Finds a dossier by the expert's number as the platform has it. This is not ds_idosnrdes in
    // dossiers, which holds the expert's dossier number separately.
    data::Tag DOSINF = tag("dosinf", {ds_idosnrdesinf});
};

// A reply for a dossier that the link may not create on its own, waiting to be read.
struct DossiersWacht : data::TableDef {
    // A waiting reply has a key of its own, dw_id, because a dossier code cannot serve while the
    // dossier may not exist yet.
    DossiersWacht() : TableDef("dossiers_wacht", "Wachtende dossiers") { }
    data::TextField dw_id = text("dw_id", 10, "Id");
    data::BoolField dw_read = logical("dw_read", "Inlezen");
    // One character wider than ds_code, so a value of seven characters does not fit the dossier's
    // own code.
    data::TextField dw_dossier = text("dw_dossier", 7, "Dossier");
    data::DateField dw_datum = date("dw_datum", "Schadedatum");
    // The reply's record is kept as text, so the dossier can be filled from it later. The separate
    // fields below repeat a few values, such as the names and the number plate, which can be shown
    // without taking the record apart.
    data::TextField dw_record = memo("dw_record", "Dossiergegevens");
    data::TextField dw_lnaam = text("dw_lnaam", 40, "Opdrachtgever");
    data::TextField dw_lpolis = text("dw_lpolis", 20, "Polis");
    data::TextField dw_bschlnaam = text("dw_bschlnaam", 40, "Schadelijder");
    data::TextField dw_vmerk = text("dw_vmerk", 30, "Merk");
    data::TextField dw_vplaat = text("dw_vplaat", 20, "Nummerplaat");
    data::NumField dw_informopdrnr = number("dw_informopdrnr", 7, 0, "Opdrachtnummer platform");
    data::TextField dw_bstexp = text("dw_bstexp", 1, "Soort dossier");
    data::TextField dw_list9s = memo("dw_list9s", "Berekeningslijst");
    // The two flags mean different things: this one says that the calculation list is complete,
    // dw_list99LOk that the processing list is present. A filled dw_list9s can still be a partial
    // list, so test the flag and not the text.
    data::BoolField dw_list9SOk = logical("dw_list9sok", "Berekeningslijst volledig");
    data::TextField dw_list99L = memo("dw_list99l", "Verwerkingslijst");
    data::BoolField dw_list99LOk = logical("dw_list99lok", "Verwerkingslijst aanwezig");
    // What the repair-project edition keeps of a reply for a project that is not known yet.
    data::DateField dw_datum_in = date("dw_datum_in", "Ontvangen");
    data::TextField dw_klant = text("dw_klant", 6, "Klant");
    data::TextField dw_klant_naam = text("dw_klant_naam", 50, "Naam klant");
    data::TextField dw_wagen = text("dw_wagen", 6, "Wagen");
    data::TextField dw_wagen_merk = text("dw_wagen_merk", 30, "Merk");
    data::TextField dw_wagen_plaat = text("dw_wagen_plaat", 20, "Nummerplaat");
    // Ten digits wide, where dw_informopdrnr above has seven. The two are separate columns; this
    // one belongs to the repair-project fields.
    data::NumField dw_informex_nr = number("dw_informex_nr", 10, 0, "Platformnummer");
    data::BoolField dw_wagen_buiten_gebruik = logical("dw_wagen_buiten_gebruik", "Wagen buiten gebruik");
    data::TextField dw_schade_punten = text("dw_schade_punten", 20, "Schadepunten");
    data::BoolField dw_btw_6 = logical("dw_btw_6", "Btw 6 %");
    data::BoolField dw_btw_terugvorderbaar = logical("dw_btw_terugvorderbaar", "Btw terugvorderbaar");
    data::BoolField dw_wagen_inbraak = logical("dw_wagen_inbraak", "Inbraak");
    data::BoolField dw_wagen_voorgaande_schade = logical("dw_wagen_voorgaande_schade", "Voorgaande schade");
    data::BoolField dw_foto_expertise = logical("dw_foto_expertise", "Fotoexpertise");
    // A yes/no field with its amount in the next one, as with dw_voorl_herst below. Nothing here
    // ties the pair together: clearing the flag leaves the amount in place unless the code clears
    // it too.
    data::BoolField dw_slepen = logical("dw_slepen", "Slepen");
    data::NumField dw_slepen_bedrag = number("dw_slepen_bedrag", 12, 2, "Bedrag slepen");
    data::BoolField dw_voorl_herst = logical("dw_voorl_herst", "Voorlopige herstelling");
    data::NumField dw_voorl_herst_bedrag = number("dw_voorl_herst_bedrag", 12, 2, "Bedrag voorlopige herstelling");
    data::TextField dw_technische_controle = text("dw_technische_controle", 10, "Technische controle");
    data::TextField dw_expert_dossiernr = text("dw_expert_dossiernr", 20, "Dossiernummer expert");
    data::TextField dw_vzm_dossiernr = text("dw_vzm_dossiernr", 20, "Dossiernummer maatschappij");
    data::TextField dw_vzm_polisnr = text("dw_vzm_polisnr", 20, "Polisnummer");
    data::BoolField dw_derde_betaler = logical("dw_derde_betaler", "Derde betaler");
    data::BoolField dw_afgesloten = logical("dw_afgesloten", "Afgesloten door platform");
    data::NumField dw_aantal_fotos = number("dw_aantal_fotos", 3, 0, "Aantal foto's");
    data::NumField dw_bedrag_spuiten = number("dw_bedrag_spuiten", 12, 2, "Bedrag spuiten");
    data::NumField dw_bedrag_divuren = number("dw_bedrag_divuren", 12, 2, "Bedrag diverse uren");
    data::NumField dw_bedrag_wis = number("dw_bedrag_wis", 12, 2, "Bedrag wisselstukken");
    data::NumField dw_bedrag_divmat = number("dw_bedrag_divmat", 12, 2, "Bedrag divers materiaal");
    data::NumField dw_bedrag_totaal = number("dw_bedrag_totaal", 12, 2, "Totaal");
    // Codes of the expert, the broker and the insurer, each six characters like ex_cod in f_expx,
    // ma_cod in f_makpx and vz_cod in f_vzpx.
    data::TextField dw_expert = text("dw_expert", 6, "Expert");
    data::TextField dw_makelaar = text("dw_makelaar", 6, "Makelaar");
    data::TextField dw_vzm = text("dw_vzm", 6, "Maatschappij");
    data::TextField dw_naam_lastgever = text("dw_naam_lastgever", 40, "Naam lastgever");

    data::Tag Id = primaryTag("id", {dw_id});
};

// Everything read from the platform: whole files, dossier records and lists.
struct Dosinf : data::TableDef {
    Dosinf() : TableDef("dosinf", "Gelezen platformgegevens") { }
    data::TextField di_dossier = text("di_dossier", 6, "Dossier");
    data::TextField di_type = text("di_type", 10, "Soort");
    data::TextField di_data = memo("di_data", "Gegevens");
    data::DateField di_upddat = date("di_upddat", "Datum");
    // Date and time are two fields, and the time is text. To find the latest of several rows,
    // compare di_upddat first and di_updtijd only when the dates are equal.
    data::TextField di_updtijd = text("di_updtijd", 8, "Tijd");
    data::TextField di_upduser = text("di_upduser", 3, "Gebruiker");
    data::NumField di_informex = number("di_informex", 7, 0, "Opdrachtnummer platform");

    // Not a primary tag: one dossier can have several rows of the same kind, for instance when
    // data is read again. A search lands on one of them, so code that wants a certain row has to
    // look further.
    data::Tag dossier = tag("dossier", {di_dossier, di_type});
};

// The calculation lines: global codes, standard and non-standard operations.
struct Dosauxgb : data::TableDef {
    Dosauxgb() : TableDef("dosauxgb", "Berekening globale codes") { }
    data::TextField au_dossier = text("au_dossier", 6, "Dossier");
    // The line code within the dossier. After 000040 comes 000060, which leaves the 19 codes
    // 000041 to 000059 for lines put in between. The leading zeros matter, because the tag sorts
    // the codes as text.
    data::TextField au_det = text("au_det", 6, "Lijn");
    data::TextField au_code = text("au_code", 2, "Code");
    data::TextField au_waarde = text("au_waarde", 30, "Waarde");

    data::Tag code = primaryTag("code", {au_dossier, au_det});
};

// Standard operations of the calculation, one per row. The fields repeat the au_ prefix of the
// other two calculation tables, so the table must be clear wherever a field is named.
struct Dosauxst : data::TableDef {
    Dosauxst() : TableDef("dosauxst", "Berekening standaardbewerkingen") { }
    data::TextField au_dossier = text("au_dossier", 6, "Dossier");
    data::TextField au_det = text("au_det", 6, "Lijn");
    data::TextField au_bewerking = text("au_bewerking", 3, "Bewerking");
    data::TextField au_index = text("au_index", 4, "Index");
    // Units, prices and percentages are kept as text in this table. They must be converted before
    // any calculation, and sorting them as they stand puts "10" before "9".
    data::TextField au_ae = text("au_ae", 12, "Arbeidseenheden");
    data::TextField au_prae = text("au_prae", 12, "Prijs per eenheid");
    data::TextField au_prperc = text("au_prperc", 12, "Prijswijziging %");
    data::TextField au_prond = text("au_prond", 12, "Prijs onderdeel");
    data::TextField au_sleet = text("au_sleet", 3, "Sleet");

    data::Tag code = primaryTag("code", {au_dossier, au_det});
};

// Non-standard operations. These rows bring their own description, reference and price, where a
// standard operation has a price per unit, a price change and a part price.
struct Dosauxns : data::TableDef {
    Dosauxns() : TableDef("dosauxns", "Berekening niet-standaardbewerkingen") { }
    data::TextField au_dossier = text("au_dossier", 6, "Dossier");
    data::TextField au_det = text("au_det", 6, "Lijn");
    data::TextField au_bewerking = text("au_bewerking", 3, "Bewerking");
    data::TextField au_index = text("au_index", 4, "Index");
    data::TextField au_ae = text("au_ae", 12, "Arbeidseenheden");
    data::TextField au_sleet = text("au_sleet", 3, "Sleet");
    data::TextField au_prijs = text("au_prijs", 12, "Prijs");
    data::TextField au_oms = text("au_oms", 60, "Omschrijving");
    data::TextField au_ref = text("au_ref", 15, "Referentie");
    // The class belongs to the units in au_ae of the same row; dosauxst has no such field, so a
    // line copied from there has no class to bring along.
    data::TextField au_aeklas = text("au_aeklas", 1, "Klasse eenheden");

    data::Tag code = primaryTag("code", {au_dossier, au_det});
};

// The vehicle's previous claims.
struct Dosschadegv : data::TableDef {
    Dosschadegv() : TableDef("dosschadegv", "Vorige schadegevallen") { }
    data::TextField sg_dossier = text("sg_dossier", 6, "Dossier");
    data::TextField sg_det = text("sg_det", 6, "Lijn");
    // The assignment number as text, whereas ds_uinformopdrnr in dossiers2 is a number of the same
    // width. Convert one of them before comparing the two.
    data::TextField sg_opdracht = text("sg_opdracht", 7, "Opdracht");
    data::DateField sg_aanstellingdt = date("sg_aanstellingdt", "Aanstelling");
    data::TextField sg_lrelatie = text("sg_lrelatie", 6, "Opdrachtgever");
    data::TextField sg_lnaam = text("sg_lnaam", 40, "Naam opdrachtgever");
    data::TextField sg_mandaat = text("sg_mandaat", 2, "Mandaat");
    data::TextField sg_polis = text("sg_polis", 14, "Polis");
    data::TextField sg_schadenr = text("sg_schadenr", 14, "Schadenummer");
    data::DateField sg_schadedat = date("sg_schadedat", "Schadedatum");
    data::TextField sg_uitslag = text("sg_uitslag", 1, "Uitslag");
    data::NumField sg_waarde = number("sg_waarde", 12, 2, "Waarde");
    data::NumField sg_duur = number("sg_duur", 5, 1, "Duur");
    data::NumField sg_kmstand = number("sg_kmstand", 8, 0, "Kilometerstand");
    data::TextField sg_schade = text("sg_schade", 10, "Schade");
    data::TextField sg_techcontrole = text("sg_techcontrole", 5, "Technische controle");

    data::Tag code = primaryTag("code", {sg_dossier, sg_det});
};

// Wreck offers.
struct Wrakopk : data::TableDef {
    Wrakopk() : TableDef("wrakopk", "Wrakoffertes") { }
    data::TextField ok_dossier = text("ok_dossier", 6, "Dossier");
    data::TextField ok_det = text("ok_det", 6, "Lijn");
    // The offer's number at the platform. It counts within a dossier, so it identifies an offer
    // only together with ok_dossier.
    data::TextField ok_offnrinform = text("ok_offnrinform", 3, "Offertenummer platform");
    data::DateField ok_uitgifte = date("ok_uitgifte", "Uitgifte");
    data::TextField ok_offuur = text("ok_offuur", 5, "Uur");
    data::DateField ok_geldig = date("ok_geldig", "Geldig tot");
    // The buyer appears in two ways: by platform number here, as wide as rl_aansluitnr, and by the
    // program's own relation code in ok_relatie, as wide as rl_code.
    data::TextField ok_informnr = text("ok_informnr", 9, "Platformnummer koper");
    data::TextField ok_relatie = text("ok_relatie", 6, "Koper");
    // Name and address are stored with the offer itself. The name has 30 characters against 40 in
    // rl_naam, so a longer name from relaties is cut or refused here.
    data::TextField ok_rlnaam = text("ok_rlnaam", 30, "Naam");
    data::TextField ok_rlstraat = text("ok_rlstraat", 30, "Straat");
    data::TextField ok_rlpnr = text("ok_rlpnr", 4, "Postnr");
    data::TextField ok_rlwpl = text("ok_rlwpl", 25, "Gemeente");
    data::TextField ok_rltel = text("ok_rltel", 10, "Telefoon");
    data::TextField ok_aanmerkingen = text("ok_aanmerkingen", 35, "Aanmerkingen");
    data::NumField ok_waarde = number("ok_waarde", 12, 2, "Bod");
    data::TextField ok_declas = text("ok_declas", 1, "Declassering");
    data::TextField ok_meld = text("ok_meld", 1, "Melding");
    data::TextField ok_mge = text("ok_mge", 1, "Mge");

    data::Tag code = primaryTag("code", {ok_dossier, ok_det});
    // Finds an offer of a dossier by its platform number, for instance to see whether it was read
    // before. The member shares its name with the table dosinf and hides it inside this struct;
    // wrakopk.dosinf is the tag, dosinf on its own the table.
    data::Tag dosinf = tag("dosinf", {ok_dossier, ok_offnrinform});
};

// Relations known to the platform: insurers, experts, wreck buyers.
struct Relaties : data::TableDef {
    Relaties() : TableDef("relaties", "Relaties") { }
    data::TextField rl_code = text("rl_code", 6, "Relatie");
    data::TextField rl_naam = text("rl_naam", 40, "Naam");
    data::TextField rl_aansluitnr = text("rl_aansluitnr", 9, "Platformnummer");
    data::TextField rl_statistiek_ethias = text("rl_statistiek_ethias", 10, "Statistiekcode");

    data::Tag code = primaryTag("code", {rl_code});
    // Leads from a platform number to the relation's own code. The number is text, so leading
    // zeros count: "000123" and "123" are different keys.
    data::Tag aansluitnr = tag("aansluitnr", {rl_aansluitnr});
};

// The dossier log: platform entries and the letters made, with the reminders that fall due.
struct Doslog : data::TableDef {
    Doslog() : TableDef("doslog", "Logging dossiers") { }
    data::TextField dl_dossier = text("dl_dossier", 6, "Dossier");
    data::TextField dl_type = text("dl_type", 1, "Type");
    data::TextField dl_det = text("dl_det", 6, "Lijn");
    data::TextField dl_typeinfo = text("dl_typeinfo", 1, "Soort");
    data::TextField dl_user = text("dl_user", 40, "Gebruiker");
    data::DateTimeField dl_datum = dateTime("dl_datum", "Datum");
    // The time is also kept as text, although dl_datum is a date-time field. Code that writes an
    // entry has to fill both from the same moment.
    data::TextField dl_uur = text("dl_uur", 5, "Uur");
    data::TextField dl_oms = memo("dl_oms", "Omschrijving");
    data::TextField dl_file = text("dl_file", 200, "Document");
    // A reminder consists of this date and the letter named in dl_herinnerdoc. No tag is built on
    // the date, so finding the reminders that are due means filtering the log.
    data::DateField dl_herinnerdat = date("dl_herinnerdat", "Herinneringsdatum");
    data::TextField dl_herinnerdoc = text("dl_herinnerdoc", 20, "Herinneringsbrief");

    // The type stands before the line code, so two entries of one dossier may share a line code if
    // their types differ. A search for one entry needs all three parts.
    data::Tag code = primaryTag("code", {dl_dossier, dl_type, dl_det});
    // Leaves the type out and so lists all entries of a dossier in line-code order, across the
    // types. Entries with the same line code are not put in any further order by this tag.
    data::Tag dosdet = tag("dosdet", {dl_dossier, dl_det});
};

// The claims platform's field map: which dossier value goes out under which platform field number, and
// where in an incoming block line a value stands and into which field it is read. Rows keep the list order
// of the last save in if_volgorde.
struct Informex : data::TableDef {
    Informex() : TableDef("informex", "Veldendefinitie schadeplatform") { }
    data::TextField if_oms = text("if_oms", 60, "Omschrijving");
    data::TextField if_expr = text("if_expr", 200, "Expressie");
    data::TextField if_informnr = text("if_informnr", 4, "Platformnummer");
    data::NumField if_maxlen = number("if_maxlen", 4, 0, "Maximale lengte");
    // Export and import are switched on separately, so one row can describe a value for both
    // directions, for one of them or, with both off, for neither.
    data::BoolField if_export = logical("if_export", "Exporteren");
    data::BoolField if_verplicht = logical("if_verplicht", "Verplicht");
    data::NumField if_blok = number("if_blok", 4, 0, "Bloknummer");
    // First and last position of the value in a line of block if_blok, both included. From 11 to
    // 18 is 18 - 11 + 1 = 8 characters; taking the plain difference would lose the last one.
    data::NumField if_vanpos = number("if_vanpos", 4, 0, "Eerste positie");
    data::NumField if_totpos = number("if_totpos", 4, 0, "Laatste positie");
    data::BoolField if_import = logical("if_import", "Importeren");
    data::TextField if_impfunctie = text("if_impfunctie", 254, "Functie");
    data::TextField if_impveld = text("if_impveld", 200, "Importveld");
    // A flag ("J"/"N") in the claim-dossier edition, a relation letter in the repair-project edition.
    data::TextField if_infrelatie = text("if_infrelatie", 1, "Platformnummer is relatie");
    data::TextField if_expiff = text("if_expiff", 254, "Exporteren als");
    // Four fields deal with empty values and should not be mixed up: if_verplicht makes a value
    // required, this one sends it even when empty, if_infupdleeg reads it in even when empty, and
    // if_mldleeg reports that it is empty.
    data::BoolField if_doorsturenleeg = logical("if_doorsturenleeg", "Ook doorsturen indien leeg");
    data::TextField if_infrelatienaam = text("if_infrelatienaam", 200, "Naam relatie");
    data::BoolField if_audatex = logical("if_audatex", "Berekeningsveld");
    data::BoolField if_infupdleeg = logical("if_infupdleeg", "Inlezen indien leeg");
    data::TextField if_impiff = text("if_impiff", 254, "Importeren als");
    // The date is written as two digits each for year, month and day: 240315 is 15 March 2024. The
    // century is not in the value and has to be supplied by the code that reads it.
    data::BoolField if_datum_jjmmdd = logical("if_datum_jjmmdd", "Datum JJMMDD");
    data::NumField if_volgorde = number("if_volgorde", 6, 0, "Volgorde");
    data::BoolField if_mldleeg = logical("if_mldleeg", "Melden indien leeg");

    // An ordinary tag, so several rows can carry one platform field number. Code that looks for a
    // field must go through all matches if it wants each of them.
    data::Tag informNr = tag("informnr", {if_informnr});
    // Reads the rows in the order of the list. A row that is inserted or moved needs a new
    // if_volgorde, and so do the rows after it if no number is free.
    data::Tag volgorde = tag("volgorde", {if_volgorde});
};

// The repair-project edition: the platform logins of the repairers, and the vehicles, insurers, experts and
// brokers that a project names, with the numbers the platform knows them by.
struct InformexLogins : data::TableDef {
    InformexLogins() : TableDef("informex_logins", "Logins schadeplatform") { }
    data::TextField il_intermed = text("il_intermed", 10, "Bemiddelaar");
    data::NumField il_nr = number("il_nr", 6, 0, "Zendingsteller");
    // The firm's own login, used when no repairer is named.
    data::BoolField il_eigen = logical("il_eigen", "Eigen login");
    data::TextField il_access_nr = text("il_access_nr", 20, "Toegangsnummer");
    // The passwords are kept encrypted.
    data::TextField il_access_pw = text("il_access_pw", 200, "Toegangswachtwoord");
    data::TextField il_intermed_pw = text("il_intermed_pw", 200, "Wachtwoord bemiddelaar");

    // One login per intermediary. The own login is not part of a tag and is found by testing
    // il_eigen; the definition does not prevent two rows from having it set.
    data::Tag code = primaryTag("code", {il_intermed});
};

// Vehicles, with the customer they belong to. The platform knows a vehicle by its chassis number
// and not by pl_code, which is why the table has a second tag.
struct FPlpx : data::TableDef {
    FPlpx() : TableDef("f_plpx", "Wagens") { }
    data::TextField pl_code = text("pl_code", 6, "Wagen");
    data::TextField pl_klt = text("pl_klt", 6, "Klant");
    data::TextField pl_chassis = text("pl_chassis", 20, "Chassisnummer");

    data::Tag code = primaryTag("code", {pl_code});
    // The key is the chassis number in capitals, so the search value must be put in capitals as
    // well: a row with "abc123" is filed under "ABC123", and a search for "abc123" would miss it.
    data::Tag chassis = tag("chassis", {upper(pl_chassis)});
};

// Insurers. Unlike the experts and brokers below, whose platform numbers have five characters, an
// insurer's number has four.
struct FVzpx : data::TableDef {
    FVzpx() : TableDef("f_vzpx", "Verzekeringsmaatschappijen") { }
    data::TextField vz_cod = text("vz_cod", 6, "Maatschappij");
    data::TextField vz_nam = text("vz_nam", 40, "Naam");
    data::TextField vz_nrwinform = text("vz_nrwinform", 4, "Platformnummer");

    data::Tag code = primaryTag("code", {vz_cod});
    // Translates the insurer number in a platform reply into the program's own code. It is not
    // primary, as insurers without a platform number can share the empty value.
    data::Tag winform = tag("winform", {vz_nrwinform});
};

// Experts, reduced to the own code and the platform number. There is no name field, so a name has
// to come from elsewhere.
struct FExpx : data::TableDef {
    FExpx() : TableDef("f_expx", "Experts") { }
    data::TextField ex_cod = text("ex_cod", 6, "Expert");
    data::TextField ex_nrwinform = text("ex_nrwinform", 5, "Platformnummer");

    data::Tag code = primaryTag("code", {ex_cod});
    data::Tag winform = tag("winform", {ex_nrwinform});
};

struct FMakpx : data::TableDef {
    FMakpx() : TableDef("f_makpx", "Makelaars") { }
    data::TextField ma_cod = text("ma_cod", 6, "Makelaar");
    data::TextField ma_nam = text("ma_nam", 40, "Naam");
    data::TextField ma_tel = text("ma_tel", 20, "Telefoon");
    data::TextField ma_nrwinform = text("ma_nrwinform", 5, "Platformnummer");

    data::Tag code = primaryTag("code", {ma_cod});
    // Leads from the broker's platform number to ma_cod, the code that a waiting reply keeps in
    // dw_makelaar.
    data::Tag winform = tag("winform", {ma_nrwinform});
};

// Through these references the tables are read-only definitions shared by the whole program. They
// describe columns and tags and hold no row values, so one object serves all code that works with
// the table.
extern const Dossiers& dossiers;
extern const Dossiers2& dossiers2;
extern const DossiersWacht& dossiers_wacht;
extern const Dosinf& dosinf;
extern const Dosauxgb& dosauxgb;
extern const Dosauxst& dosauxst;
extern const Dosauxns& dosauxns;
extern const Dosschadegv& dosschadegv;
extern const Wrakopk& wrakopk;
extern const Relaties& relaties;
extern const Doslog& doslog;
extern const Informex& informex;
extern const InformexLogins& informex_logins;
extern const FPlpx& f_plpx;
extern const FVzpx& f_vzpx;
extern const FExpx& f_expx;
extern const FMakpx& f_makpx;

} // namespace orv::schema
