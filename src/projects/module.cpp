#include "projects/module.h"

#include "platform/ui/form.h"
#include "projects/deliveryform.h"
#include "projects/extraworkform.h"
#include "projects/requestforms.h"

namespace orv::projects {

void registerForms()
{
    auto& registry = ui::FormRegistry::instance();
    // Price requests: made from the project's lines, edited per line, printed per supplier.
    registry.add(QStringLiteral("prijsav"), [] { return std::make_unique<RequestCreation>(); });
    registry.add(QStringLiteral("prijsupd"), [] { return std::make_unique<RequestEditor>(); });
    registry.add(QStringLiteral("prtpav"), [] { return std::make_unique<RequestPrint>(); });
    // A line of extra or reduced work and its selling price.
    registry.add(QStringLiteral("vstmw"), [] { return std::make_unique<ExtraWorkForm>(); });
    // Project lines delivered on delivery notes.
    registry.add(QStringLiteral("leverpj"), [] { return std::make_unique<ProjectDeliveryForm>(); });
}

} // namespace orv::projects
