// The standard letter texts (introductions, closing paragraphs) that edit boxes take over.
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

extern const FBrief& f_brief;

} // namespace orv::schema
