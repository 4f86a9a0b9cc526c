// What the one navigation toolbar and the record entries of the menu drive: the active form's record
// actions. The toolbar keeps no state of its own; it asks the active form each time.
#pragma once

#include <array>

namespace orv::ui {

enum class NavAction {
    First,
    Previous,
    Next,
    Last,
    Locate,
    Filter,
    New,
    Edit,
    Save,
    Undo,
    Delete,
    Copy,
    Print,
    Exit,
    LineNew,
    LineInsert,
    LineDelete,
    LineReenter,
    Count
};

struct NavState {
    std::array<bool, static_cast<size_t>(NavAction::Count)> enabled {};
    [[nodiscard]] bool operator[](NavAction a) const { return enabled[static_cast<size_t>(a)]; }
    void set(NavAction a, bool on) { enabled[static_cast<size_t>(a)] = on; }
};

class Navigable {
public:
    virtual ~Navigable() = default;
    [[nodiscard]] virtual NavState navState() const = 0;
    // Runs the action when its state allows it; the toolbar and the menu call only this.
    virtual void perform(NavAction action) = 0;
};

} // namespace orv::ui
