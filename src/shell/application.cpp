/*
 * Runs one session from start-up to shutdown. run settles the program folder, repeats the start-up
 * passes until one reports the end, loads the settings and enters doMain, which builds the menus
 * and holds the event loop. Startup is handed this object for its screens, so chooseDossier, login
 * and sessionStarted serve the passes; doMain makes the main window itself when there is none yet.
 * The close button, the exit action of the menus and the timers' actions lead to destroy, which
 * refuses while a form is busy. Once it succeeds, released_ lets the window close and keeps the
 * event loop from starting.
 */
#include "shell/application.h"
#include "shell/admin/mainmenu.h"
#include "shell/admin/userlog.h"
#include "shell/centralstock.h"
#include "shell/modules.h"

#include "documents/entries.h"
#include "messaging/centre.h"
#include "messaging/smsform.h"
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/os/instance.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/secrets.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/messages.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"
#include "routines/printers.h"
#include "schema/all.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/daytable.h"
#include "session/messages.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"
#include "shell/dossier.h"
#include "shell/forms.h"
#include "shell/login.h"
#include "shell/maintenanceforms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

namespace orv::shell {

namespace {

// The main window's close button ends the session through the one shutdown.
class CloseGuard : public QObject {
public:
    // The parent owns the guard, so it goes with the window it watches; the application must
    // outlive both.
    CloseGuard(Application& app, QObject* parent) : QObject(parent), app_(app) { }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Until released_ is set, a close request becomes a call of destroy. When that refuses,
        // the event is ignored and swallowed, so the window stays; when it succeeds, released_ is
        // true by then and the event goes on to the window.
        if (e->type() == QEvent::Close && !app_.released()) {
            if (!app_.destroy())
                e->ignore();
            return !app_.released();
        }
        return QObject::eventFilter(watched, e);
    }

private:
    Application& app_;
};

} // namespace

int timedMessage(const QString& text, int type, int timeoutMs, const QString& caption)
{
    // The timer lives on the stack: an answer given before the timeout destroys it, so no late
    // click can reach a later box. It can fire only while Dsp_Message processes events.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (auto* mb = dynamic_cast<ui::MessageBox*>(box)) {
                // A box without a default answer is closed with Ok; if it has no such button,
                // nothing is clicked and it stays open.
                if (QPushButton* b = mb->button(mb->defaultAnswer() ? mb->defaultAnswer() : ui::AnswerOk))
                    b->click();
            }
        }
    });
    timer.start(timeoutMs);
    return session::Dsp_Message(text, type, caption);
}

Application::Application() = default;

Application::~Application() = default;

SessionActions Application::actions()
{
    SessionActions a;
    a.notice = [](const QString& t) { ui::notice(t); };
    a.message = [](const QString& t, bool withCancel, int ms) {
        const int answer = timedMessage(t, withCancel ? 7 : 2, ms);
        // Without a cancel choice the result is true whatever was answered, the timeout included;
        // with one (type 7) only Yes gives true.
        return !withCancel || answer == session::AnswerYes;
    };
    a.closeForms = [] {
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            f->requestClose();
    };
    a.destroy = [this] { destroy(); };
    return a;
}

int Application::run(const QStringList& arguments)
{
    os::shareOneHeap();
    session::App& app = session::app();
    startup_ = std::make_unique<Startup>(app, *this);

    // The program folder: ORVANDA_HOME when set, else the folder of the program itself.
    app.programFolder = qEnvironmentVariableIsEmpty("ORVANDA_HOME")
        ? QCoreApplication::applicationDirPath()
        : QDir(qEnvironmentVariable("ORVANDA_HOME")).absolutePath();
    // The start-up file is sought in the folder found so far, and a folder named in it then
    // replaces that folder. The current directory, the secret key folder, the dossier list and the
    // resolver take the final value, so they must stay below this.
    const EntryKeys keys = readEntryKeys(os::resolvePath(app.programFolder, QString::fromLatin1(startupFileName)));
    if (!keys.dir.isEmpty())
        app.programFolder = os::resolvePath(keys.dir);
    QDir::setCurrent(app.programFolder);
    startup_->pcuser = keys.user;
    startup_->fastLogin = keys.fastLogin;
    app.repair = keys.repair;
    app.programName = text::upper(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    app.tempFolder = maketempdir();
    os::setSecretKeyFolder(app.programFolder);
    startup_->dossiers = listDossiers(app.programFolder);
    schema::allTables();
    registerDossierResolver(app.programFolder);

    Startup::Arguments args;
    // One argument makes a stock terminal and two name the dossier and the user; any other number
    // leaves args as it was made.
    stockTerminal_ = arguments.size() == 1;
    if (arguments.size() == 2) {
        args.dossier = arguments.at(0);
        args.user = arguments.at(1);
    }
    if (stockTerminal_) {
        // startCentralStock reads an empty dossier folder as ".F.", the data folder right under
        // the program folder.
        app.dossierFolder.clear();
        session::LeesSysteem();
    }
    // True from a pass says only that the start-up is finished; loginOk then tells whether
    // somebody got in.
    while (!startup_->pass(args)) { }
    if (!app.loginOk) {
        destroy();
        return 0;
    }
    if (stockTerminal_) {
        app.parameters = arguments.at(0);
        startCentralStock();
        doMain();
        destroy();
        return 0;
    }
    // The first failure skips the rest of this block: when loadOrderTypes throws, applySettings
    // does not run. The error is logged and the session still starts.
    try {
        session::lists().loadLanguages(app.data());
        session::sysvar().load(app.data());
        session::LeesSysteem();
        session::LeesTabs(app.data());
        session::lists().loadOrderTypes(app.data());
        applySettings();
    } catch (const std::exception& e) {
        session::logError(QString::fromUtf8(e.what()));
    }
    checkSettingsFile();
    startCentralStock();
    // The central stock is set up before this, so that stock booked back for undone documents can
    // reach it too.
    recoverEntries();
    if (session::msys()[session::ms.ms_eendos] && !singleInstance()) {
        // Another copy runs this dossier for this user: it comes forward, this one ends.
        startup_->release();
        return 0;
    }
    app.bevcre = session::msys()[session::ms.ms_bevcre];
    app.loadProperties = true;
    doMain();
    destroy();
    return 0;
}

void Application::checkSettingsFile()
{
    session::SystemSettings& ms = session::msys();
    const QString folder = session::app().progdir();
    if (ms.unread().isEmpty())
        return;
    const QString text = ms.unreadText(folder);
    const QString good = session::SystemSettings::lastGoodPath(folder);
    if (good.isEmpty()) {
        session::Dsp_Message(text
                                 + QStringLiteral("\n\nEr is geen vorige goede versie. Zolang u deze instellingen niet "
                                                  "nakijkt, worden de instellingen niet bewaard."),
                             6);
        return;
    }
    const QString when = QFileInfo(good).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    // Any answer but Yes restores nothing.
    if (session::Dsp_Message(text + QStringLiteral("\n\nDe laatste goede instellingen van %1 terugzetten ?").arg(when),
                             3)
        != session::AnswerYes)
        return;
    // The restored settings are read before applySettings, so that it works with them. An Error is
    // shown and the start-up goes on; other exceptions are not caught here.
    try {
        ms.restoreLastGood(folder);
        session::LeesSysteem();
        applySettings();
    } catch (const Error& e) {
        session::Dsp_Message(e.message(), 6);
    }
}

void Application::recoverEntries()
{
    // Documents that a workstation was entering when it died: what they booked and stored goes, their numbers
    // are given back.
    try {
        // Zero undone documents pass in silence. A failure gives a warning and does not stop the
        // start-up.
        if (const int undone = documents::recoverEntries(session::app().data()); undone > 0)
            ui::showMessage(QStringLiteral("%1 document(en) die in aanmaak waren op een werkpost die werd afgebroken, "
                                           "zijn ongedaan gemaakt: hun voorraad is teruggeboekt en hun nummer "
                                           "teruggegeven.")
                                .arg(undone),
                            ui::MessageType::Information);
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Warning);
    }
}

bool Application::singleInstance()
{
    const session::App& app = session::app();
    // The claim is made for a user and a dossier folder together, so the same user can work in two
    // dossiers at once. It sits in a member because the claim and its callback must last beyond
    // this call.
    instance_ = std::make_unique<os::SingleInstance>(app.user, app.dossierFolder);
    if (instance_->claim()) {
        instance_->onMessage([this](const QByteArray&) {
            // The claim is made before doMain, so a second copy may call while there is no window
            // to bring forward.
            if (!main_)
                return;
            // Raising alone would leave a minimized window minimized.
            if (main_->isMinimized())
                main_->showNormal();
            main_->raise();
            main_->activateWindow();
        });
        return true;
    }
    instance_->notifyFirst();
    return false;
}

QString Application::chooseDossier(const QStringList& dossiers)
{
    DossierScreen screen(dossiers);
    // A screen that does not start gives an empty name, the same as no choice.
    if (!screen.start())
        return {};
    screen.idleTimer().setInterval(60000);
    screen.onRepair = [](const QString& dossier) { openRepair(dossierFolder(session::app().programFolder, dossier)); };
    const QString chosen = screen.exec().text();
    // The word "Exit" is returned to the caller like a dossier name, after the shutdown has been
    // called.
    if (chosen == QLatin1String("Exit"))
        destroy();
    return chosen;
}

bool Application::login(const QString& proposedUser)
{
    session::App& app = session::app();
    // The maker and mode codes are the dossier's own: a program folder cannot grant them.
    Login logic(app, app.data(), DossierCodes::read(app.data()), startup_->fastLogin);
    // The name passed in and the one from the start-up file are weighed by proposedName; only
    // whether the first was given is told to letInWithoutDialog.
    const QString proposed = Login::proposedName(proposedUser, startup_->pcuser);
    // A user without password who needs no dialog is let in before one is built.
    if (logic.letInWithoutDialog(proposed, !proposedUser.isEmpty()))
        return false;
    LoginForm form(logic, proposed);
    if (!form.start())
        return true;
    // The form's logical result is passed on as it is; a result of another type counts as true,
    // like a form that does not start.
    const Value r = form.exec();
    return r.type() != ValueType::Logical || r.logical();
}

void Application::showUsers()
{
    admin::showUsers();
}

void Application::notice(const QString& text)
{
    if (onNotice)
        onNotice(text);
    ui::notice(text);
}

void Application::sessionStarted()
{
    main_ = std::make_unique<ui::MainWindow>();
    // The filter must be in place before the window can be closed by the user, or a close would
    // bypass destroy.
    main_->installEventFilter(new CloseGuard(*this, main_.get()));
    ui::setMessageParent(main_.get());
    main_->menuBar()->clear();
    const session::App& app = session::app();
    // From interface version 6.0 on every data form carries a toolbar of its own.
    if (app.interfaceVersion >= Decimal::of("6.0"))
        main_->toolbar()->hide();
    main_->statusBar()->showMessage(QStringLiteral("  Datum : %1     Dossier : %2")
                                        .arg(clock::today().toString(QStringLiteral("dd/MM/yyyy")), app.dossier));
    messageCheck_ = std::make_unique<MessageCheck>(actions());
    messageTimer_ = std::make_unique<ui::Timer>();
    messageTimer_->onTick = [this] { userMessageCheck(); };
    messageTimer_->setInterval(2000);
    // Kept as text such as "08:30" and handed to each shutdown check, next to the present time and
    // the shutdown setting.
    startupTime_ = clock::now().toString(QStringLiteral("HH:mm"));
    shutdownCheck_ = std::make_unique<ShutdownCheck>(actions());
    shutdownTimer_ = std::make_unique<ui::Timer>();
    shutdownTimer_->onTick = [this] { checkShutdown(); };
    shutdownTimer_->setInterval(60000);
}

void Application::userMessageCheck()
{
    // Messages are looked for only while this session holds its presence, since the presence's
    // path is what the check reads.
    if (messageCheck_ && startup_->presence().held())
        messageCheck_->tick(startup_->presence().path());
}

void Application::checkShutdown()
{
    if (!shutdownCheck_ || !shutdownTimer_)
        return;
    // The tick works with actions that include destroy, so the timer is looked at again before it
    // is touched. The result is the next interval: 0 stops the checks, 60000 on a timer already at
    // 60000 changes nothing, another number replaces the interval.
    const int next
        = shutdownCheck_->tick(clock::now().time(), startupTime_, session::sysvar()[session::sv.shutdown_time]);
    if (!shutdownTimer_)
        return;
    if (next == 0)
        shutdownTimer_->disable();
    else if (next != shutdownTimer_->interval())
        shutdownTimer_->setInterval(next);
}

void Application::doMain()
{
    session::App& app = session::app();
    // The window may have been made during the start-up; making it again would replace it and its
    // timers.
    if (!main_)
        sessionStarted();
    main_->setWindowTitle(QStringLiteral("Orvanda [%1]").arg(app.userName));
    // A menu function set from outside goes before both built-in menus.
    if (buildMenu)
        buildMenu(*main_, *this);
    else if (stockTerminal_)
        buildStockTerminalMenu(*main_, *this);
    else
        buildMainMenu(*main_, *this);
    main_->showMaximized();
    app.endSession = [this] { return destroy(); };
    messaging::startSmsStatusTimer();
    if (app.messageServer) {
        // The message centre of this session, hidden until it has something to show; Ctrl+F9 brings it.
        auto* hotKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9), main_.get());
        // With this context the key works from other windows of the program too, not just the main
        // window.
        hotKey->setContext(Qt::ApplicationShortcut);
        QObject::connect(hotKey, &QShortcut::activated, main_.get(), [] { routines::showMessageServer(); });
        // A zero timer runs its work once events are processed, so the message centre starts after
        // doMain has gone on to the loop.
        QTimer::singleShot(0, main_.get(), [] { messaging::startMessageCentre(); });
        // The navigation toolbar's mail picture, where the toolbar is shown and the user wants it.
        ui::NavToolbar* bar = main_->toolbar();
        const int type = static_cast<int>(session::sysvar()[session::sv.messagetype].toInt());
        if (bar && !bar->isHidden() && (type == 1 || type == 2)) {
            bar->showMessageIndicator(true);
            bar->onMessages = [] { routines::showMessageServer(); };
            // The function is stored in the session's app object, which may outlast the toolbar;
            // the guarded pointer turns null when the toolbar is destroyed.
            QPointer<ui::NavToolbar> guard(bar);
            app.refreshNavigation = [guard] {
                if (guard)
                    guard->setNewMessages(session::app().newMail);
            };
        }
    }
    if (onMainShown)
        QTimer::singleShot(0, main_.get(), [this] { onMainShown(*this); });
    // destroy ends the loop only when this flag is set, so it is raised before exec.
    loopRunning_ = true;
    // An exit asked before the loop runs has no effect on it; a session already released must
    // therefore not enter it.
    if (!released_)
        QApplication::exec();
    loopRunning_ = false;
    // The automatic restart, asked only by the start-up file: the program itself, without a shell, with the
    // dossier and the user as two arguments.
    bool restart = false;
    // The file is read again at the end of the session. With several AUTORESTART lines the last
    // one decides, and a value that merely begins with YES counts.
    for (const IniLine& l : readIniFile(os::resolvePath(app.programFolder, QString::fromLatin1(startupFileName)), true))
        if (l.key == QLatin1String("AUTORESTART"))
            restart = l.value.startsWith(QLatin1String("YES"));
    // The order matters: run takes the first argument as the dossier and the second as the user.
    if (restart)
        os::restartProgram({app.dossier, app.userName});
}

bool Application::destroy()
{
    session::App& app = session::app();
    // The forms close while their dossier is still open; a form that edits or works keeps the session, and
    // with it what is typed in it.
    const auto refuse = [](ui::FormWindow* form) {
        session::Dsp_Message(QStringLiteral("Sluit eerst alle open schermen af !"), 2);
        if (form) {
            if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()); frame && frame->mdiArea())
                frame->mdiArea()->setActiveSubWindow(frame);
            form->activateWindow();
        }
        return false;
    };
    // These screens are known only by their count, so there is no form to bring forward.
    if (app.openScreens > 0)
        return refuse(nullptr);
    const std::vector<ui::FormWindow*> open = ui::FormRegistry::instance().openForms();
    // Every form is asked before any is closed. With three forms open and the last one editing,
    // all three stay.
    for (ui::FormWindow* f : open)
        if (!f->closesNow())
            return refuse(f);
    for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
        f->requestClose();
    // A form can still be open after the request; the session then goes on, with its timers and
    // dossier untouched.
    for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
        if (!f->closed())
            return refuse(f);
    if (messageTimer_)
        messageTimer_->disable();
    if (shutdownTimer_)
        shutdownTimer_->disable();
    if (loopRunning_)
        QCoreApplication::exit(0);
    // The central stock was built on the open dossier's data, so it goes before the start-up
    // releases its hold.
    stopCentralStock();
    if (startup_)
        startup_->release();
    ui::clearNotice();
    if (!released_ && main_) {
        // Set before close, because the close event passes through CloseGuard, which would
        // otherwise call destroy again.
        released_ = true;
        main_->close();
    }
    // Covers a shutdown without a main window, such as Exit in the dossier screen. Later calls
    // skip the closing of the window.
    released_ = true;
    return true;
}

void buildStockTerminalMenu(ui::MainWindow& window, Application& app)
{
    // The application is held by reference and must outlive the menu. A refusal by destroy is not
    // passed on; the session simply continues.
    admin::setExitAction([&app] { app.destroy(); });
    admin::buildStockTerminalMenu(window);
}

void buildMainMenu(ui::MainWindow& window, Application& app)
{
    // The menus of the program; its way out is the application's one shutdown path.
    admin::setExitAction([&app] { app.destroy(); });
    admin::buildMainMenu(window);
    admin::buildManagementToolbar(window);
}

} // namespace orv::shell
