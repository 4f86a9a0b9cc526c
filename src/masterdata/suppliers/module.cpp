/*
 * Puts a factory for the supplier form, its lookup and its two print forms in the form registry;
 * this must have run before names such as "serlev" and "prtlev", which SupplierForm refers to, can
 * be opened.
 */
#include "masterdata/suppliers/module.h"

#include "masterdata/suppliers/supplierform.h"
#include "masterdata/suppliers/supplierlookup.h"
#include "masterdata/suppliers/supplierprint.h"
#include "platform/ui/form.h"

namespace orv::masterdata::suppliers {

void registerSupplierForms()
{
    auto& registry = ui::FormRegistry::instance();
    registry.add(QStringLiteral("leveran"), [] { return std::make_unique<SupplierForm>(); });
    registry.add(QStringLiteral("serlev"), [] { return std::make_unique<SupplierLookup>(); });
    registry.add(QStringLiteral("prtlev"), [] { return std::make_unique<SupplierPrint>(); });
    registry.add(QStringLiteral("prtlev2"), [] { return std::make_unique<SupplierPrintOld>(); });
}

} // namespace orv::masterdata::suppliers
