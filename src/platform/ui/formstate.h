// What a form is doing, and in which of those states a control may be edited.
//
//     if (form.state() == ui::FormState::Edit) ...            // the record is being edited
//     ui::text(f_arpx.ar_omn).editWhen(ui::EditWhen::Always) // a search box, open in every state
//
// The numbers behind the names are the ones stored properties ("STATUS" of a control) and stored
// expressions speak; convert only there (toNumber, formStateFromNumber, editWhenFromNumber).
#pragma once

namespace orv::ui {

enum class FormState {
    Free = 0, // a form without records (a dialog, a routine's screen): every control may be edited
    Browse = 1, // a record is shown; nothing is changed
    Edit = 2, // the record shown is edited under its lock (or search values are typed)
    NewKey = 3, // the key of a new record is typed; only the key and its companions are shown
    // A form of its own that works in two steps: it first chooses what to work on, then works on it.
    Choosing = 7,
    Working = 8,
    Closing = 9, // the form is closing: nothing may be edited any more
};

enum class EditWhen {
    Always = 0, // in every state
    Browse = 1,
    Edit = 2, // the default: while the record is edited
    NewKey = 3, // while a new key is typed (the key input)
    Choosing = 7,
    Working = 8,
    Never = 9, // read only
};

[[nodiscard]] constexpr int toNumber(FormState s)
{
    return static_cast<int>(s);
}
[[nodiscard]] constexpr int toNumber(EditWhen w)
{
    return static_cast<int>(w);
}
// Any stored number is kept as it is: a number without a name of its own still compares as it always did.
[[nodiscard]] constexpr FormState formStateFromNumber(int n)
{
    return static_cast<FormState>(n);
}
[[nodiscard]] constexpr EditWhen editWhenFromNumber(int n)
{
    return static_cast<EditWhen>(n);
}

// Whether `when` names exactly that state (EditWhen::Edit and FormState::Edit).
[[nodiscard]] constexpr bool names(EditWhen when, FormState state)
{
    return toNumber(when) == toNumber(state);
}

// Whether a control of `when` may be edited while the form is in `state` (its other conditions aside):
// never while closing or when read only; a form without records opens every other control.
[[nodiscard]] constexpr bool editableIn(EditWhen when, FormState state)
{
    if (state == FormState::Closing || when == EditWhen::Never)
        return false;
    return state == FormState::Free || when == EditWhen::Always || names(when, state);
}

// Whether a control of `when` is shown while the form is in `state`: while a new key is typed only the
// controls of every state and those of that state are.
[[nodiscard]] constexpr bool shownIn(EditWhen when, FormState state)
{
    return state != FormState::NewKey || when == EditWhen::Always || when == EditWhen::NewKey;
}

} // namespace orv::ui
