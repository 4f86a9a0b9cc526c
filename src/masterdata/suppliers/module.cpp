#include "masterdata/suppliers/module.h"

#include "masterdata/suppliers/supplierform.h"
#include "masterdata/suppliers/supplierlookup.h"
#include "platform/ui/form.h"

namespace orv::masterdata::suppliers {

void registerSupplierForms()
{
    auto& registry = ui::FormRegistry::instance();
    registry.add(QStringLiteral("leveran"), [] { return std::make_unique<SupplierForm>(); });
    registry.add(QStringLiteral("serlev"), [] { return std::make_unique<SupplierLookup>(); });
}

} // namespace orv::masterdata::suppliers
