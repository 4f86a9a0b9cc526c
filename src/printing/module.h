// The print framework's forms by name.
#pragma once

namespace orv::printing {

// Registers "prsetup" (the printer set-up without a print form), "kivprtdef" (the paper kinds) and
// "kivprinterdocsetup" (the document flow of the code given as argument), and "instemail" (the mail
// texts per document code and the workstation's mail sign-on), "editrap" (the report layouts to change or make),
// "instdoc2" (numbering and printing per kind of document).
void registerForms();

} // namespace orv::printing
