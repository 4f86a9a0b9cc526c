// Combo boxes over the session's code lists and the VAT codes, and the services the text boxes ask of
// the session (VAT rates, price and quantity decimals).
//
//     {"Taal", codeList(klpx.kl_taal, session::lists().talen)},
//     {"BTW", vatCombo(f_dfpx.df_btw)},
#pragma once

#include "platform/ui/layout.h"

namespace orv::session {
class CodeList;
}

namespace orv::framework {

// A combo that shows the list's texts and stores its codes; the list is read when the box is made.
ui::ControlSpec codeList(ui::FieldRef field, const session::CodeList& list);
// The VAT codes of table btwcodes marked selectable: the Dutch text shown, ordered by it, the code stored.
ui::ControlSpec vatCombo(ui::FieldRef field);
// The rows of a code list as items.
std::vector<ui::RowSource::Item> itemsOf(const session::CodeList& list);

// Lets the text boxes read the VAT code list, the price decimals (ms_prtdec) and the quantity
// decimals (decimalen_aantal) of the session. Run once at start-up.
void installControlServices();

} // namespace orv::framework
