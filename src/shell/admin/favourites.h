// "favor": the favourites, a tree of records the users reach quickly, under groups they name themselves, shared
// by all users of the dossier (table favor), and a shortcut bar to the main screens. "register": the user's own
// settings of the favourites. Both are opened by name (a command or a shortcut menu).
#pragma once

#include "platform/ui/dialogs.h"

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;
class QToolBox;

namespace orv::shell::admin {

// What a screen offers to drag onto the favourites: the record's code, its description, the kind of record
// (also the name of its picture) and the form that opens it; as MIME data of this type, the four texts
// separated by a tab.
inline constexpr const char* favouriteMimeType = "application/x-orvanda-favourite";
struct FavouriteObject {
    QString code;
    QString description;
    QString kind;
    QString form;
};

class FavouritesWindow : public ui::FormWindow {
public:
    FavouritesWindow();
    [[nodiscard]] QTreeWidget* tree() const { return tree_; }
    [[nodiscard]] QCheckBox* largeIcons() const { return large_; }
    [[nodiscard]] QToolBox* shortcutBar() const { return bar_; }
    [[nodiscard]] int nextNode() const { return nextnode_; }

    // The key of a new node: the higher of the next free number and the table's highest plus one.
    QString newKey();
    void newGroup(); // "Nieuwe groep"
    // Opens the favourite's form on its record (a double click).
    void open(QTreeWidgetItem* item);
    // Deletes the node and what is under it, after the question (the Delete key).
    void remove(QTreeWidgetItem* item);
    // Adds a favourite under the node (a drop); objects without a code and drops outside a node do nothing.
    void drop(QTreeWidgetItem* target, const FavouriteObject& object);
    // A shortcut of the bar, by its caption ("Klanten" ...).
    void shortcut(const QString& caption);

protected:
    bool init() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void load();
    void renamed(QTreeWidgetItem* item);
    // Inserts the row of a new node; false when the key was taken meanwhile.
    bool insert(const QString& key, const QString& parent, const QString& text, const QString& kind = {},
                const QString& code = {}, const QString& form = {});
    QTreeWidgetItem* nodeItem(const QString& key, const QString& text, const QString& picture, QTreeWidgetItem* parent);

    QTreeWidget* tree_ = nullptr;
    QCheckBox* large_ = nullptr;
    QToolBox* bar_ = nullptr;
    int nextnode_ = 1;
    bool loading_ = false;
};

class UserSettingsForm : public ui::FormWindow {
public:
    UserSettingsForm();
    [[nodiscard]] QCheckBox* startFavourites() const { return start_; }
    [[nodiscard]] QCheckBox* largeIcons() const { return large_; }
    void store(); // "Bewaren"

protected:
    bool init() override;

private:
    QCheckBox* start_ = nullptr;
    QCheckBox* large_ = nullptr;
};

} // namespace orv::shell::admin
