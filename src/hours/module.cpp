#include "hours/module.h"

#include "hours/officeforms.h"
#include "hours/personnelform.h"
#include "hours/printforms.h"
#include "hours/terminalforms.h"
#include "platform/ui/form.h"

namespace orv::hours {

void registerForms()
{
    auto& registry = ui::FormRegistry::instance();
    registry.add(QStringLiteral("personeel"), [] { return std::make_unique<PersonnelForm>(); });
    registry.add(QStringLiteral("batch"), [] { return std::make_unique<CommunicationWindow>(); });
    registry.add(QStringLiteral("regpj"), [] { return std::make_unique<RegistrationScreen>(); });
    registry.add(QStringLiteral("pjregmd"), [] { return std::make_unique<ModuleChooser>(); });
    registry.add(QStringLiteral("rgcon"), [] { return std::make_unique<ConsultationForm>(); });
    registry.add(QStringLiteral("cumulrg"), [] { return std::make_unique<CumulationForm>(); });
    registry.add(QStringLiteral("verbruik"), [] { return std::make_unique<MaterialForm>(); });
    registry.add(QStringLiteral("verbrart"), [] { return std::make_unique<MaterialLineDialog>(); });
    registry.add(QStringLiteral("prturen"), [] { return std::make_unique<HoursPrint>(); });
    registry.add(QStringLiteral("prtkuren"), [] { return std::make_unique<ProductivityPrint>(); });
    registry.add(QStringLiteral("prtpj"), [] { return std::make_unique<ProjectPrint>(); });
}

} // namespace orv::hours
