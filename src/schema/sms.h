// SMS messages: the standard texts a message may start from, and one row per message sent through the
// gateway, whose status the gateway's answers fill in later.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

struct SmsMessage : data::TableDef {
    SmsMessage() : TableDef("sms_message", "Sms standaardteksten") { }
    data::TextField code = text("code", 8, "Code");
    data::TextField sms_omschrijving = text("sms_omschrijving", 40, "Omschrijving");
    data::TextField sms_message = memo("sms_message", "Bericht");

    data::Tag tagCode = primaryTag("code", {upper(code)});
};

struct SmsOut : data::TableDef {
    SmsOut() : TableDef("sms_out", "Verzonden sms-berichten") { }
    data::TextField smsExternalId = text("smsexternalid", 8, "Identificatie");
    data::TextField Content = memo("content", "Bericht");
    data::TextField Recipient = text("recipient", 25, "Bestemmeling");
    data::TextField sender = text("sender", 20, "Verzender");
    data::TextField clientname = text("clientname", 30, "Klant");
    data::TextField clientgsm = text("clientgsm", 25, "GSM");
    data::TextField sms_message_code = text("sms_message_code", 8, "Standaardtekst");
    data::TextField sms_message_title = text("sms_message_title", 40, "Omschrijving standaardtekst");
    data::TextField status = text("status", 60, "Status");
    data::TextField scstamp = text("scstamp", 30, "Tijdstip centrale");
    data::TextField stamp = text("stamp", 30, "Tijdstip");

    data::Tag code = tag("code", {smsExternalId});
};

extern const SmsMessage& sms_message;
extern const SmsOut& sms_out;

} // namespace orv::schema
