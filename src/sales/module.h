// The sales screens in the form registry.
#pragma once

#include <QString>

namespace orv::sales {

void registerForms();

// The kind of document ("F" invoices, "K" credit notes) of the invoice form opened last; the invoice
// print selects its documents by it. It keeps its value after the form closed.
QString& lastInvoiceKind();

} // namespace orv::sales
