#include "masterdata/module.h"

#include "masterdata/articles/module.h"

namespace orv::masterdata {

void registerForms()
{
    registerArticleForms();
}

} // namespace orv::masterdata
