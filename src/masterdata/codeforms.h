// The declarations of the one-table code forms, and the small parts they share.
#pragma once

#include "masterdata/codeform.h"

namespace orv::session {
class CodeList;
}

namespace orv::masterdata {

// The forms with a typed key (article groups, materials, customer types, postal codes, empties,
// transporters, clauses, sectors, routings, article and product types).
std::vector<CodeForm::Def> typedCodeForms();
// The forms of the basic parameters with a key drawn from a counter (languages, titles, delivery terms,
// customer types, units, supplier types, payment terms, agents, countries); the currencies have a form of
// their own.
std::vector<CodeForm::Def> drawnCodeForms();

// A number box that takes values from `low` to `high`.
ui::ControlSpec spin(ui::FieldRef field, int low, int high);
// The items of a code list for a drop-down list (texts trimmed).
std::vector<ui::ComboBox::Item> itemsOf(const session::CodeList& list);

} // namespace orv::masterdata
