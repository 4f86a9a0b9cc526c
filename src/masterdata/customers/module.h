// The customer screens, by the names the menu, the key inputs and the other subjects open them with.
#pragma once

namespace orv::masterdata::customers {

void registerCustomerForms();

} // namespace orv::masterdata::customers
