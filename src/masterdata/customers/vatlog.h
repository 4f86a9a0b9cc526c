// The log of the online VAT-number checks of the customer shown, exported to a spreadsheet in the user's
// temporary folder and opened.
#pragma once

namespace orv::masterdata::customers {

class CustomerForm;

// "Geen gegevens gevonden" when the customer has no logged check.
void exportVatLog(CustomerForm& form);

} // namespace orv::masterdata::customers
