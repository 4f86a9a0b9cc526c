/*
 * Connects the line commands of the toolbar and menu to a form's detail lines: one function turns
 * what the lines allow into enabled flags, the other turns an action into the matching call.
 */
#include "platform/ui/navigation.h"

namespace orv::ui {

void setLineFlags(NavState& state, const DetailLines* lines)
{
    state.set(NavAction::LineNew, lines && lines->allowNew());
    state.set(NavAction::LineInsert, lines && lines->allowInsert());
    state.set(NavAction::LineDelete, lines && lines->allowDelete());
    state.set(NavAction::LineUp, lines && lines->allowUp());
    state.set(NavAction::LineDown, lines && lines->allowDown());
    state.set(NavAction::LineSave, lines != nullptr);
    state.set(NavAction::LineReenter, lines != nullptr);
}

// The allow functions are not asked here, so the caller must check the action's flag first. True
// means the call was made, not that the lines changed.
bool performLine(DetailLines* lines, NavAction action)
{
    if (!lines || !isLineAction(action))
        return false;
    switch (action) {
    case NavAction::LineNew:
        lines->lineNew();
        break;
    case NavAction::LineInsert:
        lines->lineInsert();
        break;
    case NavAction::LineDelete:
        lines->lineDelete();
        break;
    case NavAction::LineSave:
        lines->lineSave();
        break;
    case NavAction::LineUp:
        lines->lineUp();
        break;
    case NavAction::LineDown:
        lines->lineDown();
        break;
    case NavAction::LineReenter:
        lines->lineReenter();
        break;
    default:
        return false;
    }
    return true;
}

} // namespace orv::ui
