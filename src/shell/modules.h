// The start-up of the screens: the message seam, the theme, and every subject's forms and routine hooks.
// Each subject adds one line to registerModules() for its own registerForms().
#pragma once

class QApplication;

namespace orv::shell {

// Installs what every screen relies on: the message hook (session messages shown by the screens), the theme,
// the hooks of the key input (numbering) and of the application object (translation, permissions).
void installScreens(QApplication& app);
// A command, script or expression that runs long shows that it works, keeps the screens painting and stops
// on Esc once the user confirms (part of installScreens).
void installScriptPulse();
// Registers the shared routines by name and makes them reachable from every stored expression and layout.
void installRoutines();
// Captions and texts in the user's language, through the translation tables.
void installTranslation();
// Registers the forms of every subject.
void registerModules();
// After the settings are loaded: what the subjects read of them.
void applySettings();

} // namespace orv::shell
