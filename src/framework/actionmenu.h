// The "Acties" button of a data form: a menu of the form's actions under the button, built anew at every
// click from its entries, each listed only while its hide condition is false. An entry that opens a form
// by name is greyed while that form is not registered. The button never takes the focus, so the field
// being typed in is stored by the action as by the toolbar.
#pragma once

#include "platform/base/value.h"
#include "platform/ui/buttons.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QPushButton;
class QWidget;

namespace orv::framework {

class ActionMenu {
public:
    static constexpr int maxEntries = ui::PopupMenu::maxEntries;
    // The caption of a separator line.
    static inline const QString separator = QStringLiteral("-");

    // Caption, action, hide condition (null: always listed), enabled condition (null: always enabled).
    using Entry = ui::PopupMenu::Entry;

    explicit ActionMenu(QWidget* parent);
    ~ActionMenu();
    ActionMenu(const ActionMenu&) = delete;
    ActionMenu& operator=(const ActionMenu&) = delete;

    [[nodiscard]] QPushButton* button() const { return button_; }
    // Adds an entry at the end; false when the menu is full. An empty caption is never listed.
    bool add(const QString& caption, std::function<void()> run, std::function<bool()> hideIf = {},
             std::function<bool()> enabledIf = {});
    bool addSeparator(std::function<bool()> hideIf = {});
    // An entry that opens a form by name with the arguments of the moment it is chosen.
    bool addForm(const QString& caption, const QString& form, std::function<std::vector<Value>()> args,
                 std::function<bool()> hideIf = {});
    // The same for a form that works on what the opener stands on: it opens modally.
    bool addModalForm(const QString& caption, const QString& form, std::function<std::vector<Value>()> args,
                      std::function<bool()> hideIf = {});
    // Puts entries before those added so far (the standard entries of every data form).
    void prepend(std::vector<Entry> entries);
    [[nodiscard]] const std::vector<Entry>& entries() const { return menu_.entries(); }

    // The menu as it pops up now; the captions of its listed entries.
    [[nodiscard]] std::unique_ptr<QMenu> build(bool afterClosing = false) const;
    [[nodiscard]] QStringList listed() const;
    // Runs before the menu pops up (the form finds its record again).
    std::function<void()> beforePopup;
    // Pops the menu up under the button.
    void popup();

    // The translation of an "ACTIES." key in a language, from the built-in texts and the translation
    // tables.
    static QString caption(const QString& key, const QString& language);

private:
    QPushButton* button_;
    ui::PopupMenu menu_;
};

} // namespace orv::framework
