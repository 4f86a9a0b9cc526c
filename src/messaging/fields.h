// The choices typed on the messaging screens, declared as fields so that their boxes bind to them.
#pragma once

#include "platform/data/record.h"
#include "platform/ui/control.h"

namespace orv::messaging {

struct MessagingFields : data::TableDef {
    MessagingFields() : TableDef("_berichten", "Berichten") { }
    // The send dialog.
    data::TextField aan = text("aan", 20, "Aan");
    data::TextField onderwerp = text("onderwerp", 40, "Onderwerp");
    data::TextField bericht = text("bericht", 250, "Bericht");
    data::DateField levdat = date("levdat", "Datum");
    data::TextField levuur = text("levuur", 5, "om");
    data::NumField maanden = number("maanden", 2, 0, "Herhalen iedere");
    data::NumField dagen = number("dagen", 2, 0, "maand   en");
};
const MessagingFields& messagingFields();

// A control bound to a form's own record of these fields.
std::unique_ptr<ui::Binding> bindTo(data::Record& record, const ui::FieldRef& field);

} // namespace orv::messaging
