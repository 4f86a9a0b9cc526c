// Key boxes on codes of other tables, as the code forms use them: an account, a VAT code, a postal code.
//
//     {"Reknr buitenlandse btw", Row{codeKey(ldpx.ld_imp, rkpx, rkpx.code, "serimp").upper(),
//                                    codeName(ldpx.ld_imp, rkpx, rkpx.code, rkpx.rk_oms)}},
//     {"Postnr", postcode(agpx.ag_pnr, agpx.ag_wpl)},
#pragma once

#include "platform/ui/layout.h"

namespace orv::masterdata {

// A key into a table: an empty value passes when blank is allowed; any other value must be a key of the
// tag, else "Ongeldige invoer !" (and with the setting ms_browse the lookup opens). F2 opens the lookup
// with the typed text and takes the key chosen.
ui::ControlSpec codeKey(ui::FieldRef field, const data::TableDef& table, const data::Tag& tag, const QString& lookup,
                        bool allowBlank = true);

// The code part of an article key whose group stands in another field: group and code must be an article
// (an empty code passes). F2 opens the article lookup in the group; the group of the article chosen is
// written back into the group field.
ui::ControlSpec articleKey(ui::FieldRef group, ui::FieldRef code);

// A read-only box beside a key that shows a field of the row the key finds (empty when none is found).
ui::ControlSpec codeName(ui::FieldRef key, const data::TableDef& table, const data::Tag& tag,
                         const data::TextField& shown);

// The Data button beside a key box: with an empty key it opens the data form to make a new record and
// takes the key handed back as if typed; with a key that is not found it says so; with a found key it opens
// the data form on that record.
ui::layout::Node dataButton(const QString& keyControl, const data::TableDef& table, const data::Tag& tag,
                            const QString& dataForm);

// The postal-code control: a postal code that must be in the postal-code table (or empty), and the town,
// which takes the code's town when the code changes and is free to type; its Data button opens the postal
// codes.
ui::layout::Node postcode(ui::FieldRef code, ui::FieldRef town);

// The value of a tag's key that is found in a table, exactly; false for an empty key.
bool keyExists(const data::TableDef& table, const data::Tag& tag, const QString& key);

} // namespace orv::masterdata
