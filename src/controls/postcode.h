// The postal code and its town. The code is checked against the postal-code table (F2 looks it up, the
// button beside it opens the table's own form); the town is then chosen from the towns of that code, and
// while no code is given a free town box takes the list's place. Both town boxes write the same field.
//
//     build(Form{{"Postcode", controls::postalCode(klpx.kl_post, klpx.kl_wpl)}});
#pragma once

#include "platform/ui/layout.h"

namespace orv::controls {

struct PostalCodeOptions {
    // The form state in which the boxes may be edited (dialogs: EditWhen::Always).
    ui::EditWhen editWhen = ui::EditWhen::Edit;
    std::function<bool()> editOnlyIf;
    // A code that is not in the table is accepted; the town is then always typed freely.
    bool allowInvalidInput = false;
    // Called after the user changed the code or the town.
    std::function<void()> onChange;
    // The button beside the code that opens the postal-code form; off when the caller places its own.
    bool dataButton = true;
};

// The three boxes side by side: the code (named after its field), the town list (named after the town
// field) and the free town box (the town field's name and "2").
ui::layout::Node postalCode(ui::FieldRef code, ui::FieldRef town, PostalCodeOptions options = {});

} // namespace orv::controls
