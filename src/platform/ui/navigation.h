// What the one navigation toolbar and the record entries of the menu drive: the active form's record
// actions. The toolbar keeps no state of its own; it asks the active form each time.
#pragma once

#include <array>
#include <cstddef>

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
    LineSave,
    LineUp,
    LineDown,
    Count
};

struct NavState {
    std::array<bool, static_cast<size_t>(NavAction::Count)> enabled {};
    [[nodiscard]] bool operator[](NavAction a) const { return enabled[static_cast<size_t>(a)]; }
    void set(NavAction a, bool on) { enabled[static_cast<size_t>(a)] = on; }
};

// The detail lines of the page a form is working on: what the toolbar's and the menu's line commands
// reach. A form points at the one of its active page with lines, and at none otherwise.
class DetailLines {
public:
    virtual ~DetailLines() = default;
    [[nodiscard]] virtual bool allowNew() const = 0;
    [[nodiscard]] virtual bool allowInsert() const = 0;
    [[nodiscard]] virtual bool allowDelete() const = 0;
    [[nodiscard]] virtual bool allowUp() const = 0;
    [[nodiscard]] virtual bool allowDown() const = 0;
    virtual void lineNew() = 0;
    virtual void lineInsert() = 0;
    virtual void lineDelete() = 0;
    virtual void lineSave() = 0;
    virtual void lineUp() = 0;
    virtual void lineDown() = 0;
    virtual void lineReenter() = 0;
};

// The seven line flags of a state from the lines (all off without lines); saving and entering again are
// always possible while there are lines.
void setLineFlags(NavState& state, const DetailLines* lines);
// Runs a line command on the lines; false when the action is no line command or there are no lines.
bool performLine(DetailLines* lines, NavAction action);
[[nodiscard]] constexpr bool isLineAction(NavAction a)
{
    return a >= NavAction::LineNew && a < NavAction::Count;
}

class Navigable {
public:
    virtual ~Navigable() = default;
    [[nodiscard]] virtual NavState navState() const = 0;
    // Runs the action when its state allows it; the toolbar and the menu call only this.
    virtual void perform(NavAction action) = 0;
};

} // namespace orv::ui
