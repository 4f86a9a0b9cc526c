// Data exchange: the stored import and export definitions of the tables.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// The import and export definitions. Per table and definition name one export header ("ET") with its field
// rows ("EF", in output order) and one import header ("IT") with its field rows ("IF", one per target field).
struct Expimp : data::TableDef {
    Expimp() : TableDef("expimp", "Import/export definities") { }
    data::TextField ei_definitie = text("ei_definitie", 20, "Definitie");
    data::TextField ei_type = text("ei_type", 2, "Soort rij");
    data::TextField ei_table = text("ei_table", 30, "Tabel");
    data::TextField ei_field = text("ei_field", 30, "Veld");
    data::BoolField ei_select = logical("ei_select", "In gebruik");
    data::TextField ei_tablename = text("ei_tablename", 60, "Bestandsomschrijving");
    data::NumField ei_filetype = number("ei_filetype", 1, 0, "Type");
    data::TextField ei_filename = text("ei_filename", 254, "Bestand");
    data::TextField ei_seperator = text("ei_seperator", 1, "Seperator");
    data::BoolField ei_sttrf = logical("ei_sttrf", "Standaard voorstellen");
    data::TextField ei_filter = text("ei_filter", 254, "Exportfilter");
    data::TextField ei_filterform = text("ei_filterform", 60, "Filterform");
    data::TextField ei_upd = text("ei_upd", 254, "Na export");
    data::BoolField ei_append = logical("ei_append", "Toevoegen op exportbestand");
    data::BoolField ei_kolomhoofden = logical("ei_kolomhoofden", "Kolomhoofden exporteren");
    data::TextField ei_xmldifinitieheader = memo("ei_xmldifinitieheader", "XML header");
    data::TextField ei_xmldifinitiedetail = memo("ei_xmldifinitiedetail", "XML detail");
    data::BoolField ei_delete = logical("ei_delete", "Doelbestand leeg zetten");
    data::TextField ei_maincode = text("ei_maincode", 100, "Sleutelveld");
    data::TextField ei_mainindex = text("ei_mainindex", 30, "Index van de sleutel");
    data::TextField ei_bstcode = text("ei_bstcode", 3, "Teller");
    data::TextField ei_comment = text("ei_comment", 200, "Omschrijving");
    data::TextField ei_expr = text("ei_expr", 200, "Expressie");
    data::NumField ei_from = number("ei_from", 3, 0, "Van positie");
    data::NumField ei_to = number("ei_to", 3, 0, "Tot positie");
    data::TextField ei_fieldtype = text("ei_fieldtype", 1, "Veldtype");
    data::NumField ei_fieldlen = number("ei_fieldlen", 3, 0, "Lengte");
    data::NumField ei_fielddec = number("ei_fielddec", 1, 0, "Decimalen");
    data::TextField ei_veldnaam = text("ei_veldnaam", 30, "Bronkolom");

    data::Tag Code = tag("code", {ei_definitie, ei_type, ei_table, ei_field});
};

extern const Expimp& expimp;

} // namespace orv::schema
