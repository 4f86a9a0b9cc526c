// The tables of a weighbridge site: badges, vehicles and trailers with their tags, and the tables that the
// weighing server shares with its clients (weights and coils, registers, commands waiting for the server).
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// The base is constructed first and the members follow in declaration order, so a field has to
// stand above the tag whose key names it.
struct Badges : data::TableDef {
    Badges() : TableDef("badges", "Badges") { }
    data::TextField bd_nr = text("bd_nr", 20, "Badge");
    data::TextField bd_taal = text("bd_taal", 1, "Taal");
    data::NumField bd_toestand = integer("bd_toestand", "Toestand");
    data::DateField bd_weegdat = date("bd_weegdat", "Laatste weging");
    // The last weighing is split over a date and this text, whose five characters have room for a
    // time such as 08:45; the moment is complete only with both.
    data::TextField bd_weeguur = text("bd_weeguur", 5, "Uur laatste weging");

    data::Tag badgenr = tag("badgenr", {bd_nr});
};

// Only the plate has a tag. A search by tar_tag has no index declared here to lean on.
struct Tarra : data::TableDef {
    Tarra() : TableDef("tarra", "Voertuigen") { }
    data::TextField tar_nrplaat = text("tar_nrplaat", 15, "Nummerplaat");
    data::TextField tar_tag = text("tar_tag", 30, "Tag");
    data::TextField tar_type = text("tar_type", 1, "Type");

    data::Tag code = tag("code", {tar_nrplaat});
};

struct TarraOplegger : data::TableDef {
    TarraOplegger() : TableDef("tarra_oplegger", "Opleggers") { }
    data::TextField to_code = text("to_code", 15, "Code");
    data::TextField to_tag = text("to_tag", 30, "Tag");

    data::Tag code = tag("code", {to_code});
};

// One of three tables here without a tag, so this definition gives its rows no key order; a reader
// selects on ws_adres itself.
struct Weegserver : data::TableDef {
    Weegserver() : TableDef("weegserver", "Weegserver") { }
    data::NumField ws_adres = integer("ws_adres", "Aanduider");
    data::NumField ws_gewicht = number("ws_gewicht", 12, 2, "Gewicht");
    data::TextField ws_status = text("ws_status", 10, "Status");
    data::DateTimeField ws_datetime = dateTime("ws_datetime", "Tijdstip");
    data::BoolField ws_online = logical("ws_online", "Online");
    data::TextField ws_coils = text("ws_coils", 255, "Coils");
};

// A value is identified by indicator and register together, and nothing declared here keeps that
// pair unique.
struct WeegRegister : data::TableDef {
    WeegRegister() : TableDef("weeg_register", "Weegregisters") { }
    data::NumField wr_aanduider = integer("wr_aanduider", "Aanduider");
    data::NumField wr_register = integer("wr_register", "Register");
    data::NumField wr_waarde_n = integer("wr_waarde_n", "Waarde");
};

// No column marks a command as carried out, and only wc_date tells an older row from a newer one.
struct WeegCommando : data::TableDef {
    WeegCommando() : TableDef("weeg_commando", "Weegcommando's") { }
    data::NumField wc_aanduider = integer("wc_aanduider", "Aanduider");
    data::TextField wc_commando = memo("wc_commando", "Commando");
    data::DateTimeField wc_date = dateTime("wc_date", "Tijdstip");
};

extern const Badges& badges;
extern const Tarra& tarra;
extern const TarraOplegger& tarra_oplegger;
extern const Weegserver& weegserver;
extern const WeegRegister& weeg_register;
extern const WeegCommando& weeg_commando;

} // namespace orv::schema
