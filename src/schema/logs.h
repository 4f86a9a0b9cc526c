// Registers and logs: per-user register values, the digital archive's log, the claims on bookkeeping
// journals, deleted document lines and the online VAT-number checks.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// Small values kept per user under a key, such as the last active column of a lookup form.
struct Register : data::TableDef {
    Register() : TableDef("register", "Register") { }
    data::TextField rg_key = text("rg_key", 10, "Sleutel");
    data::TextField rg_user = text("rg_user", 10, "Gebruiker");
    data::TextField rg_value = text("rg_value", 254, "Waarde");

    data::Tag Code = primaryTag("code", {rg_key, rg_user});
};

// One row per document filed in the digital archive; the PDF file carries the identifier as its name.
struct ArchiefLog : data::TableDef {
    ArchiefLog() : TableDef("archief_log", "Log digitaal archief") { }
    data::TextField al_id = text("al_id", 10, "Identificatie");
    data::TextField al_document_type = text("al_document_type", 10, "Soort document");
    data::TextField al_document_nr = text("al_document_nr", 20, "Documentnummer");
    data::DateField al_document_datum = date("al_document_datum", "Documentdatum");
    data::TextField al_relatie_soort = text("al_relatie_soort", 1, "Soort relatie");
    data::TextField al_relatie_nr = text("al_relatie_nr", 10, "Relatie");
    data::TextField al_dagboek = text("al_dagboek", 10, "Dagboek");
    data::NumField al_bedrag = number("al_bedrag", 14, 2, "Bedrag");

    data::Tag code = primaryTag("code", {al_id});
};

// The index names of the document store that its older search form offers as criteria, with their captions.
struct Quorvel : data::TableDef {
    Quorvel() : TableDef("quorvel", "Indexen digitaal archief") { }
    data::TextField indexkey = text("indexkey", 50, "Index");
    data::TextField indexcaption = text("indexcaption", 50, "Omschrijving");
    data::BoolField active = logical("active", "Actief");

    data::Tag code = tag("indexkey", {indexkey});
};

// One row per bookkeeping journal that somebody booked in; the row's lock tells that it is in use.
struct LoggingBoekingen : data::TableDef {
    LoggingBoekingen() : TableDef("logging_boekingen", "Boekingen per dagboek") { }
    data::TextField lb_dagboek = text("lb_dagboek", 10, "Dagboek");
    data::TextField lb_user = text("lb_user", 3, "Gebruiker");
    data::DateTimeField lb_datetime = dateTime("lb_datetime", "Tijdstip");

    data::Tag code = primaryTag("code", {lb_dagboek});
};

// History of deleted document lines.
struct DeleteHist : data::TableDef {
    DeleteHist() : TableDef("delete_hist", "Geschrapte lijnen") { }
    data::DateField dh_datum = date("dh_datum", "Datum");
    data::TextField dh_time = text("dh_time", 8, "Uur");
    data::TextField dh_user = text("dh_user", 3, "Gebruiker");
    data::TextField dh_form = text("dh_form", 50, "Scherm");
    data::TextField dh_key = text("dh_key", 20, "Document");
    data::TextField dh_groep = text("dh_groep", 3, "Groep");
    data::TextField dh_artikel = text("dh_artikel", 25, "Artikel");
    data::TextField dh_oms = text("dh_oms", 100, "Omschrijving");
    data::NumField dh_prijs = number("dh_prijs", 14, 4, "Prijs");
    data::NumField dh_kort = number("dh_kort", 6, 2, "Korting");
    data::NumField dh_aant = number("dh_aant", 12, 3, "Aantal");
    data::TextField dh_naam = text("dh_naam", 50, "Naam");
};

// One row per online check of a customer's VAT number.
struct LogControleBtwnummers : data::TableDef {
    LogControleBtwnummers() : TableDef("log_controle_btwnummers", "Log controle btw-nummers") { }
    data::TextField lcb_klant = text("lcb_klant", 6, "Klant");
    data::DateTimeField lcb_datum = dateTime("lcb_datum", "Datum");
    data::TextField lcb_user = text("lcb_user", 3, "Door");
    data::NumField lcb_status = integer("lcb_status", "Resultaat");
    data::TextField lcb_melding = memo("lcb_melding", "Melding");
};

extern const Register& register_;
extern const ArchiefLog& archief_log;
extern const Quorvel& quorvel;
extern const LoggingBoekingen& logging_boekingen;
extern const DeleteHist& delete_hist;
extern const LogControleBtwnummers& log_controle_btwnummers;

} // namespace orv::schema
