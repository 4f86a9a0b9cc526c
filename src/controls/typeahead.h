// Searching a grid by typing: the typed characters build a search text, the grid takes the order of the
// column typed in, and it stands on the first row whose key begins with the text; a character that no key
// continues is dropped again.
#pragma once

#include "platform/ui/grid.h"

#include <functional>
#include <map>
#include <optional>

class QKeyEvent;

namespace orv::controls {

// How one column of a grid searches.
struct SearchColumn {
    QString order; // the tag that orders the column; empty: typing in the column does not search
    bool createIndex = false; // orders through an order of its own on the upper-cased field
    int nullLeadPos = 0; // the search text is a number zero-filled to this width (document numbers: 8)
    QString mask; // positions whose mask character is not "x" are filled in by the box ("xx xx xxxx")
    std::function<QString()> group; // a value that prefixes the search text in the seek
    bool enterIsDown = false; // Enter moves one row down instead of confirming
    bool orderReverse = false; // the lookup goes to the first row after starting in this column
};

class TypeAhead {
public:
    explicit TypeAhead(ui::Grid& grid);

    // One per column of the grid; columns beyond the list do not search.
    std::vector<SearchColumn> columns;
    // The search text, upper case.
    QString searchText;
    // A typed character that no key continues is dropped and the grid returns to the row of the text
    // without it; off: the character is dropped but the grid stays where the longer text led.
    bool exact = true;
    // Typing never searches (the grid's keys move as usual).
    bool noSearch = false;
    // Every column orders through an order of its own; the group field goes first unless `noGroupFirst`.
    bool createIndexes = false;
    bool noGroupFirst = false;
    // The field that holds the group of a row (two-part keys); -1: none.
    int groupField = -1;
    // A key prefix of a grid linked to a master list; the seek puts it before the search text.
    std::function<QString()> masterKey;
    // After every key that the search handled (the lookup shows the text in its caption).
    std::function<void()> update;

    [[nodiscard]] const SearchColumn* column(int i) const;
    // Limits the rows to the keys from `low` to `high` of a tag (`high` empty: the keys that begin with
    // `low`; both empty: every row) and stands on the first of them.
    void setKeyRange(const QString& tag, const QString& low, const QString& high);
    // The init keystroke: applies the column's order, keeps the search text, seeks it.
    void start(int column);
    // A key in a column; true when the search used it (or suppressed it).
    bool key(int column, const QKeyEvent& e);
    // The order last applied (the tag's name); empty after a key range was set.
    [[nodiscard]] const QString& appliedOrder() const { return applied_; }

private:
    enum class Edit { Keep, Clear, Back, Char };
    bool search(int column, Edit edit, const QString& typed);
    bool applyOrder(int column, Edit edit);
    void seek(const SearchColumn& c);
    [[nodiscard]] QString currentKey() const;

    ui::Grid* grid_;
    QString applied_;
    std::map<int, int> ownOrders_; // column -> temporary order of the area
    QString rangeLow_, rangeHigh_;
    bool ranged_ = false;
};

} // namespace orv::controls
