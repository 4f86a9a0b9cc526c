// The administration screens of the shell, by the names their callers open them with.
#include "shell/admin/module.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "routines/printers.h"
#include "routines/registry.h"
#include "session/app.h"
#include "shell/admin/articleimport.h"
#include "shell/admin/command.h"
#include "shell/admin/conversion.h"
#include "shell/admin/download.h"
#include "shell/admin/favourites.h"
#include "shell/admin/permis.h"
#include "shell/admin/propadv.h"
#include "shell/admin/settingsforms.h"
#include "shell/admin/shortcutmenu.h"
#include "shell/admin/translation.h"
#include "shell/admin/userlog.h"
#include "shell/admin/users.h"

namespace orv::shell::admin {

// Fills the two name tables the rest of the shell works from: the form registry gets a factory per
// screen, the routine registry gets the routines that commands can call by name. A factory runs
// when its form is asked for, so nothing is built here. The routines ignore their arguments and
// answer true whatever the outcome, so a caller can't tell from the result whether a dialog was
// confirmed or an import did any work. Callers such as kivOpties() and openRightsEditor() look
// their form up here, so this has to run before them.
void registerForms()
{
    auto& forms = ui::FormRegistry::instance();
    // The names are a contract with the callers and with the forms: "opties", "permis" and
    // "propadv" are also what those constructors pass to Dialog, and their init() hands name() to
    // mayOpen(). Renaming one means changing both places.
    forms.add(QStringLiteral("users"), [] { return std::make_unique<UsersForm>(); });
    forms.add(QStringLiteral("usergrp"), [] { return std::make_unique<UsergrpForm>(); });
    forms.add(QStringLiteral("permis"), [] { return std::make_unique<PermisForm>(); });
    forms.add(QStringLiteral("opties"), [] { return std::make_unique<OptionsDialog>(); });
    forms.add(QStringLiteral("systeem"), [] { return std::make_unique<SystemSettingsForm>(); });
    forms.add(QStringLiteral("userlog"), [] { return std::make_unique<UserLogForm>(); });
    forms.add(QStringLiteral("userlog_message"), [] { return std::make_unique<UserMessageDialog>(); });
    forms.add(QStringLiteral("propadv"), [] { return std::make_unique<AdvancedSettings>(); });
    forms.add(QStringLiteral("kivdownload"), [] { return std::make_unique<DownloadDialog>(); });
    forms.add(QStringLiteral("convers_btw"), [] { return std::make_unique<ConversionForm>(); });
    forms.add(QStringLiteral("kivmenudefine"), [] { return std::make_unique<MenuEditor>(); });
    forms.add(QStringLiteral("favor"), [] { return std::make_unique<FavouritesWindow>(); });
    forms.add(QStringLiteral("register"), [] { return std::make_unique<UserSettingsForm>(); });
    forms.add(QStringLiteral("command"), [] { return std::make_unique<CommandWindow>(); });
    forms.add(QStringLiteral("vertaal"), [] { return std::make_unique<TranslationEditor>(); });
    forms.add(QStringLiteral("vertaaldb"), [] { return std::make_unique<TranslationBrowser>(); });
    // The input box that commands and the routine kivInputBox ask with.
    forms.add(QStringLiteral("kivinputbox"), [] { return std::make_unique<ui::InputBox>(); });

    auto& r = routines::registry();
    // Effect::Opens marks the routines that bring up a window, Effect::Changes the imports and the
    // download.
    r.add(
        QStringLiteral("kivOpties"),
        [](std::span<const Value>) {
            kivOpties();
            return Value(true);
        },
        routines::Effect::Opens);
    r.add(
        QStringLiteral("impartikels"),
        [](std::span<const Value>) {
            session::App& app = session::app();
            // app.data() is asked for only when there is a database; without one the import is
            // skipped silently and the routine still answers true.
            if (app.hasDatabase())
                impartikels(app.data(), app.dossierFolder);
            return Value(true);
        },
        routines::Effect::Changes);
    r.add(
        QStringLiteral("import"),
        [](std::span<const Value>) {
            session::App& app = session::app();
            // Same guard as for impartikels: no database, no import and no message.
            if (app.hasDatabase())
                batchImport(app.data(), app.dossierFolder);
            return Value(true);
        },
        routines::Effect::Changes);
    r.add(
        QStringLiteral("downloadUpdate"),
        [](std::span<const Value>) {
            routines::downloadUpdate();
            return Value(true);
        },
        routines::Effect::Changes);
    r.add(
        QStringLiteral("showusers"),
        [](std::span<const Value>) {
            showUsers();
            return Value(true);
        },
        routines::Effect::Opens);
    r.add(
        QStringLiteral("kivabout"),
        [](std::span<const Value>) {
            showAbout();
            return Value(true);
        },
        routines::Effect::Opens);
}

} // namespace orv::shell::admin
