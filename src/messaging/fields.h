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
    // The SMS form.
    data::TextField sel_klantnaam = text("sel_klantnaam", 30, "Naam");
    data::TextField sel_gsm = text("sel_gsm", 25, "GSM");
    data::TextField sms_titel = text("sms_titel", 40, "Omschrijving");
    data::TextField sms_tekst = memo("sms_tekst", "Bericht");
    data::TextField sel_verzender = text("sel_verzender", 20, "Verzender");
    data::BoolField sel_versturen_nummerplaat = logical("sel_versturen_nummerplaat", "Versturen nummerplaat");
};
const MessagingFields& messagingFields();

// A control bound to a form's own record of these fields.
std::unique_ptr<ui::Binding> bindTo(data::Record& record, const ui::FieldRef& field);

} // namespace orv::messaging
