// Translations of captions and document texts, and the languages in use.
#pragma once

#include "platform/data/dictionary.h"

namespace orv::schema {

// The layout that the three translation tables share: one row per language and key.
struct TranslationTable : data::TableDef {
    TranslationTable(const char* name, const char* caption) : TableDef(name, caption) { }
    data::TextField vt_taal = text("vt_taal", 1, "Taal");
    data::TextField vt_code = text("vt_code", 200, "Sleutel");
    data::TextField vt_oms = text("vt_oms", 254, "Vertaling");
    data::TextField vt_default = text("vt_default", 254, "Standaardtekst");

    data::Tag code = primaryTag("code", {vt_taal, vt_code});
};

// The standard translations, delivered with the program.
struct Vertaal : TranslationTable {
    Vertaal() : TranslationTable("vertaal", "Vertalingen") { }
};

// The user's own translations; a row hides the standard row of the same language and key.
struct Vertaalu : TranslationTable {
    Vertaalu() : TranslationTable("vertaalu", "Vertalingen gebruiker") { }
};

// Keys that had no text while translations were being created, with their default text.
struct Vertaalx : TranslationTable {
    Vertaalx() : TranslationTable("vertaalx", "Ontbrekende vertalingen") { }
};

struct Taal : data::TableDef {
    Taal() : TableDef("taal", "Talen") { }
    data::TextField tl_cod = text("tl_cod", 6, "Code");
    data::TextField tl_oms = text("tl_oms", 30, "Taal");
    data::TextField tl_taal = text("tl_taal", 1, "Code taal");

    data::Tag code = primaryTag("code", {tl_cod});
};

extern const Vertaal& vertaal;
extern const Vertaalu& vertaalu;
extern const Vertaalx& vertaalx;
extern const Taal& taal;

} // namespace orv::schema
