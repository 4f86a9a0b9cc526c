// The controls subject: the lookup forms of the program.
#pragma once

namespace orv::controls {

// Adds the lookup forms to the form registry.
void registerForms();

} // namespace orv::controls
