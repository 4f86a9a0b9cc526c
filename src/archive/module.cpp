/*
 * Connects the archive to the rest of the program: registerForms() gives the form registry a
 * factory for each screen and hands the printing configuration a function that clears earlier
 * copies from the store. Forms are created when asked for by name, so registration has to come
 * first.
 */
#include "archive/module.h"

#include "archive/dialogs.h"
#include "archive/listforms.h"
#include "archive/oldsearchform.h"
#include "archive/searchform.h"
#include "archive/store.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/form.h"
#include "printing/config.h"
#include "routines/logs.h"
#include "session/app.h"
#include "session/sysvar.h"

namespace orv::archive {

namespace {

// Before an archive copy is written: the store's earlier copies of that file name go, with their index.
void clearArchivedCopy(const QString& fileName)
{
    // Without a connection string there is no store to clear, and nothing is logged either.
    const session::App& app = session::app();
    if (text::trim(app.sqlConnectionString).isEmpty())
        return;
    const bool logging = printing::config().archiveLogging;
    // The logging choice is read on each call, so a change made in the options dialog counts from
    // the next copy.
    auto log = [logging](const QString& text) {
        if (logging)
            routines::digitaal_archief_log(text);
    };
    log(QStringLiteral("Controle bestaand bestand in het digitaal archief: ") + fileName);
    try {
        auto store = data::openConnection(storeTarget(app.sqlConnectionString, app.programFolder));
        const int removed = deleteDocumentsNamed(*store, fileName);
        log(QStringLiteral("%1 bestaande document(en) verwijderd").arg(removed));
    } catch (const Error& e) {
        // The error ends here and goes to the log only, so an unreachable store does not stop the
        // caller through an exception.
        log(QStringLiteral("Geen verbinding met het digitaal archief: ") + e.message());
    }
}

} // namespace

void registerForms()
{
    auto& r = ui::FormRegistry::instance();
    r.add(QStringLiteral("kivdigitaal_archief_zoeken"), [] { return std::make_unique<SearchForm>(); });
    r.add(QStringLiteral("digitaal_archief_controlelijst"), [] { return std::make_unique<CheckListPrint>(); });
    r.add(QStringLiteral("quorvelprint"), [] { return std::make_unique<NumberListPrint>(); });
    r.add(QStringLiteral("kivdigitaalarchiefopties"), [] { return std::make_unique<OptionsDialog>(); });
    r.add(QStringLiteral("kivdigitaalarchiefkeychange"), [] { return std::make_unique<KeyChangeDialog>(); });
    r.add(QStringLiteral("old_kivquorvel"), [] { return std::make_unique<OldSearchForm>(); });
    // Printing reaches the store through this hook.
    printing::config().clearArchivedCopy = clearArchivedCopy;
}

} // namespace orv::archive
