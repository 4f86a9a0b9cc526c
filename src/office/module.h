// Letters and mail merges: the letter library of the customers, the claim-dossier letters with their
// definitions, events and reminders, and the editors of automation variables and report lists.
#pragma once

#include "office/mailmerge.h"

namespace orv::office {

// Mails a merged letter with its addressees, copies and blind copies: at once when the mail is to be sent,
// else shown first (the compose dialog, or the mail program's draft on that route). False when nothing was
// sent or the user cancelled.
bool mailDocument(const MergeServices::Mail& mail);

// Registers the forms of the subject and installs the mail merge's services (open, print, mail).
void registerForms();

} // namespace orv::office
