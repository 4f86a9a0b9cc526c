#include "masterdata/customers/module.h"

#include "masterdata/customers/customerform.h"
#include "masterdata/customers/interests.h"
#include "platform/ui/form.h"

namespace orv::masterdata::customers {

void registerCustomerForms()
{
    auto& registry = ui::FormRegistry::instance();
    // The customer form; at most one is open.
    registry.add(QStringLiteral("klanten"), [] { return std::make_unique<CustomerForm>(); });
    // The interest picker of customers and contacts.
    registry.add(QStringLiteral("kivintresses"), [] { return std::make_unique<InterestPicker>(); });
}

} // namespace orv::masterdata::customers
