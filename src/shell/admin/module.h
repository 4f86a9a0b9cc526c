// The administration screens of the shell: users, groups and rights, the settings screens, the running
// sessions and the about box, with the main menu and the management toolbar (mainmenu.h).
#pragma once

namespace orv::shell::admin {

// Adds the screens to the form registry and the routines that menu commands call by name (kivOpties,
// showusers, about) to the routine registry.
void registerForms();

} // namespace orv::shell::admin
