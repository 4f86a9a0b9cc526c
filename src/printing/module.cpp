/*
 * Ties six form names to functions that each build a new form when called, and puts them in the
 * registry that FormRegistry::instance() returns.
 */
#include "printing/module.h"

#include "printing/docflow_forms.h"
#include "printing/docsettings.h"
#include "printing/editrap.h"
#include "printing/emailsettings.h"
#include "printing/prsetup.h"

namespace orv::printing {

void registerForms()
{
    // The lambdas capture nothing and registering builds no form, so this can run before there is
    // a customer, printer or dossier.
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("prsetup"), [] { return std::make_unique<PrinterSetupDialog>(); });
    r.add(QStringLiteral("kivprtdef"), [] { return std::make_unique<PaperKindEditor>(); });
    r.add(QStringLiteral("kivprinterdocsetup"), [] { return std::make_unique<FlowEditor>(); });
    r.add(QStringLiteral("instemail"), [] { return std::make_unique<EmailSettingsForm>(); });
    r.add(QStringLiteral("editrap"), [] { return std::make_unique<LayoutEditor>(); });
    r.add(QStringLiteral("instdoc2"), [] { return std::make_unique<DocumentSettingsForm>(); });
}

} // namespace orv::printing
