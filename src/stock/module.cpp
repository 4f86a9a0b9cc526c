#include "stock/module.h"

#include "platform/ui/form.h"

namespace orv::stock {

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    (void)r;
}

} // namespace orv::stock
