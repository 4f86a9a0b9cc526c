// Projects and hours: project headers and the register of closed projects, project modules, sections and lines,
// material used and planned, personnel, hour kinds and hour registrations.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// The fields of a project, shared by the open projects and the register of closed ones.
struct ProjectLayout : data::TableDef {
    // The name and caption come from the derived table, so one layout serves both f_pjhpx and
    // f_pjreg. A field added here appears in both; tags are left to the derived structs, as this
    // layout declares none.
    ProjectLayout(const char* name, const char* caption) : TableDef(name, caption) { }
    // The project number is text of width 8. pk_pj, pd_nr, pr_nr, mv_pj, vb_pj and rg_pj hold a
    // project in the same width, so a wider number here needs those widened too.
    data::TextField ph_nr = text("ph_nr", 8, "Project");
    data::TextField ph_oms = text("ph_oms", 100, "Omschrijving");
    data::TextField ph_vkoms = text("ph_vkoms", 30, "Korte naam");
    data::DateField ph_dat = date("ph_dat", "Datum");
    data::NumField ph_stat = number("ph_stat", 2, 0, "Status");
    data::TextField ph_klt = text("ph_klt", 6, "Klant");
    data::TextField ph_kltinit = text("ph_kltinit", 10, "Korte code klant");
    // The name stands in the row beside the customer code in ph_klt. Nothing in this declaration
    // ties the two, so a changed code does not bring a new name by itself.
    data::TextField ph_klnam = text("ph_klnam", 50, "Klantnaam");
    data::TextField ph_naam = text("ph_naam", 50, "Naam");
    data::TextField ph_nam = text("ph_nam", 50, "Naam werf");
    data::TextField ph_str = text("ph_str", 50, "Straat");
    data::TextField ph_pnr = text("ph_pnr", 5, "Postnr");
    data::TextField ph_wpl = text("ph_wpl", 50, "Gemeente");
    data::TextField ph_taal = text("ph_taal", 1, "Taal");
    data::TextField ph_mnt = text("ph_mnt", 6, "Munt");
    // Six decimals, where the amounts keep two. As a multiplier, 0.012346 turns 1000.00 into
    // 12.35; cut to two decimals it would be 0.01 and give 10.00.
    data::NumField ph_omr = number("ph_omr", 14, 6, "Koers");
    data::NumField ph_uurkost = number("ph_uurkost", 14, 2, "Uurkost");
    // A percentage, unlike the amounts around it: 12.50 means 12.5 %.
    data::NumField ph_vastekost = number("ph_vastekost", 6, 2, "Vaste kost %");
    data::NumField ph_kmkost = number("ph_kmkost", 14, 2, "Kost per km");
    data::NumField ph_afst = number("ph_afst", 10, 2, "Afstand");
    data::TextField ph_beheer = text("ph_beheer", 3, "Beheerder");
};

// The open projects. The base layout is constructed first, so ph_nr and ph_vkoms already exist
// when the tags at the end of this struct are built from them.
struct FPjhpx : ProjectLayout {
    FPjhpx() : ProjectLayout("f_pjhpx", "Projecten") { }
    // A repair project exchanged with the claims platform: its repairer, vehicle, claim and the amounts the
    // platform's calculation brings.
    data::TextField ph_inform_nr = text("ph_inform_nr", 10, "Platformnummer");
    data::TextField ph_hersteller = text("ph_hersteller", 10, "Hersteller");
    data::TextField ph_wagen = text("ph_wagen", 6, "Wagen");
    data::TextField ph_merk = text("ph_merk", 30, "Merk");
    data::TextField ph_nrpl = text("ph_nrpl", 20, "Nummerplaat");
    data::TextField ph_chassis = text("ph_chassis", 20, "Chassisnummer");
    data::DateField ph_dong = date("ph_dong", "Datum ongeval");
    data::TextField ph_vzm = text("ph_vzm", 40, "Verzekeringsmaatschappij");
    data::TextField ph_vzdosnr = text("ph_vzdosnr", 20, "Dossiernummer maatschappij");
    data::TextField ph_polnr = text("ph_polnr", 20, "Polisnummer");
    data::TextField ph_expev = text("ph_expev", 6, "Expert");
    data::TextField ph_expdos = text("ph_expdos", 20, "Dossiernummer expert");
    data::TextField ph_mak = text("ph_mak", 6, "Makelaar");
    data::BoolField ph_derde = logical("ph_derde", "Derde betaler");
    data::BoolField ph_wagen_buiten_gebruik = logical("ph_wagen_buiten_gebruik", "Wagen buiten gebruik");
    data::TextField ph_schade_punten = text("ph_schade_punten", 20, "Schadepunten");
    data::BoolField ph_btw_6 = logical("ph_btw_6", "Btw 6 %");
    data::BoolField ph_btw_terugvorderbaar = logical("ph_btw_terugvorderbaar", "Btw terugvorderbaar");
    data::BoolField ph_wagen_inbraak = logical("ph_wagen_inbraak", "Inbraak");
    data::BoolField ph_wagen_voorgaande_schade = logical("ph_wagen_voorgaande_schade", "Voorgaande schade");
    data::BoolField ph_foto_expertise = logical("ph_foto_expertise", "Fotoexpertise");
    data::BoolField ph_slepen = logical("ph_slepen", "Slepen");
    // The amount and its flag ph_slepen are independent columns: clearing the flag leaves the
    // amount standing unless the writing code resets it. The same holds for ph_voorl_herst and its
    // amount.
    data::NumField ph_slepen_bedrag = number("ph_slepen_bedrag", 12, 2, "Bedrag slepen");
    data::BoolField ph_voorl_herst = logical("ph_voorl_herst", "Voorlopige herstelling");
    data::NumField ph_voorl_herst_bedrag = number("ph_voorl_herst_bedrag", 12, 2, "Bedrag voorlopige herstelling");
    data::TextField ph_technische_controle = text("ph_technische_controle", 10, "Technische controle");
    data::BoolField ph_informex_afgesloten = logical("ph_informex_afgesloten", "Afgesloten door platform");
    data::NumField ph_informex_aantal_fotos = number("ph_informex_aantal_fotos", 3, 0, "Aantal foto's");
    // Date and time, unlike the plain dates in this table, so two platform changes on the same day
    // can be told apart.
    data::DateTimeField ph_informex_datum_update = dateTime("ph_informex_datum_update", "Laatste wijziging platform");
    data::NumField ph_inf_bedrag_spuiten = number("ph_inf_bedrag_spuiten", 12, 2, "Bedrag spuiten");
    data::NumField ph_inf_bedrag_divuren = number("ph_inf_bedrag_divuren", 12, 2, "Bedrag diverse uren");
    data::NumField ph_inf_bedrag_wis = number("ph_inf_bedrag_wis", 12, 2, "Bedrag wisselstukken");
    data::NumField ph_inf_bedrag_divmat = number("ph_inf_bedrag_divmat", 12, 2, "Bedrag divers materiaal");
    // Stored as a column of its own; the declaration does not derive it from the four partial
    // amounts above.
    data::NumField ph_off = number("ph_off", 12, 2, "Totaal offerte");
    // The rate the platform gives, turned into hours: miscellaneous work and spraying.
    data::NumField ph_uurlkt = number("ph_uurlkt", 12, 2, "Uren diverse");
    data::NumField ph_uursdw = number("ph_uursdw", 12, 2, "Uren spuiten");
    data::TextField ph_infopad_gegevens = memo("ph_infopad_gegevens", "Berekeningsgegevens");

    // Tag members come after the fields they name because C++ initialises members in declaration
    // order. Moved above its fields, a tag would be built from fields that do not exist yet.
    data::Tag code = primaryTag("code", {ph_nr});
    // The same key as code under a second tag name. Code that selects a tag by name depends on the
    // name, so the two cannot be merged without checking the users of both.
    data::Tag pjcod = tag("pjcod", {ph_nr});
    data::Tag vkoms = tag("vkoms", {ph_vkoms});
};

// Closed projects: the whole project row with the customer's address at closing.
struct FPjreg : ProjectLayout {
    // The row is the shared layout plus the four fields below. The vehicle, claim and calculation
    // fields belong to FPjhpx and have no column here, so a copy from an open project carries over
    // only the fields the two tables share. No tag is declared.
    FPjreg() : ProjectLayout("f_pjreg", "Afgesloten projecten") { }
    // The shared layout holds the customer's code and name and the site address; the customer's
    // own address exists only in these closing fields.
    data::TextField ph_klstraat = text("ph_klstraat", 50, "Straat klant");
    data::TextField ph_klpnr = text("ph_klpnr", 5, "Postnr klant");
    data::TextField ph_klwpl = text("ph_klwpl", 50, "Gemeente klant");
    data::DateField ph_datsluit = date("ph_datsluit", "Afgesloten op");
};

// The modules into which a project is divided. Material used (mv_pj, mv_mod) and hour
// registrations (rg_pj, rg_mod) point at a module with the same pair of project and module code,
// in the same widths.
struct FPjkpx : data::TableDef {
    FPjkpx() : TableDef("f_pjkpx", "Projectmodules") { }
    data::TextField pk_pj = text("pk_pj", 8, "Project");
    data::TextField pk_det = text("pk_det", 6, "Module");
    data::TextField pk_vkoms = text("pk_vkoms", 30, "Korte naam");

    // The member is Code but the tag in the table is "code"; the spelling differs in case only.
    // The pair puts a project's modules together, in order of their code.
    data::Tag Code = tag("code", {pk_pj, pk_det});
    data::Tag project = tag("project", {pk_pj});
};

// The lines of a project: what is to be delivered and priced, with its composition and labour.
struct FPjdpx : data::TableDef {
    // A line belongs to a section through pd_nr and pd_rnr, which match pr_nr and pr_rnr of
    // FPjrpx. The prefix pd_ is not unique to this table: Prtdefdc uses it as well.
    FPjdpx() : TableDef("f_pjdpx", "Projectlijnen") { }
    data::TextField pd_nr = text("pd_nr", 8, "Project");
    data::TextField pd_rnr = text("pd_rnr", 6, "Rubriek");
    data::TextField pd_lnr = text("pd_lnr", 6, "Lijn");
    data::TextField pd_grc = text("pd_grc", 3, "Groep");
    data::TextField pd_art = text("pd_art", 25, "Artikel");
    data::TextField pd_oms = text("pd_oms", 100, "Omschrijving");
    data::TextField pd_vke = text("pd_vke", 6, "Eenheid");
    data::NumField pd_aant = number("pd_aant", 12, 3, "Te leveren");
    // The quantity for the delivery at hand, kept apart from pd_gelev, which holds what has been
    // delivered. Mixing them up would count a delivery twice or not at all.
    data::NumField pd_nulev = number("pd_nulev", 12, 3, "Nu leveren");
    data::BoolField pd_levtot = logical("pd_levtot", "Alles leveren");
    data::BoolField pd_annul = logical("pd_annul", "Rest annuleren");
    data::NumField pd_gelev = number("pd_gelev", 12, 3, "Geleverd");
    data::BoolField pd_uitgelev = logical("pd_uitgelev", "Uitgeleverd");
    // Four decimals keep cheap articles exact: 1000 pieces at 0.0125 cost 12.50, while a price
    // rounded to 0.01 would give 10.00.
    data::NumField pd_akp = number("pd_akp", 14, 4, "Aankoopprijs");
    // Minutes, not hours: 90 stands for an hour and a half, so it must be divided by 60 before an
    // hourly rate is applied.
    data::NumField pd_mont = number("pd_mont", 10, 2, "Montageminuten");
    data::NumField pd_toeb = number("pd_toeb", 14, 4, "Toebehoren");
    data::NumField pd_verhtoe = number("pd_verhtoe", 6, 2, "Verhoging toebehoren");
    data::NumField pd_verhwer = number("pd_verhwer", 6, 2, "Verhoging werkuren");
    data::TextField pd_link = text("pd_link", 20, "Samenstelling");
    data::BoolField pd_prijzen = logical("pd_prijzen", "Afdruk prijzen onderdelen");
    data::TextField pd_mat = text("pd_mat", 3, "Materiaal");
    data::TextField pd_matoms = text("pd_matoms", 254, "Omschrijving materiaal");

    // Reads a project section by section and line by line. The first two parts equal the key of
    // FPjrpx, so one section's lines form one unbroken run.
    data::Tag code = tag("code", {pd_nr, pd_rnr, pd_lnr});
};

// The sections of a project, under which its lines stand.
struct FPjrpx : data::TableDef {
    // The number in pr_rnr is what the lines repeat in pd_rnr; renumbering a section without its
    // lines would detach them.
    FPjrpx() : TableDef("f_pjrpx", "Projectrubrieken") { }
    data::TextField pr_nr = text("pr_nr", 8, "Project");
    data::TextField pr_rnr = text("pr_rnr", 6, "Rubriek");
    data::TextField pr_oms = text("pr_oms", 100, "Titel");

    data::Tag code = tag("code", {pr_nr, pr_rnr});
};

// Material used on a project module.
struct FMvpx : data::TableDef {
    // There is no line number in this table, so several rows can have the same project, module,
    // date and article. A row cannot be singled out by the mod tag alone.
    FMvpx() : TableDef("f_mvpx", "Materiaalverbruik") { }
    data::TextField mv_pj = text("mv_pj", 8, "Project");
    data::TextField mv_mod = text("mv_mod", 6, "Module");
    data::DateField mv_dat = date("mv_dat", "Datum");
    data::TextField mv_grc = text("mv_grc", 3, "Groep");
    data::TextField mv_art = text("mv_art", 25, "Artikel");
    // Only 42 wide, against 100 for the descriptions in project lines and planned material, so a
    // longer description does not fit here whole.
    data::TextField mv_oms = text("mv_oms", 42, "Omschrijving");
    // Two decimals, while pd_aant and vb_voorzien keep three: a quantity of 1.125 cannot be held
    // exactly here.
    data::NumField mv_aant = number("mv_aant", 12, 2, "Aantal");
    data::TextField mv_vke = text("mv_vke", 4, "Per");
    data::NumField mv_kp = number("mv_kp", 12, 2, "Prijs");
    data::TextField mv_nrfak = text("mv_nrfak", 8, "Faktuurnr");

    data::Tag mod = tag("mod", {mv_pj, mv_mod});
};

// Material planned for a project.
struct FVbrpx : data::TableDef {
    FVbrpx() : TableDef("f_vbrpx", "Voorzien materiaal") { }
    data::TextField vb_pj = text("vb_pj", 8, "Project");
    // This table has no separate group field. The width of 28 is that of a group (3) and an
    // article (25) together, as in pd_grc and pd_art.
    data::TextField vb_art = text("vb_art", 28, "Artikel");
    data::TextField vb_oms = text("vb_oms", 100, "Omschrijving");
    data::NumField vb_voorzien = number("vb_voorzien", 12, 3, "Voorzien");
    data::NumField vb_akppj = number("vb_akppj", 14, 4, "Gem. aankoopprijs");

    // Finds one article within a project's plan; the project alone, as leading part, gives the
    // whole plan.
    data::Tag Code = tag("code", {vb_pj, vb_art});
};

// One row per employee, with personal data, employment, pay and the defaults for registering
// hours. Hour registrations refer to the employee in rg_wkn, which has the width of pn_code.
struct FPnpx : data::TableDef {
    FPnpx() : TableDef("f_pnpx", "Personeel") { }
    data::TextField pn_code = text("pn_code", 6, "Code");
    data::TextField pn_naam = text("pn_naam", 35, "Naam");
    data::TextField pn_adres = text("pn_adres", 50, "Woonplaats");
    data::TextField pn_pnr = text("pn_pnr", 5, "Postnr");
    data::TextField pn_wpl = text("pn_wpl", 50, "Gemeente");
    data::TextField pn_tel = text("pn_tel", 25, "Telefoon");
    data::TextField pn_geboor = text("pn_geboor", 50, "Geboorteplaats");
    data::DateField pn_gebdat = date("pn_gebdat", "Geboortedatum");
    data::TextField pn_national = text("pn_national", 30, "Nationaliteit");
    data::DateField pn_indienst = date("pn_indienst", "In dienst");
    data::DateField pn_uitdienst = date("pn_uitdienst", "Uit dienst");
    data::TextField pn_batch = text("pn_batch", 6, "Badge");
    data::TextField pn_begin1 = text("pn_begin1", 5, "Begin");
    // Despite its name this is the end time, as the caption says; pn_begin1 holds the beginning.
    data::TextField pn_begin2 = text("pn_begin2", 5, "Einde");
    data::BoolField pn_echtgen = logical("pn_echtgen", "Echtgeno(o)t(e) ten laste");
    data::NumField pn_kind = number("pn_kind", 2, 0, "Kinderen ten laste");
    data::TextField pn_kindf = text("pn_kindf", 20, "Kinderbijslagfonds");
    data::TextField pn_burg = text("pn_burg", 1, "Burgerlijke staat");
    data::TextField pn_gesl = text("pn_gesl", 1, "Geslacht");
    data::TextField pn_iden = text("pn_iden", 20, "Identiteitskaart");
    // Text rather than a number, so leading zeros and separators survive.
    data::TextField pn_rijks = text("pn_rijks", 20, "Rijksregisternummer");
    data::TextField pn_nechtg = text("pn_nechtg", 50, "Naam echtgeno(o)t(e)");
    data::TextField pn_verwittig = text("pn_verwittig", 50, "Te verwittigen");
    data::NumField pn_uurloon = number("pn_uurloon", 14, 2, "Uurloon");
    data::NumField pn_maandloon = number("pn_maandloon", 14, 2, "Maandloon");
    data::NumField pn_tarief = number("pn_tarief", 14, 2, "Tarief");
    data::TextField pn_funktie = text("pn_funktie", 50, "Funktie");
    // Has the width of us_cod, the code of the hour kinds in FUspx.
    data::TextField pn_uursoort = text("pn_uursoort", 6, "Uursoort");
    data::BoolField pn_heenterug = logical("pn_heenterug", "Heen en terug");
    data::TextField pn_kwalif = text("pn_kwalif", 1, "Kwalificatie");
    data::NumField pn_uurkost = number("pn_uurkost", 14, 2, "Kostprijs per uur");
    data::TextField pn_pensioen = text("pn_pensioen", 34, "Nr pensioenrekening");
    data::TextField pn_bank = text("pn_bank", 34, "Nr bankrekening");

    data::Tag code = primaryTag("code", {pn_code});
    // A second tag on pn_code beside the primary one, under its own name in the table.
    data::Tag Perscode = tag("perscode", {pn_code});
    data::Tag naam = tag("naam", {pn_naam});
    // Gives access to an employee by the badge in pn_batch instead of by the employee code.
    data::Tag batch = tag("batch", {pn_batch});
};

// Hour kinds with the hourly cost per qualification.
struct FUspx : data::TableDef {
    FUspx() : TableDef("f_uspx", "Uursoorten") { }
    data::TextField us_cod = text("us_cod", 6, "Code");
    data::TextField us_oms = text("us_oms", 50, "Omschrijving");
    // The first of five costs, although its name has no digit: the series runs us_kp, us_kp2 to
    // us_kp5. Code that builds field names from a number has to treat 1 separately.
    data::NumField us_kp = number("us_kp", 14, 2, "Kostprijs 1");
    data::NumField us_kp2 = number("us_kp2", 14, 2, "Kostprijs 2");
    data::NumField us_kp3 = number("us_kp3", 14, 2, "Kostprijs 3");
    data::NumField us_kp4 = number("us_kp4", 14, 2, "Kostprijs 4");
    data::NumField us_kp5 = number("us_kp5", 14, 2, "Kostprijs 5");

    data::Tag CODE = primaryTag("code", {us_cod});
    data::Tag oms = tag("oms", {us_oms});
};

// Hour registrations: attendance, project time and cumulated project time.
struct FRgpx : data::TableDef {
    // The kinds of registration share this one table, so code that totals hours has to choose its
    // rows first; otherwise cumulated time is added to the time it was made from.
    FRgpx() : TableDef("f_rgpx", "Uurregistraties") { }
    data::TextField rg_cod = text("rg_cod", 6, "Lijn");
    data::TextField rg_wkn = text("rg_wkn", 6, "Werknemer");
    data::DateField rg_dat = date("rg_dat", "Datum");
    data::TextField rg_pj = text("rg_pj", 8, "Project");
    data::TextField rg_mod = text("rg_mod", 6, "Module");
    // Times are text in this table, so they compare character by character: "9:30" sorts after
    // "10:15", while "09:30" sorts before it. Values of equal length keep the order right.
    data::TextField rg_bw = text("rg_bw", 5, "Begin");
    data::TextField rg_ew = text("rg_ew", 5, "Einde");
    data::TextField rg_pauze = text("rg_pauze", 5, "Pauze");
    data::TextField rg_werktijd = text("rg_werktijd", 8, "Werktijd");
    data::TextField rg_tottijd = text("rg_tottijd", 5, "Totale tijd");
    data::TextField rg_us = text("rg_us", 6, "Uursoort");
    // The cost per hour is held in the registration itself, beside the hour kind in rg_us, so a
    // row can be priced without reading FUspx.
    data::NumField rg_kpu = number("rg_kpu", 14, 2, "Kost per uur");
    data::TextField rg_werk = text("rg_werk", 6, "Werksoort");
    data::TextField rg_cumm = text("rg_cumm", 1, "Gecumuleerd");

    data::Tag wkndat = tag("wkndat", {rg_wkn, rg_dat});
    // Within a day and project this sorts by employee and then by end time. Since rg_ew is text,
    // that last step follows the clock only when the times have equal length.
    data::Tag datpj = tag("datpj", {rg_dat, rg_pj, rg_wkn, rg_ew});
    data::Tag pjdat = tag("pjdat", {rg_pj, rg_dat});
    // The same first part as pjdat but without the date, so the order of a project's rows among
    // themselves is left open.
    data::Tag project = tag("project", {rg_pj});
    // Starts with the mark in rg_cumm, so rows with the same mark lie together and then divide by
    // project, module and employee.
    data::Tag cummul = tag("cummul", {rg_cumm, rg_pj, rg_mod, rg_wkn});
    data::Tag Datum = tag("datum", {rg_dat});
};

// These references are bound in projects.cpp. Adding a table takes three steps: the struct, a
// declaration here and its definition there.
extern const FPjhpx& f_pjhpx;
extern const FPjreg& f_pjreg;
extern const FPjkpx& f_pjkpx;
extern const FPjdpx& f_pjdpx;
extern const FPjrpx& f_pjrpx;
extern const FMvpx& f_mvpx;
extern const FVbrpx& f_vbrpx;
extern const FPnpx& f_pnpx;
extern const FUspx& f_uspx;
extern const FRgpx& f_rgpx;

} // namespace orv::schema
