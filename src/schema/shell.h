// The application shell's own tables: settings, users and their rights, per-object properties, menus,
// favourites, print settings per workstation, the order types of the dossier and the internal messages.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// One stored setting: dossier-wide, per user or per workstation. Only the value field of the setting's
// type is filled.
struct FSysvar : data::TableDef {
    FSysvar() : TableDef("f_sysvar", "Instellingen")
    {
        // The name alone finds the dossier-wide row, never a per-user or per-workstation row of that name.
        where(code, sv_user, data::TagCondition::Op::Equal, "");
        where(code, sv_machine, data::TagCondition::Op::Equal, "");
    }
    data::TextField sv_code = text("sv_code", 100, "Instelling");
    data::TextField sv_user = text("sv_user", 3, "Gebruiker");
    data::TextField sv_machine = text("sv_machine", 100, "Werkpost");
    data::TextField sv_valuec = memo("sv_valuec", "Tekstwaarde");
    data::NumField sv_valuen = number("sv_valuen", 18, 6, "Getalwaarde");
    data::BoolField sv_valuel = logical("sv_valuel", "Logische waarde");
    data::DateField sv_valued = date("sv_valued", "Datumwaarde");

    data::Tag code = tag("code", {sv_code});
    data::Tag user = tag("user", {sv_user, sv_code});
    data::Tag usermach = tag("usermach", {sv_machine, sv_code});
};

struct Users : data::TableDef {
    Users() : TableDef("users", "Gebruikers") { }
    data::TextField us_naam = text("us_naam", 20, "Gebruiker");
    data::TextField us_init = text("us_init", 3, "Initialen");
    data::TextField us_paswoord = text("us_paswoord", 254, "Paswoord");
    data::TextField us_grp = text("us_grp", 20, "Gebruikersgroep");
    data::TextField us_taal = text("us_taal", 1, "Taal");
    data::BoolField us_rvl1 = logical("us_rvl1", "Weegrecht 1");
    data::BoolField us_rvl2 = logical("us_rvl2", "Weegrecht 2");
    data::TextField us_naam2 = text("us_naam2", 50, "Naam");
    data::TextField us_straat = text("us_straat", 50, "Straat");
    data::TextField us_gemeent = text("us_gemeent", 50, "Gemeente");
    data::TextField us_telefoon = text("us_telefoon", 25, "Telefoon");
    data::TextField us_gsm = text("us_gsm", 25, "GSM");
    data::TextField us_email = text("us_email", 100, "E-mail");
    data::TextField us_funktie = text("us_funktie", 50, "Funktie");
    data::DateField us_gebdat = date("us_gebdat", "Geb. datum");
    data::DateField us_dienst = date("us_dienst", "In dienst");
    data::TextField us_nota = memo("us_nota", "Nota");

    data::Tag user = primaryTag("user", {us_naam});
    data::Tag naam = tag("naam", {us_naam});
    data::Tag code = tag("code", {us_init});
};

// Module permissions: only refusals (and refusals lifted again) are stored.
struct Permis : data::TableDef {
    Permis() : TableDef("permis", "Permissies") { }
    data::TextField per_code = text("per_code", 10, "Permissie");
    data::TextField per_user = text("per_user", 3, "Gebruiker");
    data::BoolField per_actief = logical("per_actief", "Toegelaten");
    data::BoolField per_edit = logical("per_edit", "Wijzigen toegelaten");

    data::Tag code = primaryTag("code", {per_code, per_user});
};

// The permission keys that the users screen offers, per program.
struct Modules : data::TableDef {
    Modules() : TableDef("modules", "Modules") { }
    data::TextField mod_code = text("mod_code", 10, "Permissie");
    data::TextField mod_oms = text("mod_oms", 50, "Modulenaam");
    data::TextField mod_program = text("mod_program", 10, "Programma");
    data::BoolField mod_actief = logical("mod_actief", "Actief");

    data::Tag Program = tag("program", {mod_program});
};

struct Usergrp : data::TableDef {
    Usergrp() : TableDef("usergrp", "Gebruikersgroepen") { }
    data::TextField ug_code = text("ug_code", 20, "Gebruikersgroep");
    data::TextField ug_naam = text("ug_naam", 50, "Omschrijving");
    data::BoolField ug_defopen = logical("ug_defopen", "Scherm openen");
    data::BoolField ug_defedit = logical("ug_defedit", "Gegevens editeren");
    data::BoolField ug_defdel = logical("ug_defdel", "Records schrappen");
    data::BoolField ug_defadd = logical("ug_defadd", "Records toevoegen");
    data::BoolField ug_adv = logical("ug_adv", "Toegang eigenschappen");

    data::Tag code = primaryTag("code", {ug_code});
    data::Tag naam = tag("naam", {ug_naam});
};

// Per-object properties: administrator switches, form rights per user group, per-workstation layout
// values and the last choices of the print forms. Keys are built from padded, upper-cased values.
struct Proper : data::TableDef {
    Proper() : TableDef("proper", "Eigenschappen") { }
    data::TextField prop_name = text("prop_name", 150, "Object");
    data::TextField prop_code = text("prop_code", 50, "Eigenschap");
    data::TextField prop_user = text("prop_user", 40, "Werkpost");
    data::TextField prop_chrval = text("prop_chrval", 254, "Tekstwaarde");
    data::NumField prop_numval = number("prop_numval", 14, 4, "Getalwaarde");
    data::BoolField prop_logval = logical("prop_logval", "Logische waarde");
    data::BoolField prop_open = logical("prop_open", "Openen");
    data::BoolField prop_edit = logical("prop_edit", "Wijzigen");
    data::BoolField prop_del = logical("prop_del", "Schrappen");
    data::BoolField prop_add = logical("prop_add", "Toevoegen");

    data::Tag prop = tag("prop", {prop_name});
    data::Tag code = tag("code", {prop_name, prop_code});
    data::Tag propuser = primaryTag("propuser", {prop_user, prop_name, prop_code});
};

// Command definitions ("*SYSTEEM"), the menu of all users ("*ALLUSERS") and personal menus.
struct Menu : data::TableDef {
    Menu() : TableDef("menu", "Snelmenu") { }
    data::TextField mn_user = text("mn_user", 20, "Eigenaar");
    data::TextField mn_code = text("mn_code", 10, "Commando");
    data::TextField mn_label = text("mn_label", 100, "Omschrijving");
    data::TextField mn_action = text("mn_action", 254, "Opdracht");
    data::TextField mn_skipfor = text("mn_skipfor", 254, "Verbergen als");
    data::NumField mn_order = number("mn_order", 8, 0, "Volgorde");

    data::Tag menucode = tag("menucode", {mn_user, mn_code});
};

// The nodes of the favourites tree. A key is the node number followed by "_"; `fv_nummer` holds the same
// number, so that the tree loads parents before their children (12_ sorts before 2_ as text).
struct Favor : data::TableDef {
    Favor() : TableDef("favor", "Favorieten") { }
    data::TextField fv_key = text("fv_key", 10, "Sleutel");
    data::NumField fv_nummer = integer("fv_nummer", "Nummer");
    data::TextField fv_parent = text("fv_parent", 10, "Groep");
    data::TextField fv_oms = text("fv_oms", 100, "Omschrijving");
    data::TextField fv_bst = text("fv_bst", 10, "Soort");
    data::TextField fv_code = text("fv_code", 50, "Code");
    data::TextField fv_form = text("fv_form", 50, "Scherm");

    data::Tag Code = primaryTag("code", {fv_key});
    data::Tag Nummer = tag("nummer", {fv_nummer});
};

// Print settings per workstation and document code; the "EML" row also holds the mail sign-on.
struct FUsset : data::TableDef {
    FUsset() : TableDef("f_usset", "Printerinstellingen") { }
    data::TextField uss_user = text("uss_user", 15, "Werkpost");
    data::TextField uss_code = text("uss_code", 3, "Document");
    data::TextField uss_set1 = text("uss_set1", 254, "Printer");
    data::NumField uss_lade = number("uss_lade", 4, 0, "Lade");
    data::NumField uss_copies = number("uss_copies", 3, 0, "Copies");
    data::TextField uss_printerenv = memo("uss_printerenv", "Printeromgeving");
    data::TextField uss_rvc1 = text("uss_rvc1", 100, "E-mail gebruiker");
    data::TextField uss_rvc2 = text("uss_rvc2", 254, "E-mail paswoord");
    data::BoolField uss_rvl1 = logical("uss_rvl1", "E-mail log-in");

    data::Tag code = primaryTag("code", {uss_user, uss_code});
};

// The dossier's order types; their descriptions are data, the codes are fixed by the program.
struct OrderType : data::TableDef {
    OrderType() : TableDef("order_type", "Ordertypes") { }
    data::TextField ot_type = text("ot_type", 1, "Type");
    data::TextField ot_oms = text("ot_oms", 50, "Omschrijving");
};

// Internal messages between users, and system commands to running programs (one row per addressee).
struct Berichten : data::TableDef {
    Berichten() : TableDef("berichten", "Berichten")
    {
        using Op = data::TagCondition::Op;
        where(Open, br_getoond, Op::Equal, false);
        where(vanndel, br_vandel, Op::Equal, false);
        where(voorndel, br_voordel, Op::Equal, false);
    }
    data::TextField br_type = text("br_type", 1, "Soort");
    data::TextField br_van = text("br_van", 20, "Van");
    data::TextField br_voor = text("br_voor", 20, "Voor");
    data::TextField br_onderwerp = text("br_onderwerp", 40, "Onderwerp");
    data::TextField br_bericht = text("br_bericht", 250, "Bericht");
    data::DateField br_levdat = date("br_levdat", "Leveringsdatum");
    data::TextField br_levuur = text("br_levuur", 5, "Leveringsuur");
    data::NumField br_hhmaand = number("br_hhmaand", 2, 0, "Herhalen maanden");
    data::NumField br_hhdagen = number("br_hhdagen", 2, 0, "Herhalen dagen");
    data::DateField br_datzend = date("br_datzend", "Verzonden op");
    data::TextField br_uurzend = text("br_uurzend", 5, "Verzonden om");
    data::TextField br_id = text("br_id", 20, "Identificatie");
    data::BoolField br_getoond = logical("br_getoond", "Getoond");
    data::DateField br_datontvang = date("br_datontvang", "Ontvangen op");
    data::TextField br_uurontvang = text("br_uurontvang", 5, "Ontvangen om");
    data::BoolField br_vandel = logical("br_vandel", "Verwijderd door afzender");
    data::BoolField br_voordel = logical("br_voordel", "Verwijderd door bestemmeling");

    data::Tag Id = tag("id", {br_id});
    data::Tag Open = tag("open", {br_voor});
    data::Tag vanndel = tag("vanndel", {br_van});
    data::Tag voorndel = tag("voorndel", {br_voor});
};

extern const FSysvar& f_sysvar;
extern const Users& users;
extern const Permis& permis;
extern const Modules& modules;
extern const Usergrp& usergrp;
extern const Proper& proper;
extern const Menu& menu;
extern const Favor& favor;
extern const FUsset& f_usset;
extern const OrderType& order_type;
extern const Berichten& berichten;

} // namespace orv::schema
