#include "masterdata/suppliers/module.h"

#include "masterdata/suppliers/supplierform.h"
#include "platform/ui/form.h"

namespace orv::masterdata::suppliers {

void registerSupplierForms()
{
    auto& registry = ui::FormRegistry::instance();
    registry.add(QStringLiteral("leveran"), [] { return std::make_unique<SupplierForm>(); });
}

} // namespace orv::masterdata::suppliers
