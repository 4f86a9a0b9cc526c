// What the order dialogs and prints ask of the clerk, as fields: the boxes take their width, type and mask
// from here and keep their values in the form's own record.
#pragma once

#include "platform/data/dictionary.h"
#include "platform/data/record.h"
#include "platform/ui/control.h"

#include <memory>

namespace orv::orders {

struct OrderChoices : data::TableDef {
    OrderChoices() : TableDef("_orderkeuzes", "Keuzes orders") { }
    // The call-off.
    data::NumField afroepen = number("afroepen", 8, 0, "Aantal af te roepen");
    // The confirmations.
    data::BoolField nafdruk = logical("nafdruk", "Enkel de niet afgedrukte orders");
    // The labels.
    data::TextField ordernr = text("ordernr", 8, "Ordernr");
    data::NumField vannr = number("vannr", 5, 0, "Van nr");
    data::NumField totnr = number("totnr", 5, 0, "Tot nr");
    data::TextField vrije_tekst = text("vrije_tekst", 40, "Vrije tekst");
    data::TextField code = text("code", 1, "Code");
    data::TextField productnr = text("productnr", 14, "Product");
    data::TextField editienr = text("editienr", 2, "Editie");
    data::TextField jaartal = text("jaartal", 2, "Jaar");
    data::TextField weeknr = text("weeknr", 2, "Week");
    data::TextField serienr = text("serienr", 5, "Serienummer");
};
const OrderChoices& orderChoices();

// A binding of a control to a field of the choices record.
std::unique_ptr<ui::Binding> bindChoice(data::Record& choices, const ui::FieldRef& field);

} // namespace orv::orders
