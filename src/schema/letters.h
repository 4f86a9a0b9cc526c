// The standard letter texts (introductions, closing paragraphs) that edit boxes take over, and the letters
// that letter forms merge: their definitions, the fields of their data sources and the fixed texts.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

struct FBrief : data::TableDef {
    FBrief() : TableDef("f_brief", "Standaard brieven") { }
    data::TextField br_cod = text("br_cod", 6, "Code");
    data::TextField br_oms = text("br_oms", 50, "Omschrijving");
    data::TextField br_brief = memo("br_brief", "Brief");

    data::Tag brcod = tag("brcod", {br_cod});
};

// One letter that a letter form produces: its form and data source, its document, language and type, the
// event it answers, its follow-up and reminder letters, copies and e-mail profile.
struct Autodocs : data::TableDef {
    Autodocs() : TableDef("autodocs", "Briefdefinities") { }
    data::TextField ad_code = text("ad_code", 20, "Bestandscode");
    data::TextField ad_form = text("ad_form", 50, "Formulier");
    data::TextField ad_listnaam = text("ad_listnaam", 30, "Gegevensbron");
    data::NumField ad_listnr = number("ad_listnr", 4, 0, "Lijst");
    data::TextField ad_file = text("ad_file", 75, "Bestandsnaam");
    data::TextField ad_oms = memo("ad_oms", "Omschrijving");
    data::TextField ad_event = text("ad_event", 10, "Gebeurtenis");
    data::BoolField ad_eventauto = logical("ad_eventauto", "Automatisch uitvoeren");
    data::BoolField ad_log = logical("ad_log", "Loggen in dossier");
    data::TextField ad_taal = text("ad_taal", 1, "Taal");
    data::TextField ad_typedoc = text("ad_typedoc", 6, "Type document");
    data::TextField ad_typelijst = text("ad_typelijst", 6, "Lijstgegevens");
    data::TextField ad_volgdoc1 = text("ad_volgdoc1", 20, "Vervolgbrief 1");
    data::TextField ad_volgdoc2 = text("ad_volgdoc2", 20, "Vervolgbrief 2");
    data::TextField ad_volgdoc3 = text("ad_volgdoc3", 20, "Vervolgbrief 3");
    data::NumField ad_volgtype = number("ad_volgtype", 1, 0, "Vervolgbrieven");
    data::TextField ad_herinnerdoc = text("ad_herinnerdoc", 20, "Herinneringsbrief");
    data::NumField ad_herinnertermijn = number("ad_herinnertermijn", 3, 0, "Herinneringstermijn");
    data::NumField ad_copies = number("ad_copies", 2, 0, "Aantal copies");
    data::TextField ad_emailprofiel = text("ad_emailprofiel", 10, "Email profiel");
    data::TextField ad_sneltoets = text("ad_sneltoets", 1, "Sneltoets");

    data::Tag code = primaryTag("code", {ad_code});
    data::Tag form = tag("form", {ad_form, ad_listnaam});
};

// The e-mail profiles of letters: addressees, subject and body, which may hold expressions in brackets.
struct EmailProfielen : data::TableDef {
    EmailProfielen() : TableDef("email_profielen", "Email profielen") { }
    data::TextField ep_code = text("ep_code", 10, "Code");
    data::TextField ep_oms = text("ep_oms", 50, "Omschrijving");
    data::TextField ep_to = text("ep_to", 200, "Aan");
    data::TextField ep_cc = text("ep_cc", 200, "Cc");
    data::TextField ep_bcc = text("ep_bcc", 200, "Bcc");
    data::TextField ep_subject = text("ep_subject", 200, "Onderwerp");
    data::TextField ep_body = memo("ep_body", "Tekst");

    data::Tag code = primaryTag("code", {ep_code});
};

// The data sources of a letter form (export-definition lists), their fields, and the expression of each field.
struct Expdfh : data::TableDef {
    Expdfh() : TableDef("expdfh", "Gegevensbronnen") { }
    data::TextField edh_form = text("edh_form", 50, "Formulier");
    data::TextField edh_naam = text("edh_naam", 30, "Gegevensbron");
    data::TextField edh_code = text("edh_code", 6, "Lijstcode");

    data::Tag code = primaryTag("code", {edh_form, edh_naam});
    data::Tag lijst = tag("lijst", {edh_code});
};

struct Expdfd : data::TableDef {
    Expdfd() : TableDef("expdfd", "Velden van gegevensbronnen") { }
    data::TextField edd_code = text("edd_code", 6, "Lijstcode");
    data::TextField edd_veld = text("edd_veld", 30, "Veld");

    data::Tag code = tag("code", {edd_code});
};

struct Expvld : data::TableDef {
    Expvld() : TableDef("expvld", "Expressies van velden") { }
    data::TextField vl_form = text("vl_form", 50, "Formulier");
    data::TextField vl_veld = text("vl_veld", 30, "Veld");
    data::TextField vl_expr = memo("vl_expr", "Expressie");

    data::Tag code = primaryTag("code", {vl_form, vl_veld});
};

// Fixed texts of letters in four languages; a row named after a document type holds that type's title.
struct WordVertalingen : data::TableDef {
    WordVertalingen() : TableDef("word_vertalingen", "Vaste teksten brieven") { }
    data::TextField wv_naam = text("wv_naam", 30, "Naam");
    data::TextField wv_tekstnl = text("wv_tekstnl", 200, "Nederlands");
    data::TextField wv_tekstfr = text("wv_tekstfr", 200, "Frans");
    data::TextField wv_teksten = text("wv_teksten", 200, "Engels");
    data::TextField wv_tekstdt = text("wv_tekstdt", 200, "Duits");

    data::Tag naam = tag("naam", {wv_naam});
};

// The merge variables of one list of a form.
struct Autoexp : data::TableDef {
    Autoexp() : TableDef("autoexp", "Automation variabelen") { }
    data::TextField ae_form = text("ae_form", 50, "Formulier");
    data::NumField ae_listnr = number("ae_listnr", 4, 0, "Lijst");
    data::TextField ae_var = text("ae_var", 50, "Variabele");
    data::TextField ae_expr = text("ae_expr", 100, "Expressie");
    data::TextField ae_type = text("ae_type", 1, "Type");
    data::NumField ae_len = number("ae_len", 3, 0, "Lengte");
    data::NumField ae_dec = number("ae_dec", 1, 0, "Decimalen");

    data::Tag form = tag("form", {ae_form, ae_listnr});
};

extern const FBrief& f_brief;
extern const Autodocs& autodocs;
extern const EmailProfielen& email_profielen;
extern const Expdfh& expdfh;
extern const Expdfd& expdfd;
extern const Expvld& expvld;
extern const WordVertalingen& word_vertalingen;
extern const Autoexp& autoexp;

} // namespace orv::schema
