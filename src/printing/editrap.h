// "Editeren / Aanmaken rapporten": the dossier's report layouts to change or make. System layouts lie in
// REPORTS, which a program update refreshes; user layouts lie in USER, which updates leave alone and which
// every print looks in first. So the editor offers to copy a system layout to USER before it is changed,
// and makes new layouts in USER.
#pragma once

#include "platform/ui/form.h"

class QLineEdit;
class QListWidget;
class QTabWidget;

namespace orv::printing {

class LayoutEditor : public ui::FormWindow {
public:
    LayoutEditor();

    [[nodiscard]] QTabWidget* pages() const { return tabs_; }
    [[nodiscard]] QListWidget* systemList() const { return sysrap_; }
    [[nodiscard]] QListWidget* userList() const { return userrap_; }
    [[nodiscard]] QLineEdit* newName() const { return selrapnew_; }

    // Edits or makes a layout according to the page shown (a double click in a list, "Aanmaken").
    void action();
    // Both lists again from their folders.
    void fillLists();

    [[nodiscard]] QString systemFolder() const;
    [[nodiscard]] QString userFolder() const;

    // Where the chosen layout is edited; the designer by default (tests put their own).
    static std::function<void(const QString& path)>& editor();

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

private:
    void edit(const QString& path);
    bool copyToUser(const QString& name);

    QTabWidget* tabs_ = nullptr;
    QListWidget* sysrap_ = nullptr;
    QListWidget* userrap_ = nullptr;
    QLineEdit* selrapnew_ = nullptr;
};

} // namespace orv::printing
