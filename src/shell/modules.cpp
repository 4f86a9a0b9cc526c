/*
 * Connects the lower layers to the screens at start-up. Session, routines, key input and scripts
 * hold hooks or handlers, and these are filled here with functions that show messages, draw
 * numbers, translate or look up a routine by name, so that those layers reach the user interface
 * through the hooks. installScreens() sets the hooks first and registers the forms of the subjects
 * last. The print settings are a separate step, because they need the loaded system settings.
 */
#include "shell/modules.h"

#include "archive/module.h"
#include "claims/fieldmapeditor.h"
#include "controls/module.h"
#include "devices/module.h"
#include "exchange/module.h"
#include "framework/codecombo.h"
#include "framework/keyinput.h"
#include "framework/properties.h"
#include "hours/module.h"
#include "interventions/module.h"
#include "lists/module.h"
#include "masterdata/customers/module.h"
#include "masterdata/module.h"
#include "messaging/module.h"
#include "office/module.h"
#include "orders/module.h"
#include "platform/os/process.h"
#include "platform/script/context.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress.h"
#include "platform/ui/theme.h"
#include "printing/config.h"
#include "printing/module.h"
#include "production/module.h"
#include "projects/module.h"
#include "purchasing/module.h"
#include "quotes/module.h"
#include "routines/host.h"
#include "routines/numbering.h"
#include "routines/register.h"
#include "routines/registry.h"
#include "routines/report.h"
#include "routines/translation.h"
#include "sales/module.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/messages.h"
#include "session/sysvar.h"
#include "shell/admin/module.h"
#include "shell/maintenanceforms.h"
#include "shell/properties.h"
#include "stock/module.h"

#include <QApplication>
#include <QPixmapCache>

namespace orv::shell {

void installScreens(QApplication& app)
{
    // The type is cast from one enumeration to the other by number, so the session's message types
    // and ui::MessageType must keep the same values.
    session::setMessageHook([](const session::MessageRequest& m) {
        return ui::showMessage(m.text, static_cast<ui::MessageType>(m.type), m.caption);
    });
    ui::theme::apply(app);
    // The style keeps pictures of the parts of controls it has drawn, also after their form has closed. Within
    // a megabyte of them forms draw with no more work than within Qt's default of ten, and hold less memory.
    QPixmapCache::setCacheLimit(1024);
    installScriptPulse();

    // Keys of a numbering series: drawn, given back when unused, and a typed number moves the series on.
    framework::KeyInput::drawNumber = routines::drawKey;
    framework::KeyInput::giveBackNumber = routines::giveBackKey;
    framework::KeyInput::registerNumber = routines::registerTypedKey;
    installTranslation();
    session::App& a = session::app();
    a.perUser = [](const QString& key, bool edit) { return routines::perCurrentUser(key, edit); };

    // What the routines show goes through the one message seam.
    routines::Host& h = routines::host();
    // The routines pass the type as a plain number, which must be a value of ui::MessageType.
    h.message = [](const QString& text, int type, const QString& caption) {
        return ui::showMessage(text, static_cast<ui::MessageType>(type), caption);
    };
    // An empty text is the request to take the notice away; `waitMs` is then ignored.
    h.notice = [](const QString& text, int waitMs) {
        if (text.isEmpty())
            ui::clearNotice();
        else
            ui::notice(text, waitMs);
    };
    // The setting is looked up at each call, so the hook can be installed before the settings are
    // loaded.
    h.setting = [](const QString& name) { return session::sysvar().value(name); };
    // The texts of the customer and supplier log kinds.
    h.logTypes = [] {
        // Each pair holds the text first and the code second.
        QList<std::pair<QString, QString>> kinds;
        for (const auto& row : session::lists().tLogTypes.rows())
            kinds.append({row.text, row.code});
        return kinds;
    };
    // Errors from the routines appear as warnings, their plain messages as information.
    routines::setErrorHandler([](const Error& e) { ui::showMessage(e.message(), ui::MessageType::Warning); });
    routines::setMessageHandler([](const QString& text) { ui::showMessage(text, ui::MessageType::Information); });
    installRoutines();
    framework::installControlServices();
    framework::installFormServices();
    installWindowSizes();
    registerModules();
}

// The application object is read again for each text, so a change of language or the opening of a
// database counts from the next lookup. The last argument tells KiesTaal that there is no
// database.
void installTranslation()
{
    session::app().translateKey = [](const QString& key, const QString& defaultText) {
        const session::App& s = session::app();
        return routines::KiesTaal(s.language, key, false, defaultText, !s.hasDatabase());
    };
}

void installScriptPulse()
{
    // A command, script or expression that runs for more than half a second shows that it works, the screens
    // keep painting, and Esc stops it after the user confirms.
    static std::unique_ptr<ui::Progress> running;
    // True while the question is on the screen. Its event loop may let another script step, which
    // would otherwise ask the same question on top of the first.
    static bool asking = false;
    script::setPulse({
        .step =
            [] {
                // Without a QApplication, as in a program that has only a QCoreApplication, no
                // window can be shown, so the pulse does nothing.
                if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || asking)
                    return;
                // Made at the first step and kept for the later ones; `ended` destroys it, so the
                // next long run starts with a new window.
                if (!running) {
                    running = std::make_unique<ui::Progress>(QStringLiteral("Bezig ... (Esc onderbreekt)"));
                    running->escapable = true;
                }
                running->step();
                // Without Esc the script simply goes on, and so it does when the user answers no
                // below.
                if (!running->takeEscape())
                    return;
                asking = true;
                const bool stop = ui::ask(QStringLiteral("Wenst u de uitvoering te onderbreken ?"));
                asking = false;
                // The exception leaves through the pulse into the script that called it, which is
                // how the run is broken off. Its kind, Cancelled, tells it apart from a real
                // failure.
                if (stop)
                    throw Error(ErrorKind::Cancelled, QStringLiteral("Onderbroken door de gebruiker"));
            },
        .ended = [] { running.reset(); },
    });
}

void installRoutines()
{
    routines::registerRoutines();
    // The registry is consulted when a script calls a name, not now. Routines added later, such as
    // checksync from registerMaintenance(), are therefore reachable as well.
    script::setProgramRoutines(
        [](const QString& name, std::span<const Value> args) { return routines::registry().call(name, args); });
}

void registerModules()
{
    // One line per subject: its registerForms().
    controls::registerForms();
    printing::registerForms();
    masterdata::registerForms();
    stock::registerForms();
    sales::registerForms();
    quotes::registerForms();
    orders::registerForms();
    production::registerForms();
    purchasing::registerForms();
    lists::registerForms();
    exchange::registerForms();
    archive::registerForms();
    messaging::registerForms();
    masterdata::customers::registerCustomerForms();
    office::registerForms();
    claims::registerForms();
    devices::registerForms();
    hours::registerForms();
    interventions::registerForms();
    projects::registerForms();
    admin::registerForms();
    // Adds routines besides forms, unlike what the name of this function suggests.
    registerMaintenance();
}

// The values are read at the moment of the call. It has to come after the settings are loaded, and
// again if the print configuration must follow a later change.
void applySettings()
{
    using session::sv;
    const session::Sysvar& s = session::sysvar();
    printing::PrintConfig& p = printing::config();
    p.papersize = s[sv.papersize];
    p.prtDocFlow = s[sv.prtdocflow];
    p.filePath = s[sv.filepath];
    p.archiveInputDirectory = s[sv.digitaal_archief_input_directory];
    p.archiveLogging = s[sv.digitaal_archief_logging];
    p.archiveLoggingDirectory = s[sv.digitaal_archief_logging_directory];
    // A hook rather than a setting: printing opens a finished file through it, with the program
    // the system has for it.
    p.openFile = [](const QString& path) { return os::openWithProgram(path); };
}

} // namespace orv::shell
