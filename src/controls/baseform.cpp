#include "controls/baseform.h"

#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "session/app.h"

namespace orv::controls {

bool openRight(const ui::FormWindow& form)
{
    session::App& app = session::app();
    if (app.maker || !app.permissions || !app.rightsOf)
        return true;
    const auto rights = app.rightsOf(form.name().toUpper());
    if (!rights) {
        ui::showMessage(QStringLiteral("Gebruikersrechten niet of verkeerd ingesteld !"), ui::MessageType::Warning);
        return false;
    }
    if (!rights->open) {
        const QString t = app.tr(QStringLiteral("_SYSTEEM.Geen rechten"), QString());
        ui::showMessage(t.isEmpty() ? QStringLiteral("Geen rechten") : t, ui::MessageType::Warning);
        return false;
    }
    return true;
}

} // namespace orv::controls
