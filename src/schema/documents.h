// Documents being entered: the note a workstation keeps, under its record lock, from the moment it draws a new
// document's number until the document is saved or undone. A note whose lock is free was left by a
// workstation that died while entering; the next start undoes what it entered and gives its number back.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

struct Docentry : data::TableDef {
    Docentry() : TableDef("docentry", "Documenten in aanmaak") { }
    data::TextField de_table = text("de_table", 12, "Tabel");
    data::TextField de_kind = text("de_kind", 2, "Soort");
    data::TextField de_number = text("de_number", 10, "Nummer");
    data::TextField de_series = text("de_series", 3, "Reeks");
    data::TextField de_customer = text("de_customer", 10, "Klant");
    data::TextField de_station = text("de_station", 40, "Werkpost");
    data::DateTimeField de_started = dateTime("de_started", "Begonnen");

    data::Tag Document = tag("document", {de_table, de_kind, de_number});
};

extern const Docentry& docentry;

} // namespace orv::schema
