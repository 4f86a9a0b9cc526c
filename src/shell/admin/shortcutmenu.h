// Shortcut menus: a right click on the empty surface of the main window shows the menu of all users followed by
// the user's own menu, each entry a command line of the command language. The commands a dossier offers are the
// rows of table menu owned by "*SYSTEEM"; an entry row ("*ALLUSERS" or a user's initials) names one by its
// code. The space bar, then a right click, opens the editor of one's own menu; the letter A the menu of all
// users. On while the setting shortCutMenu is on when the main window is made.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

class QListWidget;
class QMenu;

namespace orv::ui {
class MainWindow;
}

namespace orv::shell::admin {

inline constexpr const char* systemOwner = "*SYSTEEM";
inline constexpr const char* allUsersOwner = "*ALLUSERS";

struct MenuCommand {
    QString code;
    QString caption;
    QString action;
    QString skipFor;
};

// The commands of the dossier ("*SYSTEEM" rows) in their order.
std::vector<MenuCommand> menuCommands(data::DataSession& s);
// The entries of an owner in their order, each with its command; entries without a command are left out.
std::vector<MenuCommand> menuEntries(data::DataSession& s, const QString& owner);
// The menu of all users and then the user's own, as shown at the right click; null when it has no entry.
std::unique_ptr<QMenu> shortcutMenu(data::DataSession& s, const QString& user);
// Reads a file of command definitions into the "*SYSTEEM" rows; false when it cannot be opened.
bool importMenuDefinitions(data::DataSession& s, const QString& file);

// The right click on the main window's surface, after the last key the user pressed.
void showShortcutMenu(const QPoint& at);
// Binds the right click of the main window's surface when the setting is on.
void installShortcutMenu(ui::MainWindow& window);

// "kivmenudefine": the editor of one owner's menu (the argument; empty: the user's own).
class MenuEditor : public ui::Dialog {
public:
    MenuEditor();
    [[nodiscard]] QListWidget* commands() const { return left_; }
    [[nodiscard]] QListWidget* entries() const { return right_; }
    [[nodiscard]] const QString& owner() const { return owner_; }
    void add(); // ">>"
    void removeEntry(); // "<<"
    void importFile(); // "Import"
    void accept() override;

protected:
    bool init() override;

private:
    QString owner_;
    QListWidget* left_ = nullptr;
    QListWidget* right_ = nullptr;
};

} // namespace orv::shell::admin
