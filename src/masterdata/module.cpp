#include "masterdata/module.h"

#include "masterdata/articles/module.h"
#include "masterdata/suppliers/module.h"

namespace orv::masterdata {

void registerForms()
{
    registerArticleForms();
    suppliers::registerSupplierForms();
}

} // namespace orv::masterdata
