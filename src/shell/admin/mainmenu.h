// The main menu: the eight pads of the main window's menu bar, every entry with its hot key, its status-bar
// text and its condition (a refused permission key, an open form, the toolbar's state); an entry whose screen
// is not part of the program yet stays greyed. And the management toolbar beside the navigation toolbar,
// which opens the most used screens with one click.
#pragma once

#include <functional>

class QToolBar;

namespace orv::ui {
class MainWindow;
}

namespace orv::shell::admin {

// Defines the pads on the window's menu bar, installs the rights of the session (installRights), DoForm over
// the form registry, and the session keys Alt+F7 (the users list) and Ctrl+F11 (the rights of a form).
void buildMainMenu(ui::MainWindow& window);

// The stock-terminal menu: one pad "Bestand" with "Aanpassen voorraad" (F12, the stock-withdrawal screen,
// greyed while it is open or not part of the program) and "Exit"; the screen opens at once when it can.
void buildStockTerminalMenu(ui::MainWindow& window);

// What the entry "Exit" (Alt+F4) and the toolbar's exit button do: the application's way out. Without one
// the main window is closed.
void setExitAction(std::function<void()> exit);
// Whether a report preview is on screen (the exit button then does nothing).
void setPreviewShown(std::function<bool()> shown);

// The management toolbar "Beheer", docked at the top; buttons 5 to 9 only outside bookkeeping-only use.
QToolBar* buildManagementToolbar(ui::MainWindow& window);

} // namespace orv::shell::admin
