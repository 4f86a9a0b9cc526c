/*
 * Keeps at most one central stock alive and connects it to the stock bookings. Starting first
 * stops the previous one, then opens dossiers by name on request; stopping disconnects the
 * bookings before the object is destroyed.
 */
#include "shell/centralstock.h"

#include "platform/data/session.h"
#include "platform/ui/messages.h"
#include "session/app.h"
#include "shell/dossier.h"

#include <QFileInfo>

namespace orv::shell {

namespace {

std::unique_ptr<routines::CentralStock>& held()
{
    static std::unique_ptr<routines::CentralStock> central;
    return central;
}

} // namespace

routines::CentralStock* startCentralStock()
{
    stopCentralStock();
    session::App& a = session::app();
    // Names of only blanks count as not set.
    if (a.stockDossiers.trimmed().isEmpty() || a.stockDossier.trimmed().isEmpty() || !a.hasDatabase())
        return nullptr;
    const QString programFolder = a.programFolder;
    auto central = std::make_unique<routines::CentralStock>(a.data(), [programFolder](const QString& name) {
        // ".F." is the data folder right under the program folder.
        if (name == QLatin1String(".F."))
            return data::Database::open(connectionOf(programFolder));
        return data::Dossiers::open(name);
    });
    central->ask = [](const QString& question) { return ui::ask(question); };
    central->user = a.user;
    // For example, a folder ending in DEMO.DOS gives "DEMO".
    const QString current
        = a.dossierFolder.isEmpty() ? QStringLiteral(".F.") : QFileInfo(a.dossierFolder).completeBaseName();
    central->init_voorraaddossiers({a.stockDossiers, a.stockDossier, current});
    if (!central->voorraad_centraal)
        return nullptr;
    held() = std::move(central);
    routines::CentralStock* c = held().get();
    // The bookings get a bare pointer, valid as long as held() owns the object.
    routines::setCentralStock([c](const routines::StockMovement& m) { c->update_voorraad(m); });
    return c;
}

void stopCentralStock()
{
    // Disconnected first, so no booking can reach a destroyed object.
    routines::setCentralStock({});
    held().reset();
}

} // namespace orv::shell
