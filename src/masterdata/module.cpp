#include "masterdata/module.h"

#include "masterdata/suppliers/module.h"

namespace orv::masterdata {

void registerForms()
{
    suppliers::registerSupplierForms();
}

} // namespace orv::masterdata
