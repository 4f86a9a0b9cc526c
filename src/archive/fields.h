// The choices of the archive's screens, declared as fields so that their boxes bind to them, and the
// binding of a control to a form's own record of them.
#pragma once

#include "platform/data/record.h"
#include "platform/ui/control.h"

namespace orv::archive {

struct ArchiveFields : data::TableDef {
    ArchiveFields() : TableDef("_archief", "Digitaal archief") { }
    // The search forms.
    data::NumField sel_methode = number("sel_methode", 1, 0, "Zoekmethode");
    data::TextField sel_documenttype = text("sel_documenttype", 3, "Type document");
    data::TextField sel_relatietypevalue = text("sel_relatietypevalue", 11, "Relatie");
    data::TextField sel_relatieomschrijving = text("sel_relatieomschrijving", 50, "Naam");
    data::TextField sel_documentno = text("sel_documentno", 20, "Document No");
    data::TextField sel_dagboek = text("sel_dagboek", 10, "Dagboek");
    data::NumField sel_bedrag = number("sel_bedrag", 14, 2, "Bedrag");
    data::TextField sel_operator = text("sel_operator", 6, "Datum");
    data::DateField sel_datumvan = date("sel_datumvan", "Van");
    data::DateField sel_datumtot = date("sel_datumtot", "Tot");
    data::TextField sel_keysearchvalue = text("sel_keysearchvalue", 60, "Vrij zoeken");
    data::TextField sel_zoekterm1 = text("sel_zoekterm1", 60, "Zoekterm");
    data::BoolField sel_toonvoorbeeld = logical("sel_toonvoorbeeld", "Voorbeeld");
    data::TextField sel_firma = text("sel_firma", 30, "Maatschappij");
    // The free criteria of the older search form: index name, matching and value.
    data::TextField crit_name[7]
        = {text("kivcombo1", 50), text("kivcombo2", 50), text("kivcombo3", 50), text("kivcombo4", 50),
           text("kivcombo5", 50), text("kivcombo6", 50), text("kivcombo7", 50)};
    data::NumField crit_exact[7]
        = {number("cboexact1", 1, 0), number("cboexact2", 1, 0), number("cboexact3", 1, 0), number("cboexact4", 1, 0),
           number("cboexact5", 1, 0), number("cboexact6", 1, 0), number("cboexact7", 1, 0)};
    data::TextField crit_value[7]
        = {text("kivtextbox1", 60), text("kivtextbox2", 60), text("kivtextbox3", 60), text("kivtextbox4", 60),
           text("kivtextbox5", 60), text("kivtextbox6", 60), text("kivtextbox7", 60)};
    // The number lists.
    data::NumField sel_doctype = number("sel_doctype", 1, 0, "Soort");
    // The key-value dialog.
    data::TextField keyvalue = text("keyvalue", 100, "Waarde");
};
const ArchiveFields& archiveFields();

// A control's binding to a field of the record (of archiveFields()).
std::unique_ptr<ui::Binding> bindTo(data::Record& record, const ui::FieldRef& field);

} // namespace orv::archive
