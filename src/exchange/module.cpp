#include "exchange/module.h"

#include "exchange/editor.h"
#include "exchange/pricefileform.h"
#include "exchange/runners.h"
#include "exchange/sisterfirms.h"
#include "platform/ui/form.h"

namespace orv::exchange {

void registerForms()
{
    registerRoutines();
    auto& r = ui::FormRegistry::instance();
    // The definitions of a table, from the action menu of every data-entry form.
    r.add(QStringLiteral("importexport"), [] { return std::make_unique<ImportExportEditor>(); });
    r.add(QStringLiteral("kivimport"), [] { return std::make_unique<ImportRunner>(); });
    r.add(QStringLiteral("kivexport"), [] { return std::make_unique<ExportRunner>(); });
    r.add(QStringLiteral("leesdisk"), [] { return std::make_unique<PriceFileForm>(); });
}

} // namespace orv::exchange
