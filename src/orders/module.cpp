#include "orders/module.h"

#include "orders/orderform.h"
#include "platform/ui/form.h"

namespace orv::orders {

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("order"), [] { return std::make_unique<OrderForm>(); });
}

} // namespace orv::orders
