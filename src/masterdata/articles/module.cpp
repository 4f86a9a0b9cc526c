#include "masterdata/articles/module.h"

#include "masterdata/articles/articlesform.h"
#include "masterdata/articles/recompute.h"
#include "platform/ui/form.h"

namespace orv::masterdata {

void registerArticleForms()
{
    auto& forms = ui::FormRegistry::instance();
    forms.add(QStringLiteral("artikels"), [] { return std::make_unique<ArticlesForm>(); });
    forms.add(QStringLiteral("updprz"), [] { return std::make_unique<PriceRecomputeDialog>(); });
}

} // namespace orv::masterdata
