/*
 * Lookups and filter forms run these guards in init() before they touch any data. A refusal that
 * returns false or null has already been shown to the user, so the caller just stops opening.
 */
#include "controls/baseform.h"

#include "platform/base/error.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "session/app.h"

namespace orv::controls {

bool openRight(const ui::FormWindow& form)
{
    session::App& app = session::app();
    // Without a rights table to ask there is nothing to refuse; rightsOf is tested here because
    // the next statement calls it.
    if (app.maker || !app.permissions || !app.rightsOf)
        return true;
    const auto rights = app.rightsOf(form.name().toUpper());
    if (!rights) {
        ui::showMessage(QStringLiteral("Gebruikersrechten niet of verkeerd ingesteld !"), ui::MessageType::Warning);
        return false;
    }
    if (!rights->open) {
        // An empty translation falls back to the Dutch text.
        const QString t = app.tr(QStringLiteral("_SYSTEEM.Geen rechten"), QString());
        ui::showMessage(t.isEmpty() ? QStringLiteral("Geen rechten") : t, ui::MessageType::Warning);
        return false;
    }
    return true;
}

const data::TableDef* dossierTable(const QString& name)
{
    session::App& app = session::app();
    if (!app.hasDatabase()) {
        ui::showMessage(QStringLiteral("Geen dossier geopend"), ui::MessageType::Stop);
        return nullptr;
    }
    const data::TableDef* table = app.database().dictionary().find(name);
    if (!table)
        throw Error(ErrorKind::Missing, QStringLiteral("Tabel %1 bestaat niet").arg(name));
    return table;
}

} // namespace orv::controls
