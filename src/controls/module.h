// The controls subject: the lookup forms and the small dialogs of the program.
#pragma once

namespace orv::controls {

// Adds the lookup forms and the dialogs to the form registry.
void registerForms();

} // namespace orv::controls
