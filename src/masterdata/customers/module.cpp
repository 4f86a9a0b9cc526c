#include "masterdata/customers/module.h"

#include "masterdata/customers/customerform.h"
#include "masterdata/customers/customerlookup.h"
#include "masterdata/customers/customerprint.h"
#include "masterdata/customers/emailexport.h"
#include "masterdata/customers/interests.h"
#include "masterdata/customers/interestupdate.h"
#include "masterdata/customers/logprint.h"
#include "masterdata/customers/olderform.h"
#include "masterdata/customers/phonesearch.h"
#include "masterdata/customers/renumber.h"
#include "platform/ui/form.h"

namespace orv::masterdata::customers {

void registerCustomerForms()
{
    auto& registry = ui::FormRegistry::instance();
    // The customer form; at most one is open.
    registry.add(QStringLiteral("klanten"), [] { return std::make_unique<CustomerForm>(); });
    // The same form under its class's name, with the class's defaults and action menu.
    registry.add(QStringLiteral("kivklanten"), [] { return CustomerForm::classForm(); });
    // The interest picker of customers and contacts.
    registry.add(QStringLiteral("kivintresses"), [] { return std::make_unique<InterestPicker>(); });
    // Documents follow customers that got new numbers.
    registry.add(QStringLiteral("updklt"), [] { return std::make_unique<RenumberForm>(); });
    // The interests of every customer at once, and the customers of one interest in two lists.
    registry.add(QStringLiteral("kivintressesupd"), [] { return std::make_unique<InterestSwitchForm>(); });
    registry.add(QStringLiteral("kivintressesupdate"), [] { return std::make_unique<InterestListsForm>(); });
    // The print of a customer's log.
    registry.add(QStringLiteral("kivklantlog_print"), [] { return std::make_unique<CustomerLogPrint>(); });
    // The customer search, which every customer key field opens.
    registry.add(QStringLiteral("serklt"), [] { return std::make_unique<CustomerLookup>(); });
    // The customer print: list, labels.
    registry.add(QStringLiteral("prtklt2"), [] { return std::make_unique<CustomerPrint>(); });
    // The e-mail address file and the search by phone number or contact name.
    registry.add(QStringLiteral("kivexpemail"), [] { return std::make_unique<EmailExport>(); });
    registry.add(QStringLiteral("kivsearchtel"), [] { return std::make_unique<PhoneSearch>(); });
    // The older customer form with its modem dialling, and the older customer lookup.
    registry.add(QStringLiteral("kivklant"), [] { return std::make_unique<OlderCustomerForm>(); });
    registry.add(QStringLiteral("kivzoekklant"), [] { return std::make_unique<OlderCustomerLookup>(); });
}

} // namespace orv::masterdata::customers
