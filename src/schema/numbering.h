// Document and key numbering: one master row per series with the last number handed out, and rows of
// returned numbers that are handed out again first.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// Master rows and rows of returned numbers share this one table, so a reader has to look at
// nr_master before taking a row for the series itself.
struct Nrpx : data::TableDef {
    Nrpx() : TableDef("nrpx", "Nummering")
    {
        // Marks the ten columns of the other languages as optional. The list holds addresses so
        // that setOptional() gets the members and not copies; a language added below has to be
        // added here too.
        for (auto* f :
             {&nr_emailsubject_fr, &nr_emailsubject_en, &nr_emailsubject_de, &nr_emailsubject_sp, &nr_emailsubject_it,
              &nr_emailbody_fr, &nr_emailbody_en, &nr_emailbody_de, &nr_emailbody_sp, &nr_emailbody_it})
            setOptional(*f);
    }
    data::TextField nr_cod = text("nr_cod", 3, "Reeks");
    data::BoolField nr_master = logical("nr_master", "Hoofdrij");
    // Ten digits go up to 9999999999, beyond the 2147483647 of a 32-bit integer, so code that
    // counts on needs a wider type.
    data::NumField nr_laatste = number("nr_laatste", 10, 0, "Laast gebruikte nummer");
    data::TextField nr_tekst = memo("nr_tekst", "Vaste tekst");
    data::BoolField nr_emailheader = logical("nr_emailheader", "E-mail met briefhoofd");
    data::TextField nr_emailsubject = text("nr_emailsubject", 200, "Onderwerp e-mail");
    data::TextField nr_emailbody = memo("nr_emailbody", "Tekst e-mail");
    data::BoolField nr_emaildlg = logical("nr_emaildlg", "E-mail dialoog tonen");
    data::BoolField nr_quorvel_output = logical("nr_quorvel_output", "Digitaal archief");
    data::TextField nr_emailsubject_fr = text("nr_emailsubject_fr", 200);
    data::TextField nr_emailsubject_en = text("nr_emailsubject_en", 200);
    data::TextField nr_emailsubject_de = text("nr_emailsubject_de", 200);
    data::TextField nr_emailsubject_sp = text("nr_emailsubject_sp", 200);
    data::TextField nr_emailsubject_it = text("nr_emailsubject_it", 200);
    data::TextField nr_emailbody_fr = memo("nr_emailbody_fr");
    data::TextField nr_emailbody_en = memo("nr_emailbody_en");
    data::TextField nr_emailbody_de = memo("nr_emailbody_de");
    data::TextField nr_emailbody_sp = memo("nr_emailbody_sp");
    data::TextField nr_emailbody_it = memo("nr_emailbody_it");

    // A series code occurs on several rows once numbers are returned, so a hit on this key is not
    // necessarily the master row.
    data::Tag NrCod = tag("nrcod", {upper(nr_cod)});
};

extern const Nrpx& nrpx;

} // namespace orv::schema
