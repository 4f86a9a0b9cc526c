// The session of the program: the entry program's order, the start-up passes with their screens, the main
// routine with its event loop and timers, and the one shutdown that every way out goes through.
#pragma once

#include "shell/startup.h"
#include "shell/timers.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace orv::os {
class SingleInstance;
}
namespace orv::ui {
class MainWindow;
class Timer;
} // namespace orv::ui

namespace orv::shell {

class Application : public StartupUi {
public:
    Application();
    ~Application() override;

    // The entry program: start-up, the session, the shutdown. `arguments` without the program's own name:
    // none is the normal start; one is the stock-terminal mode with that parameter; two are the dossier and
    // the user of an automatic restart. The exit code.
    int run(const QStringList& arguments);

    [[nodiscard]] Startup& startup() { return *startup_; }
    [[nodiscard]] ui::MainWindow* mainWindow() const { return main_.get(); }

    // The main routine: caption, menus, hot keys, timers, then the event loop until destroy ends it.
    void doMain();
    // The shutdown. False when counted screens are still open (the session goes on). May run more than once.
    bool destroy();
    [[nodiscard]] bool released() const { return released_; }

    // The screens of the start-up.
    QString chooseDossier(const QStringList& dossiers) override;
    bool login(const QString& proposedUser) override;
    void showUsers() override;
    void notice(const QString& text) override;
    void sessionStarted() override;

    // The timers' work (also driven directly by tests).
    void userMessageCheck();
    void checkShutdown();

    // Told of every notice of the start-up and the session (the test script logs them).
    std::function<void(const QString&)> onNotice;
    // Told once the main window shows (the test script acts then).
    std::function<void(Application&)> onMainShown;
    // The menu of this run: the main menu, or the stock-terminal menu.
    std::function<void(ui::MainWindow&, Application&)> buildMenu;

private:
    SessionActions actions();
    bool singleInstance();
    // Tells which settings of the settings file could not be read, and offers the last good file.
    void checkSettingsFile();
    void recoverEntries();

    std::unique_ptr<Startup> startup_;
    std::unique_ptr<ui::MainWindow> main_;
    std::unique_ptr<ui::Timer> messageTimer_;
    std::unique_ptr<ui::Timer> shutdownTimer_;
    std::unique_ptr<MessageCheck> messageCheck_;
    std::unique_ptr<ShutdownCheck> shutdownCheck_;
    std::unique_ptr<os::SingleInstance> instance_;
    QString startupTime_;
    bool loopRunning_ = false;
    bool released_ = false;
    bool stockTerminal_ = false;
};

// The main menu: Bestand > Afsluiten, and what the subjects add. This is where the menu is built.
void buildMainMenu(ui::MainWindow& window, Application& app);

// The menu of the stock-terminal mode.
void buildStockTerminalMenu(ui::MainWindow& window, Application& app);

// A message box that closes itself after `timeoutMs` with its default answer.
int timedMessage(const QString& text, int type, int timeoutMs, const QString& caption = {});

} // namespace orv::shell
