// Letters and mail merges: the letter library of the customers, the claim-dossier letters with their
// definitions, events and reminders, and the editors of automation variables and report lists.
#pragma once

namespace orv::office {

// Registers the forms of the subject and installs the mail merge's services (open, print, mail).
void registerForms();

} // namespace orv::office
