// The start-up that forms of the control library share with the base form: the right of the user's group to
// open the form.
#pragma once

namespace orv::ui {
class FormWindow;
}

namespace orv::controls {

// True when the group may open the form; otherwise the refusal is shown ("Geen rechten", or that the rights are
// not set up) and the form is not to open.
bool openRight(const ui::FormWindow& form);

} // namespace orv::controls
