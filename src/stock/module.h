// The counter and warehouse screens in the form registry: the cash register with its prints and invoicing,
// the bulk update of special prices, the withdrawal terminal and its stock users, the manual stock
// correction and the inventories.
#pragma once

namespace orv::stock {

void registerForms();

} // namespace orv::stock
