// The values typed on the counter and warehouse screens that belong to no table, declared as fields so that
// their boxes bind to them; and the lists those screens share.
#pragma once

#include "platform/data/record.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"

#include <functional>

namespace orv::stock {

struct ScreenFields : data::TableDef {
    ScreenFields() : TableDef("_toonbank", "Toonbank en magazijn") { }
    // A period and a register.
    data::DateField vandat = date("vandat", "Van datum");
    data::DateField totdat = date("totdat", "Tot datum");
    data::BoolField kassa = logical("kassa", "Enkel van deze kassa.");
    // An article by group and code.
    data::TextField groep = text("groep", 3, "Groep");
    data::TextField artikel = text("artikel", 25, "Artikel");
    data::TextField klant = text("klant", 6, "Code Klant");
    // The withdrawal terminal.
    data::DateField datum = date("datum", "Datum");
    data::TextField persoon = text("persoon", 10, "Persoon");
    data::NumField voorraad = number("voorraad", 8, 0, "in voorraad");
    data::NumField aantal = number("aantal", 7, 0, "# uit voorraad");
    data::TextField order = text("order", 8, "Order");
    data::TextField commentaar = text("commentaar", 100, "Commentaar");
    // The stock correction: the three counters now and new.
    data::NumField vor = number("vor", 12, 3, "Voorraad");
    data::NumField ibo = number("ibo", 12, 3, "Klantenbestelling");
    data::NumField ilb = number("ilb", 12, 3, "Lev. bestelling");
    data::NumField nvor = number("nvor", 12, 3, "Voorraad");
    data::NumField nibo = number("nibo", 12, 3, "Klantenbestelling");
    data::NumField nilb = number("nilb", 12, 3, "Lev. bestelling");
    // The bulk update of special prices.
    data::NumField verhbed = number("verhbed", 5, 0, "Verkoopprijs verhogen/verlagen met bedrag");
    data::NumField verhper = number("verhper", 4, 0, "percent");
    data::BoolField creatie = logical("creatie", "Automatiche creatie klantprijs");
    // The inventory: the line dialog and the print.
    data::TextField oms = text("oms", 42, "Omschrijving");
    data::NumField invaant = number("invaant", 10, 2, "Aantal");
    data::NumField invakp = number("invakp", 11, 2, "Aankoopprijs");
    data::TextField merk = text("merk", 20, "Merk");
    data::TextField inventaris = text("inventaris", 10, "Inventaris");
    data::NumField volgorde = number("volgorde", 1, 0, "Volgorde");
    data::DateField invdat = date("invdat", "Afdrukdatum");
};
const ScreenFields& screenFields();

// A control bound to a form's own record of these fields.
std::unique_ptr<ui::Binding> bindTo(data::Record& record, const ui::FieldRef& field);

// The article groups by name in upper case, storing the code.
ui::RowSource groupList();
// A box of a dialog: it takes input in every state of the form.
ui::ControlSpec always(ui::ControlSpec spec);
// A control at least that many characters wide.
std::function<void(ui::Control&)> wide(int chars);

} // namespace orv::stock
