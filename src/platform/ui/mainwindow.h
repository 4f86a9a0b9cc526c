// The main window: the menu bar, the navigation toolbar, the work area in which the forms open, and a
// status bar for notices and the state of the active form. Menu entries have a hot key and a condition;
// while an entry is enabled its key runs it before the form sees the key, and while it is disabled the
// key goes on to the form. Alt and a letter chooses the active form's page of that access key before a menu.
//
//     ui::MainWindow w;
//     QMenu* bestand = w.addMenu("B&estand");
//     w.addNavEntry(bestand, "&Nieuw Record", NavAction::New, Qt::Key_F5, "Nieuw record invoegen");
//     w.addFormEntry(w.addMenu("&Beheer"), "Artikels", "artikels", {}, Qt::CTRL | Qt::Key_F8);
#pragma once

#include "platform/base/value.h"
#include "platform/ui/formstate.h"
#include "platform/ui/navigation.h"

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace orv::ui {

class FormWindow;
class NavToolbar;

struct MenuEntry {
    QString caption; // with "&" before the access letter
    QKeySequence key; // the hot key (one combination)
    QString keyLabel; // shown beside the caption; the key's own name when empty
    QString statusTip; // shown in the status bar while the entry is highlighted
    std::function<bool()> enabledIf; // null: always enabled
    std::function<void()> run;
};

class MainWindow : public QMainWindow {
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    [[nodiscard]] QMdiArea* workArea() const { return area_; }
    [[nodiscard]] NavToolbar* toolbar() const { return toolbar_; }
    // The form the toolbar and the record entries act on: the current form of the work area.
    [[nodiscard]] FormWindow* activeForm() const;
    // Shows a form in the work area (what the form registry does with every form it opens).
    QMdiSubWindow* addForm(FormWindow& form);
    // An empty frame in the work area, in which a form can be built and then added (hidden until then).
    QMdiSubWindow* newFrame();

    // --- menus ---
    QMenu* addMenu(const QString& title);
    QAction* addEntry(QMenu* menu, MenuEntry entry);
    // Opens a form by name; disabled while no such form is registered (a screen not there yet) or
    // while the extra condition says no.
    QAction* addFormEntry(QMenu* menu, const QString& caption, const QString& form, std::vector<Value> args = {},
                          const QKeySequence& key = {}, std::function<bool()> enabledIf = {});
    // Runs a toolbar action on the active form; disabled while the action is.
    QAction* addNavEntry(QMenu* menu, const QString& caption, NavAction action, const QKeySequence& key = {},
                         const QString& statusTip = {});
    void addSeparator(QMenu* menu);
    // Recomputes which entries are enabled (done on every state change and before a menu opens).
    void refreshMenus();
    // Runs the first enabled entry with this key; false when none is enabled (the key goes on).
    bool runKey(const QKeyCombination& key);

    // Recomputes the toolbar, the menus and the state shown, from the active form.
    void refresh();
    // The about box.
    void about();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct Entry {
        QAction* action;
        QKeySequence key;
        std::function<bool()> enabledIf;
        std::function<void()> run;
    };
    void activated(QMdiSubWindow* w);
    void showState();
    // What the entries' conditions follow: the active form, its state and what it allows. The menus are
    // computed again when it changed (and before a menu opens, and a key asks its entry anew).
    struct MenuState {
        const FormWindow* form = nullptr;
        std::optional<FormState> state;
        bool creating = false;
        decltype(NavState::enabled) nav {};
        bool operator==(const MenuState&) const = default;
    };
    [[nodiscard]] MenuState menuState() const;
    std::optional<MenuState> menusFor_;

    QMdiArea* area_;
    NavToolbar* toolbar_;
    QLabel* state_;
    std::vector<Entry> entries_;
    // The entries of each single key, in the order they were added: a key asks only its own.
    QHash<int, std::vector<size_t>> entriesOfKey_;
    bool refreshing_ = false;
    bool closing_ = false;
    std::optional<QKeyCombination> pageKey_; // Alt and a letter that chose a page: its key press goes no further
};

} // namespace orv::ui
