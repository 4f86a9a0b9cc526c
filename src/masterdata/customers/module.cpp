#include "masterdata/customers/module.h"

#include "masterdata/customers/customerform.h"
#include "masterdata/customers/interests.h"
#include "masterdata/customers/renumber.h"
#include "platform/ui/form.h"

namespace orv::masterdata::customers {

void registerCustomerForms()
{
    auto& registry = ui::FormRegistry::instance();
    // The customer form; at most one is open.
    registry.add(QStringLiteral("klanten"), [] { return std::make_unique<CustomerForm>(); });
    // The interest picker of customers and contacts.
    registry.add(QStringLiteral("kivintresses"), [] { return std::make_unique<InterestPicker>(); });
    // Documents follow customers that got new numbers.
    registry.add(QStringLiteral("updklt"), [] { return std::make_unique<RenumberForm>(); });
}

} // namespace orv::masterdata::customers
