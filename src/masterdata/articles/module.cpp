/*
 * Registers the article forms and dialogs, each under a short name paired with a function that
 * builds it.
 */
#include "masterdata/articles/module.h"

#include "masterdata/articles/articledialogs.h"
#include "masterdata/articles/articlesform.h"
#include "masterdata/articles/compositioneditor.h"
#include "masterdata/articles/recompute.h"
#include "platform/ui/form.h"

namespace orv::masterdata {

void registerArticleForms()
{
    auto& forms = ui::FormRegistry::instance();
    // The registry gets a function, not a finished form, so registering constructs no window and
    // opens no data session. Each call of the function makes a new form that belongs to the
    // caller.
    forms.add(QStringLiteral("artikels"), [] { return std::make_unique<ArticlesForm>(); });
    forms.add(QStringLiteral("updprz"), [] { return std::make_unique<PriceRecomputeDialog>(); });
    forms.add(QStringLiteral("updart"), [] { return std::make_unique<BulkUpdateDialog>(); });
    forms.add(QStringLiteral("artkeur"), [] { return std::make_unique<ApprovalForm>(); });
    forms.add(QStringLiteral("artdetl"), [] { return std::make_unique<CompositionEditor>(); });
    forms.add(QStringLiteral("link2art"), [] { return std::make_unique<CompositionToArticle>(); });
}

} // namespace orv::masterdata
