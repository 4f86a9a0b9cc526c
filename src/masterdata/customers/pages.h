// The makers of the customer pages, one per page file (see page.h for how a page joins the form).
#pragma once

#include "masterdata/customers/page.h"

namespace orv::masterdata::customers {

std::unique_ptr<CustomerPage> makeGeneralPage(CustomerForm& form); // "Gegevens"
std::unique_ptr<CustomerPage> makeCommercialPage(CustomerForm& form); // "Data"
std::unique_ptr<CustomerPage> makeInvoicingPage(CustomerForm& form); // "Fakturatie"
std::unique_ptr<CustomerPage> makeInfoPage(CustomerForm& form); // "Info"
std::unique_ptr<CustomerPage> makeDeliveryPage(CustomerForm& form); // "Levering"
std::unique_ptr<CustomerPage> makeContactsPage(CustomerForm& form); // "Kontakt"
std::unique_ptr<CustomerPage> makeNotePage(CustomerForm& form); // "Nota"
std::unique_ptr<CustomerPage> makeCreditPage(CustomerForm& form); // "Kredieten"
std::unique_ptr<CustomerPage> makeDossierPage(CustomerForm& form); // "Dossier opties"
std::unique_ptr<CustomerPage> makeEmptyPage(CustomerForm& form); // "Dossier opties2", "Dossier opties 3"
std::unique_ptr<CustomerPage> makeTurnoverPage(CustomerForm& form); // "Ledvora"

} // namespace orv::masterdata::customers
