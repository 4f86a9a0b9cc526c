#include "purchasing/module.h"

#include "platform/ui/form.h"
#include "purchasing/orderform.h"

namespace orv::purchasing {

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("bestel"), [] { return std::make_unique<OrderForm>(); });
}

} // namespace orv::purchasing
