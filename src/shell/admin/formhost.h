// How the routines open forms by name (DoForm): over the form registry and the main window's work area.
#pragma once

namespace orv::shell::admin {

// Makes DoForm open, find, bring forward and move forms of the form registry.
void installFormHost();

} // namespace orv::shell::admin
