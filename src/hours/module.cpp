/*
 * Ties the names under which the personnel and hours forms are opened to functions that create
 * them, and adds one routine that stored commands can call. A form is constructed when its
 * function runs, not at registration.
 */
#include "hours/module.h"

#include "hours/officeforms.h"
#include "hours/personnelform.h"
#include "hours/printforms.h"
#include "hours/terminalforms.h"
#include "platform/ui/form.h"
#include "routines/documents.h"
#include "routines/registry.h"

namespace orv::hours {

void registerForms()
{
    auto& registry = ui::FormRegistry::instance();
    // The names are plain strings that must match the ones used when opening.
    registry.add(QStringLiteral("personeel"), [] { return std::make_unique<PersonnelForm>(); });
    registry.add(QStringLiteral("batch"), [] { return std::make_unique<CommunicationWindow>(); });
    registry.add(QStringLiteral("regpj"), [] { return std::make_unique<RegistrationScreen>(); });
    registry.add(QStringLiteral("pjregmd"), [] { return std::make_unique<ModuleChooser>(); });
    registry.add(QStringLiteral("rgcon"), [] { return std::make_unique<ConsultationForm>(); });
    registry.add(QStringLiteral("cumulrg"), [] { return std::make_unique<CumulationForm>(); });
    registry.add(QStringLiteral("verbruik"), [] { return std::make_unique<MaterialForm>(); });
    // MaterialForm::addLines opens this one by name and passes the project and the module.
    registry.add(QStringLiteral("verbrart"), [] { return std::make_unique<MaterialLineDialog>(); });
    registry.add(QStringLiteral("prturen"), [] { return std::make_unique<HoursPrint>(); });
    registry.add(QStringLiteral("prtkuren"), [] { return std::make_unique<ProductivityPrint>(); });
    registry.add(QStringLiteral("prtpj"), [] { return std::make_unique<ProjectPrint>(); });

    // The material used on a project, opened by a stored command (a personal menu): PjVerbr("00000101"),
    // without a project on the one the project table stands on.
    routines::registry().add(
        QStringLiteral("PjVerbr"),
        [](std::span<const Value> a) {
            // The routine settles which form and project to open and hands them to this callback.
            // The project travels as the form's first parameter, where MaterialForm::init reads
            // it.
            routines::PjVerbr(routines::arg(a, 0).text(), [](const QString& form, const QString& project) {
                ui::FormRegistry::instance().open(form, {Value(project)});
            });
            return Value(true);
        },
        routines::Effect::Opens);
}

} // namespace orv::hours
